#include "setup/model/NvDriveInfo.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"

#include <optional>

NvDriveInfo::NvDriveInfo() = default;

NvDriveInfo::~NvDriveInfo() = default;

namespace {

constexpr int kVersionReadsTable = 400;     // up to here the parameter table, above it the stream
constexpr int kVersionMotorFile = 600;      // above: motor file, DV31 errors, fourth file column
constexpr int kVersionFileTypeFlag6 = 803;  // above: sixth file column

// The integer a value text begins with (blanks, a sign, digits); empty when
// no digit follows.
std::optional<int32_t> LeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && win::IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    return win::LeadingInt(text);
}

}  // namespace

void NvDriveInfo::SetVersionString(const std::string& identification)
{
    const std::string text = win::AsciiUpper(identification);
    const size_t blank = text.find(' ');
    m_IdentText = text;
    m_SoftwareVersion = blank == std::string::npos ? text : text.substr(0, blank);

    // Flags that no rule below sets keep the values of a fresh record, so a
    // record used before for another drive carries none of them over.
    if (m_IsMcFamily) {
        m_ErrorsInDV31 = true;
        m_ParamReadMode = kReadOneByOne;
        m_HasMotorFile = false;
        m_FileTypeFlag4 = false;
        m_FileTypeFlag6 = false;
        return;
    }
    if (IsFixedKindFamily(m_Family)) {
        m_DriveKind = kKindAxis;
        m_ParamReadMode = kReadOneByOne;
        m_HasMotorFile = false;
        m_FileTypeFlag4 = false;
        m_ErrorsInDV31 = true;
        m_FileTypeFlag6 = false;
        return;
    }

    // "AXIS" first: a text with both words is an axis drive.
    if (text.find("AXIS") != std::string::npos)
        m_DriveKind = kKindAxis;
    else if (text.find("SPINDLE") != std::string::npos)
        m_DriveKind = kKindSpindle;
    else
        m_DriveKind = kKindNone;

    const int32_t version = VersionToNumber(m_SoftwareVersion);
    const bool above600 = version > kVersionMotorFile;
    m_ParamReadMode = version <= kVersionReadsTable ? kReadTable : kReadStream;
    m_HasMotorFile = above600;
    if (m_DriveKind == kKindSpindle)
        m_FileTypeFlag4 = above600;
    else
        m_FileTypeFlag4 = above600 && (m_Family == FamilyWUN || m_Family == FamilyHOP);
    m_ErrorsInDV31 = above600;
    m_FileTypeFlag6 = version > kVersionFileTypeFlag6;
}

void NvDriveInfo::ClearItems()
{
    if (!m_Groups.IsEmpty())
        m_Groups.RemoveAll();
    ClearLists();
}

void NvDriveInfo::ClearLists()
{
    m_ErrorGroups.RemoveAll();
    m_WarningTexts.RemoveAll();
    m_Commands.RemoveAll();
    m_DriveTexts.RemoveAll();
    m_Variables.RemoveAll();
}

void NvDriveInfo::SetToolFlags(bool set, const std::string& line)
{
    if (!set) {
        m_ToolFlags.fill(0);
        return;
    }
    std::string rest = line;
    const int fields = CountSeparators(line, ',') + 1;
    for (int i = 0; i < fields; ++i) {
        const int32_t flag = TextToInt(GetNextToken(rest, ','), 10);
        if (flag >= 0 && flag < kToolFlagCount)
            m_ToolFlags[static_cast<size_t>(flag)] = 1;
    }
}

namespace {

bool IsSlot(int slot)
{
    return slot >= 0 && slot < NvDriveInfo::kWindowSlots;
}

}  // namespace

win::WindowId NvDriveInfo::GetDocWindow(int slot) const
{
    return IsSlot(slot) ? m_DocWindows[static_cast<size_t>(slot)] : 0;
}

bool NvDriveInfo::SetDocWindow(int slot, win::WindowId window)
{
    if (!IsSlot(slot))
        return false;
    m_DocWindows[static_cast<size_t>(slot)] = window;
    return true;
}

win::WindowId NvDriveInfo::GetToolWindow(int slot) const
{
    return IsSlot(slot) ? m_ToolWindows[static_cast<size_t>(slot)] : 0;
}

bool NvDriveInfo::SetToolWindow(int slot, win::WindowId window)
{
    if (!IsSlot(slot))
        return false;
    m_ToolWindows[static_cast<size_t>(slot)] = window;
    return true;
}

bool NvDriveInfo::SetActiveSet(int set)
{
    if (set < 0 || set >= CParametro::kMaxSets)
        return false;
    m_ActiveSet = set;
    return true;
}

std::string NvDriveInfo::GetPP76Text() const
{
    if (m_Groups.IsEmpty())
        return {};
    const CParametro* item = m_Groups.FindItem("PP76");
    if (item == nullptr || item->GetDataType() > 1)
        return {};
    return item->GetValueText(true, 0);
}

bool NvDriveInfo::IsPP76Level2() const
{
    const std::optional<int32_t> value = LeadingInteger(GetPP76Text());
    return value && (*value & 2) != 0 && (*value & 1) == 0;
}

bool NvDriveInfo::IsAP2Set() const
{
    if (m_Groups.IsEmpty())
        return false;
    const CParametro* item = m_Groups.FindItem("AP2");
    if (item == nullptr || item->GetDataType() != 0)
        return false;
    return win::LeadingInt(item->GetValueText(true, 0)) == 1;
}

int NvDriveInfo::GetJP15Class() const
{
    if (m_Groups.IsEmpty())
        return 1;
    const CParametro* item = m_Groups.FindItem("JP15");
    if (item == nullptr || item->GetDataType() != 0)
        return 1;
    return win::LeadingDouble(item->GetMaxText()) > 3.0 ? 2 : 1;
}

bool NvDriveInfo::IsAsynchronousMotor() const
{
    if (m_Groups.IsEmpty())
        return false;
    const CParametro* item = m_Groups.FindItem("MP50");
    if (item == nullptr)
        return m_DriveKind == kKindSpindle;
    return win::LeadingInt(item->GetValueText(true, 0)) == 1;
}

void NvDriveInfo::SetMotorKind(int kind)
{
    if (m_Groups.IsEmpty())
        return;
    CParametro* item = m_Groups.FindItem("MP50");
    if (item == nullptr)
        return;
    item->SetValueText(kind == 1 ? "1" : "0", true, 0);
}
