#include "setup/monitor/ErrorMask.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CErrorGroup.h"
#include "setup/monitor/ErrorReports.h"
#include "setup/monitor/ErrorTexts.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kDigitsPerHalfHundred = 8;

struct HalfHundred {
    int block = 0;  // h
    int number = 0;  // n
};

HalfHundred HalfHundredOf(int error)
{
    const int rest = error % 100;
    if (rest < 50)
        return {error / 100, rest};
    return {error / 100 + 10, rest - 50};
}

}  // namespace

MaskBit MaskBitOf(int error)
{
    const HalfHundred place = HalfHundredOf(error);
    return {kDigitsPerHalfHundred * place.block + 7 - place.number / 4, place.number % 4};
}

bool HasOwnMaskBit(int error)
{
    return error >= 0 && HalfHundredOf(error).number < 32;
}

int ReadMaskBit(const std::string& mask, int error)
{
    if (error < 0)
        return -1;
    const MaskBit place = MaskBitOf(error);
    if (place.index < 0 || place.index >= static_cast<int>(mask.size()))
        return -1;
    const int digit = win::HexDigitValue(mask[static_cast<size_t>(place.index)]);
    if (digit < 0)
        return -1;
    return (digit >> place.bit) & 1;
}

bool WriteMaskBit(std::string& mask, int error, bool set)
{
    if (ReadMaskBit(mask, error) < 0)
        return false;
    const MaskBit place = MaskBitOf(error);
    char& c = mask[static_cast<size_t>(place.index)];
    int digit = win::HexDigitValue(c);
    digit = set ? digit | (1 << place.bit) : digit & ~(1 << place.bit);
    c = win::FormatHex(static_cast<uint32_t>(digit))[0];
    return true;
}

bool IsMaskText(const std::string& mask)
{
    return std::all_of(mask.begin(), mask.end(), [](char c) { return win::HexDigitValue(c) >= 0; });
}

ErrorMaskPage::ErrorMaskPage(int drive, const CErrorGroupList* groups, ErrorDriveAccess& access,
                             MaskTextSource texts)
    : m_Drive(drive), m_ErrorGroups(groups), m_Access(access), m_Texts(std::move(texts))
{
}

void ErrorMaskPage::Activate(int accessLevel)
{
    SetAccessLevel(accessLevel);
    m_Lines.clear();
    m_Groups.clear();
    m_Loaded = false;
    std::string value;
    if (m_Access.ReadVar(m_Drive, "DP1", value) != 0)
        return;
    m_Mask = win::Trim(value);
    m_Loaded = true;
    FillList();
}

void ErrorMaskPage::FillList()
{
    if (m_ErrorGroups == nullptr)
        return;
    std::vector<const CErrorGroup*> groups;
    for (int i = 0; i < m_ErrorGroups->GetCount(); ++i)
        if (const CErrorGroup* group = m_ErrorGroups->GetAt(i); group && group->GetEntryCount() > 0)
            groups.push_back(group);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const CErrorGroup* a, const CErrorGroup* b) { return a->GetValue() < b->GetValue(); });

    // Positions held by more than one listed error cannot be masked alone.
    std::map<std::pair<int, int>, std::vector<int>> holders;
    for (const CErrorGroup* group : groups)
        for (int k = 0; k < group->GetEntryCount(); ++k) {
            const int error = group->GetEntryCode(k);
            const MaskBit place = MaskBitOf(error);
            auto& list = holders[{place.index, place.bit}];
            if (std::find(list.begin(), list.end(), error) == list.end())
                list.push_back(error);
        }

    for (const CErrorGroup* group : groups) {
        const int first = group->GetEntryCode(0);
        std::string label = win::FormatInt(first / 50 * 50);
        if (label.size() < 3)
            label.insert(0, 3 - label.size(), '0');
        m_Groups.push_back({label, static_cast<int>(m_Lines.size())});
        for (int k = 0; k < group->GetEntryCount(); ++k) {
            MaskLine line;
            line.error = group->GetEntryCode(k);
            line.text = "E" + win::FormatInt(line.error) + ": " + group->GetEntryText(k);
            const MaskBit place = MaskBitOf(line.error);
            const bool shared = !HasOwnMaskBit(line.error) || holders[{place.index, place.bit}].size() > 1;
            const int state = ReadMaskBit(m_Mask, line.error);
            line.checked = state == 1;
            line.enabled = !shared && state >= 0;
            if (shared)
                line.text += "  (" + Text(kTextNotMaskable) + ")";
            m_Lines.push_back(std::move(line));
        }
    }
}

void ErrorMaskPage::SetChecked(int line, bool checked)
{
    if (line >= 0 && line < static_cast<int>(m_Lines.size()) && m_Lines[static_cast<size_t>(line)].enabled)
        m_Lines[static_cast<size_t>(line)].checked = checked;
}

bool ErrorMaskPage::WriteMask(const std::function<void(const std::string&)>& report)
{
    if (!m_Loaded || !m_CanWrite)
        return false;
    if (!IsMaskText(m_Mask)) {
        if (report)
            report(Text(kTextMaskUnreadable));
        return false;
    }
    std::string mask = m_Mask;
    // Only the digits of changed marks are written again, so every other
    // character goes back to the drive as it came.
    for (const MaskLine& line : m_Lines)
        if (line.enabled && ReadMaskBit(mask, line.error) != (line.checked ? 1 : 0))
            WriteMaskBit(mask, line.error, line.checked);
    if (m_Access.WriteVar(m_Drive, "DP1", mask) != 0) {
        // The marks stay; the next activation reads the drive's mask again.
        m_Mask = mask;
        return false;
    }
    m_Mask = mask;
    return true;
}
