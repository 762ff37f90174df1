#include "setup/monitor/ErrorReports.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CErrorGroup.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CMensaje.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/ErrorTexts.h"

#include <set>

namespace {

constexpr int kCodeWidth = 4;
constexpr int kStatusBarClass = 202;
constexpr uint32_t kStatusErrors = 0x2000;
constexpr int kWarningFlag = 0x8000;

bool IsCodeFamily(int family)
{
    return family == FamilyZAL || family == FamilyGRU || family == FamilyUJZAL;
}

// n hexadecimal digits from position, nothing else.
bool ReadHexDigits(const std::string& text, size_t position, size_t count, uint32_t& value)
{
    if (position + count > text.size() || count == 0)
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = win::HexDigitValue(text[position + i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

bool ReadDecimalDigits(const std::string& text, size_t position, size_t count, uint32_t& value)
{
    if (position + count > text.size() || count == 0)
        return false;
    const std::optional<uint32_t> number = win::ParseUnsigned(std::string_view(text).substr(position, count));
    if (!number)
        return false;
    value = *number;
    return true;
}

std::string FirstField(const std::string& value)
{
    const size_t comma = value.find(',');
    return comma == std::string::npos ? value : value.substr(0, comma);
}

}  // namespace

bool HasWideErrorWords(const std::string& softwareVersion)
{
    return win::AsciiUpper(softwareVersion) >= kWideWordVersion;
}

ErrorDriveFacts ReadErrorDriveFacts(int drive)
{
    ErrorDriveFacts facts;
    facts.drive = drive;
    facts.softwareVersion = NvTarvikInfo::GetSoftwareVersion(drive);
    facts.hasStatusBar = (NvTarvikInfo::IsCommandEnabled(drive, kStatusBarClass) & 1) != 0;
    facts.groups = NvTarvikInfo::GetGroups(drive);
    facts.errorGroups = NvTarvikInfo::GetErrorGroups(drive);
    facts.warningTexts = NvTarvikInfo::GetWarningTexts(drive);
    facts.hasQV22 = NvTarvikInfo::HasItem(drive, "QV22");
    if (const NvDriveInfo* record = g_Drives.GetAt(drive)) {
        facts.hasErrorList = record->m_ErrorsInDV31;
        facts.isMcFamily = record->m_IsMcFamily;
        facts.family = record->m_Family;
        facts.plcTexts = &record->m_PlcErrorTexts;
        facts.plcRanges = &record->m_PlcErrorRanges;
    }
    // DV14 keeps the text form unless the descriptor says otherwise.
    if (facts.groups != nullptr)
        if (const CGrupo* group = facts.groups->FindGroup('D'))
            if (const CData* item = group->FindVariable(14))
                facts.dv14IsText = item->IsDataType(3);
    return facts;
}

int CoreErrorAccess::ReadVar(int drive, const std::string& name, std::string& value)
{
    return NvTarvikInfo::ReadVar(drive, name, value, true);
}

int CoreErrorAccess::WriteVar(int drive, const std::string& name, const std::string& value)
{
    return NvTarvikInfo::WriteVar(drive, name, value, true);
}

int CoreErrorAccess::ReadDomainText(int drive, const std::string& name, std::string& text)
{
    std::string hex;
    int length = 0;
    const int code = NvTarvikInfo::ReadDomain(drive, name, hex, &length);
    text.clear();
    if (code != 0)
        return code;
    // Two hexadecimal characters per byte; the text ends at the first zero.
    for (size_t i = 0; i + 1 < hex.size() && text.size() < kMaxErrorDomainBytes; i += 2) {
        uint32_t byte = 0;
        if (!ReadHexDigits(hex, i, 2, byte) || byte == 0)
            break;
        text.push_back(static_cast<char>(byte));
    }
    return 0;
}

ErrorCode ReadErrorCode(const std::string& text, size_t position)
{
    ErrorCode code;
    uint32_t value = 0;
    if (!ReadHexDigits(text, position, kCodeWidth, value))
        return code;
    code.ok = true;
    code.isError = (value & kWarningFlag) == 0;
    code.number = static_cast<int>(value & ~uint32_t{kWarningFlag});
    return code;
}

ActiveErrorPage::ActiveErrorPage(ErrorDriveFacts facts, ErrorDriveAccess& access, ErrorTextSource texts,
                                 ErrorMessageBox box)
    : m_Facts(std::move(facts)), m_Access(access), m_Texts(std::move(texts)), m_Box(std::move(box))
{
    m_ShowWarnings = m_Facts.hasStatusBar ? 1 : 0;
    m_ShowErrors = 2;
    m_WideWords = HasWideErrorWords(m_Facts.softwareVersion);
}

void ActiveErrorPage::Activate()
{
    Clear();
    RefreshErrors();
}

void ActiveErrorPage::ShowStatus(int argument)
{
    m_ShowWarnings = argument & 1;
    m_ShowErrors = argument & 2;
    RefreshErrors();
}

void ActiveErrorPage::Clear()
{
    m_Lines.clear();
    m_Selection = -1;
}

void ActiveErrorPage::AddLine(const std::string& text, bool select)
{
    m_Lines.push_back(text);
    if (select)
        m_Selection = static_cast<int>(m_Lines.size()) - 1;
}

void ActiveErrorPage::AddErrorLine(int number, int second, const std::string& text, bool isError)
{
    std::string line = Text(isError ? kTextErrorKind : kTextWarningKind) + " " + win::FormatInt(number);
    if (second != 0)
        line += "-" + win::FormatInt(second);
    line += "  :    " + text;
    AddLine(line, true);
}

void ActiveErrorPage::AddSummaryLines(bool forErrors)
{
    if (m_ErrorCount != 0) {
        AddLine("", false);
        AddLine(Text(forErrors ? kTextErrorCount : kTextWarningCount) + win::FormatInt(m_ErrorCount), true);
        if (m_TextlessCount != 0)
            AddLine(Text(forErrors ? kTextErrorsWithoutText : kTextWarningsWithoutText) +
                        win::FormatInt(m_TextlessCount),
                    true);
    } else {
        AddLine(Text(forErrors ? kTextNoErrors : kTextNoWarnings), false);
    }
    if (!forErrors && m_ShowErrors != 0)
        AddLine("", false);
}

void ActiveErrorPage::AddTitleLine(const std::string& text)
{
    AddLine(text, false);
    AddLine(std::string(text.size() * 3, '-'), false);
}

void ActiveErrorPage::RefreshErrors()
{
    if (!m_Facts.hasErrorList) {
        if (m_ShowWarnings != 0)
            ShowWarningBits();
        if (m_ShowErrors != 0)
            ShowErrorBits();
        return;
    }
    Clear();
    if (m_Facts.isMcFamily)
        ShowMcList();
    else
        ShowCodeList();
}

void ActiveErrorPage::ShowMcList()
{
    const int drive = m_Facts.drive;
    std::string value;
    if (m_Access.ReadVar(drive, "DV31", value) != 0)
        return;
    const std::optional<int32_t> number = win::ScanInt(value);
    if (!number)
        return;
    const uint32_t status = static_cast<uint32_t>(*number) & 0xFFFF;
    AddLine(Text(kTextControllerStatus), false);
    AddLine("", false);

    const bool errorsFlagged = (status & kStatusErrors) != 0;
    std::string codes;
    if (!errorsFlagged) {
        AddSummaryLines(true);
    } else if (m_Access.ReadVar(drive, "GV75", value) == 0) {
        // An empty text stands for a piece that is no code, so the codes of
        // DV17 are numbered from 1 behind it.
        codes = value.empty() ? "----" : value;
    }
    if (m_Access.ReadVar(drive, "DV17", value) != 0)
        return;
    codes += value;

    const size_t pieces = codes.size() / kCodeWidth;
    for (size_t i = 0; i < pieces; ++i) {
        const ErrorCode code = ReadErrorCode(codes, i * kCodeWidth);
        if (!code.ok || m_Facts.errorGroups == nullptr)
            continue;
        const CErrorGroup* group = m_Facts.errorGroups->FindByCode(code.number);
        if (group == nullptr)
            AddErrorLine(code.number, 0, Text(kTextUnknownError), true);
        else if (i > 0 || !ShowErrorDetail(code.number, group->GetTextOfCode(code.number)))
            AddErrorLine(code.number, 0, group->GetTextOfCode(code.number), code.isError);
        if (i == 0 && errorsFlagged) {
            AddLine("", false);
            AddLine(Text(kTextMoreErrors), false);
            AddLine("", false);
        }
    }
    if (pieces == 0)
        AddSummaryLines(true);
}

void ActiveErrorPage::ShowCodeList()
{
    std::string value;
    const char* name = IsCodeFamily(m_Facts.family) ? "GV75" : "S375";
    if (m_Access.ReadVar(m_Facts.drive, name, value) != 0)
        return;
    const size_t pieces = value.size() / kCodeWidth;
    for (size_t i = 0; i < pieces; ++i) {
        const ErrorCode code = ReadErrorCode(value, i * kCodeWidth);
        if (!code.ok || m_Facts.errorGroups == nullptr)
            continue;
        if (!code.isError) {
            const std::string text = m_Facts.warningTexts ? m_Facts.warningTexts->GetText(code.number) : "";
            AddErrorLine(code.number, 0, text, false);
            continue;
        }
        const CErrorGroup* group = m_Facts.errorGroups->FindByCode(code.number);
        if (group == nullptr)
            AddErrorLine(code.number, 0, Text(kTextUnknownError), true);
        else if (!ShowErrorDetail(code.number, group->GetTextOfCode(code.number)))
            AddErrorLine(code.number, 0, group->GetTextOfCode(code.number), true);
    }
    if (pieces == 0)
        AddSummaryLines(true);
}

void ActiveErrorPage::ShowWarningBits()
{
    std::string value;
    if (m_Access.ReadVar(m_Facts.drive, "DV9", value) != 0)
        return;
    m_ErrorCount = 0;
    m_TextlessCount = 0;
    m_WarningBits = value;
    Clear();
    AddTitleLine(Text(kTextWarningSection));
    const uint32_t bits = static_cast<uint32_t>(win::LeadingInt(value));
    for (int i = 0; i < 16; ++i) {
        if ((bits >> i & 1u) == 0)
            continue;
        ++m_ErrorCount;
        const std::string text = m_Facts.warningTexts ? m_Facts.warningTexts->GetText(i) : "";
        if (text.empty())
            ++m_TextlessCount;
        AddErrorLine(i, 0, text, false);
    }
    AddSummaryLines(false);
}

void ActiveErrorPage::ShowErrorBits()
{
    std::string value;
    const int code = m_Facts.dv14IsText ? m_Access.ReadDomainText(m_Facts.drive, "DV14", value)
                                        : m_Access.ReadVar(m_Facts.drive, "DV14", value);
    if (code != 0)
        return;
    if (value.size() > kMaxErrorDomainBytes)
        value.resize(kMaxErrorDomainBytes);
    m_ErrorCount = 0;
    m_TextlessCount = 0;
    if (m_ShowWarnings == 0)
        Clear();
    AddTitleLine(Text(kTextErrorSection));
    m_ErrorRest = value;
    WalkErrorGroups();
}

void ActiveErrorPage::WalkErrorGroups()
{
    const size_t wordLength = m_Facts.dv14IsText ? 5 : (m_WideWords ? 8 : 4);
    const int width = m_WideWords ? 32 : 16;
    if (m_Facts.errorGroups == nullptr)
        return;
    const CErrorGroup* group = m_Facts.errorGroups->GetAt(0);
    // Each group once: a chain that comes back to a group is malformed.
    std::set<const CErrorGroup*> visited;
    while (group != nullptr) {
        visited.insert(group);
        // A word the report lacks, or one that does not read, sets no bit.
        uint32_t word = 0;
        const bool read = m_Facts.dv14IsText ? ReadDecimalDigits(m_ErrorRest, 0, wordLength, word)
                                             : ReadHexDigits(m_ErrorRest, 0, wordLength, word);
        if (!read)
            word = 0;
        if (width == 16)
            word &= 0xFFFF;
        ShowGroupBits(*group, word, width);
        m_ErrorRest.erase(0, std::min(wordLength, m_ErrorRest.size()));

        if (group->GetText() == group->GetName()) {
            AddSummaryLines(true);
            return;
        }
        const CErrorGroup* next = m_Facts.errorGroups->FindByName(group->GetText());
        if (next != nullptr && visited.count(next) != 0) {
            AddLine(Text(kTextMalformedChain), true);
            return;
        }
        group = next;
    }
}

void ActiveErrorPage::ShowGroupBits(const CErrorGroup& group, uint32_t bits, int width)
{
    for (int b = 0; b < width; ++b) {
        if ((bits >> b & 1u) == 0)
            continue;
        ++m_ErrorCount;
        int entry = -1;
        for (int k = 0; k < group.GetEntryCount(); ++k)
            if (group.GetEntryNumber(k) == b) {
                entry = k;
                break;
            }
        if (entry < 0) {
            ++m_TextlessCount;
            AddErrorLine(group.GetValue() + b, 0, Text(kTextUnknownError), true);
            continue;
        }
        // After a detail line the remaining bits are still listed: every
        // active error is shown.
        const int code = group.GetEntryCode(entry);
        if (!ShowErrorDetail(code, group.GetEntryText(entry)))
            AddErrorLine(code, 0, group.GetEntryText(entry), true);
    }
}

// ---- Details ------------------------------------------------------------------

bool ActiveErrorPage::ShowErrorDetail(int code, const std::string& plainText)
{
    std::string variable;
    switch (code) {
    case 500:
        variable = "DV15";
        m_HasSetParams = m_Facts.groups != nullptr && m_Facts.groups->HasSetParameters();
        break;
    case 502:
        if (m_Facts.isMcFamily)
            variable = m_Facts.hasQV22 ? "QV22" : "";
        else if (IsCodeFamily(m_Facts.family))
            variable = "QV22";
        else
            variable = m_WideWords ? "QV22" : "DV16";
        break;
    case 504:
        variable = "QV21";
        break;
    case 508:
        variable = "QV23";
        break;
    default:
        if (m_Facts.plcRanges != nullptr && m_Facts.plcRanges->count(code) != 0)
            variable = "GV37";
        break;
    }
    if (variable.empty())
        return false;
    std::string value;
    if (m_Access.ReadVar(m_Facts.drive, variable, value) != 0) {
        // The error is still listed when its detail cannot be read.
        AddErrorLine(code, 0, plainText, true);
        return true;
    }
    FormatErrorDetail(code, value, plainText);
    return true;
}

void ActiveErrorPage::FormatErrorDetail(int code, const std::string& value, const std::string& plainText)
{
    if (code == 500)
        FormatError500(value, plainText);
    else if (code == 502 || code == 504 || code == 508)
        FormatIdentifierList(code, value);
    else
        FormatLogicError(code, value);
}

void ActiveErrorPage::FormatError500(const std::string& value, const std::string& plainText)
{
    const std::optional<int32_t> number = win::ScanInt(FirstField(value));
    if (!number) {
        AddErrorLine(500, 0, plainText, true);
        return;
    }
    const uint32_t word = static_cast<uint32_t>(*number) & 0xFFFF;
    const int set = static_cast<int>(word >> 12);
    const int subCode = static_cast<int>(word & 0x0FFF);
    // The sub-code's text: the group that holds it, else "E500", else none.
    std::string text;
    const CErrorGroup* group = nullptr;
    if (m_Facts.errorGroups != nullptr) {
        group = m_Facts.errorGroups->FindByCode(subCode);
        if (group == nullptr)
            group = m_Facts.errorGroups->FindByName("E500");
    }
    text = group != nullptr ? group->GetTextOfCode(subCode) : Text(kTextUnknownError);
    if (m_HasSetParams)
        text = "[" + Text(kTextSetWord) + " " + win::FormatInt(set) + "] -> " + text;
    AddErrorLine(500, subCode, text, true);
}

std::string ActiveErrorPage::DetailHeading(int code) const
{
    const CErrorGroup* group = m_Facts.errorGroups ? m_Facts.errorGroups->FindByName("E500") : nullptr;
    return (group != nullptr ? group->GetTextOfCode(code) : std::string()) + ": ";
}

std::string ActiveErrorPage::SercosEntries(const std::string& list) const
{
    std::string entries;
    for (size_t i = 0; i + kCodeWidth <= list.size(); i += kCodeWidth) {
        uint32_t word = 0;
        ReadHexDigits(list, i, kCodeWidth, word);
        const int set = static_cast<int>((word >> 12) & 7);
        const std::string id = win::FormatUnsigned(word & 0x8FFF);
        std::string entry = "S" + id;
        if (m_Facts.groups != nullptr) {
            const std::string mnemonic = m_Facts.groups->GetMnemonicOfSercosId(id);
            if (const CParametro* item = mnemonic.empty() ? nullptr : m_Facts.groups->FindItem(mnemonic))
                entry = item->HasSets() ? mnemonic + "." + win::FormatInt(set) : mnemonic;
        }
        if (!entries.empty())
            entries += ", ";
        entries += entry;
    }
    return entries;
}

namespace {

// Whole 4-digit hexadecimal pieces only.
bool IsIdentifierList(const std::string& list)
{
    if (list.size() % kCodeWidth != 0)
        return false;
    uint32_t word = 0;
    for (size_t i = 0; i < list.size(); i += kCodeWidth)
        if (!ReadHexDigits(list, i, kCodeWidth, word))
            return false;
    return true;
}

}  // namespace

void ActiveErrorPage::FormatIdentifierList(int code, const std::string& value)
{
    const std::string heading = DetailHeading(code);
    const std::string list = FirstField(value);
    const bool sercos = code != 502 || (!m_Facts.isMcFamily && !IsCodeFamily(m_Facts.family) && m_WideWords);
    const auto badList = [&](int stringId) {
        if (m_Box)
            m_Box(stringId, "");
        AddErrorLine(code, 0, heading, true);
    };
    if (sercos) {
        if (!IsIdentifierList(list))
            return badList(code == 504 ? kStringBadList504 : code == 508 ? kStringBadList508 : kStringBadList502);
        AddErrorLine(code, 0, heading + SercosEntries(list), true);
        return;
    }
    if (!m_Facts.isMcFamily && !IsCodeFamily(m_Facts.family)) {
        AddErrorLine(code, 0, heading + list, true);
        return;
    }
    if (!m_Facts.isMcFamily) {
        std::string names;
        for (char c : win::TrimRight(list))
            names += win::IsBlank(c) ? std::string(", ") : std::string(1, c);
        AddErrorLine(code, 0, heading + names, true);
        return;
    }
    // Modbus identifiers carry no set: a set parameter shows its mnemonic.
    if (!IsIdentifierList(list))
        return badList(kStringBadList502);
    std::string entries;
    for (size_t i = 0; i < list.size(); i += kCodeWidth) {
        uint32_t word = 0;
        ReadHexDigits(list, i, kCodeWidth, word);
        const std::string id = win::FormatUnsigned(word);
        const std::string mnemonic = m_Facts.groups ? m_Facts.groups->GetMnemonicOfModbusId(id) : "";
        const CParametro* item = mnemonic.empty() ? nullptr : m_Facts.groups->FindItem(mnemonic);
        if (item == nullptr) {
            if (m_Box)
                m_Box(kStringUnknownModbusId, " (" + id + ")");
            break;
        }
        if (!entries.empty())
            entries += ", ";
        entries += mnemonic;
    }
    AddErrorLine(code, 0, heading + entries, true);
}

void ActiveErrorPage::FormatLogicError(int code, const std::string& value)
{
    const CErrorGroup* group = m_Facts.errorGroups ? m_Facts.errorGroups->FindByCode(code) : nullptr;
    const std::string errorText = group != nullptr ? group->GetTextOfCode(code) : Text(kTextUnknownError);
    bool shown = false;
    for (size_t i = 0; i + 8 <= value.size(); i += 8) {
        uint32_t number = 0;
        uint32_t info = 0;
        if (!ReadHexDigits(value, i, 4, number) || !ReadHexDigits(value, i + 4, 4, info))
            continue;
        if (m_Facts.plcTexts == nullptr)
            continue;
        const auto text = m_Facts.plcTexts->find(static_cast<int32_t>(number));
        if (text == m_Facts.plcTexts->end())
            continue;
        AddErrorLine(code, 0,
                     errorText + " -- (" + win::FormatUnsigned(number) + ") " + text->second + ", " +
                         win::FormatUnsigned(info),
                     true);
        shown = true;
    }
    if (!shown)
        AddErrorLine(code, 0, errorText, true);
}
