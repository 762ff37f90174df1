#include "setup/monitor/WatchSheetModel.h"

#include "platform/win/numbers.h"
#include "platform/win/textfile.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CItemRegulador.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/WatchFile.h"

WatchSheetModel::WatchSheetModel(const WatchDriveFacts& facts, WatchDriveAccess& drive, WatchEffects effects)
    : m_Facts(facts),
      m_Effects(std::move(effects)),
      m_Drive(drive),
      m_DrivePage(m_Entries, m_Facts, m_Effects),
      m_Watch(*this, drive, m_Effects)
{
    if (m_Facts.hasPlcOption)
        m_PlcPage = std::make_unique<PlcPageModel>(m_Entries, m_Facts);
    if (m_Facts.hasMcOption)
        m_McPage = std::make_unique<McPageModel>(m_Entries, m_Facts, m_Drive);
}

std::vector<WatchSheetModel::Page> WatchSheetModel::Pages() const
{
    std::vector<Page> pages{Page::Drive};
    if (m_PlcPage)
        pages.push_back(Page::Plc);
    if (m_McPage)
        pages.push_back(Page::Mc);
    pages.push_back(Page::Watch);
    return pages;
}

TextRef WatchSheetModel::TitleOf(Page page)
{
    switch (page) {
    case Page::Drive: return kTextDrivePageTitle;
    case Page::Plc: return kTextPlcPageTitle;
    case Page::Mc: return kTextMcPageTitle;
    case Page::Watch: break;
    }
    return kTextWatchPageTitle;
}

void WatchSheetModel::Open()
{
    if (m_McPage)
        m_McPage->OnSetActive();
    if (m_PlcPage)
        m_PlcPage->OnSetActive();
    m_DrivePage.FillAvailable();
}

bool WatchSheetModel::OnNotify(unsigned code, const WatchDriveFacts& now, bool drivePageActive, bool watchEnabled)
{
    switch (code) {
    case APPN_CONNECTION:
        return !watchEnabled;
    case APPN_ACCESSLEVEL:
    case APPN_STOPSTATUS:
        m_Facts.accessLevel = now.accessLevel;
        if (drivePageActive)
            m_DrivePage.FillAvailable();
        m_DrivePage.PruneByAccessLevel();
        // Memory writes need their level: a row being edited leaves edit mode.
        for (int r = 0; r < m_Entries.Count(); ++r)
            if (m_Entries.At(r)->m_Kind != kDriveItemEntry && m_Watch.IsEditing(r) && m_Facts.accessLevel < 2)
                m_Watch.EndEdit(r);
        return false;
    case APPN_UPDATEVIEWS:
        m_Facts.groups = now.groups;
        m_Facts.commands = now.commands;
        m_Watch.RebindRows();
        return false;
    case APPN_GV11STARTED:
        m_Watch.StopWatch();
        return false;
    default:
        return false;
    }
}

// ---- Watch files --------------------------------------------------------------------------

std::vector<std::string> WatchSheetModel::WatchFileLines() const
{
    const bool numberForm = m_Facts.paramReadMode == 2;
    std::vector<std::string> lines;
    for (const CMonitorClass& entry : m_Entries.Entries()) {
        const int p = entry.m_Position;
        if (entry.m_Kind == kDriveItemEntry) {
            if (p >= m_DrivePage.ChosenCount())
                continue;
            const ListLine& line = m_DrivePage.Chosen()[static_cast<size_t>(p)];
            const std::string name = LineMnemonic(line.text);
            if (!numberForm) {
                if (!name.empty())
                    lines.push_back(name);
                continue;
            }
            const CItemRegulador* item = FindLineItem(m_Facts, name, line.data);
            if (item && !item->GetIDSercos().empty())
                lines.push_back(WatchNumberLine(kWatchCodeDriveItem, item->GetIDSercos(), entry.m_Axis));
            continue;
        }
        if (!numberForm)
            continue;
        if (entry.m_Kind == kMcEntry) {
            const int line = m_McPage ? m_McPage->SourceLine(p) : -1;
            if (line < 0)
                continue;
            CMonitorRes resource;
            resource.Parse(m_Facts.mcOptionText, kMcOptionRecordId, line + 1);
            const uint32_t number = (static_cast<uint32_t>(resource.TypeNumber()) << 16) + static_cast<uint32_t>(line);
            lines.push_back(WatchNumberLine(kWatchCodeMc, win::FormatUnsigned(number), entry.m_Axis));
            continue;
        }
        const int line = m_PlcPage ? m_PlcPage->SourceLine(p) : -1;
        std::optional<std::pair<int, int>> at = m_PlcPage ? m_PlcPage->Counts().KindOfLine(line) : std::nullopt;
        if (!at)
            continue;
        const uint32_t number = (static_cast<uint32_t>(at->first) << 16) + static_cast<uint32_t>(at->second);
        lines.push_back(WatchNumberLine(kWatchCodePlc, win::FormatUnsigned(number), entry.m_Axis));
    }
    return lines;
}

int WatchSheetModel::SaveWatchList()
{
    std::optional<std::string> path = m_Effects.chooseFile ? m_Effects.chooseFile(true) : std::nullopt;
    if (!path)
        return 0;
    NvTarvikInfo::SetLastFolderFromPath(*path);
    auto box = [this](TextRef text, WatchBoxIcon icon) {
        if (m_Effects.box)
            m_Effects.box(MonitorText(text), MonitorText(kTextWatchCaption), icon);
    };
    win::TextWriter file;
    if (!file.Open(*path)) {
        box(kTextFileFailed, WatchBoxIcon::Error);
        return 0;
    }
    for (const std::string& line : WatchFileLines())
        file.WriteLine(line);
    if (!file.Close()) {
        box(kTextFileFailed, WatchBoxIcon::Error);
        return 0;
    }
    box(kTextFileDone, WatchBoxIcon::Information);
    return 1;
}

bool WatchSheetModel::AddNameLine(const std::string& name)
{
    const int data = name.size() > 1 && name[1] == 'V' ? kLineVariable
                     : name.size() > 1 && name[1] == 'C' ? kLineCommand
                                                         : kLineTypedName;
    std::optional<int> level = RequiredLevel(m_Facts, name, data);
    if (level && *level > m_Facts.accessLevel)
        return false;
    return m_DrivePage.AddLine(m_DrivePage.AxisPrefix() + name, data);
}

int WatchSheetModel::LoadWatchList()
{
    std::optional<std::string> path = m_Effects.chooseFile ? m_Effects.chooseFile(false) : std::nullopt;
    if (!path)
        return 0;
    NvTarvikInfo::SetLastFolderFromPath(*path);
    std::optional<std::vector<std::string>> fileLines = win::ReadLines(*path);
    if (!fileLines) {
        if (m_Effects.box)
            m_Effects.box(MonitorText(kTextFileFailed), MonitorText(kTextWatchCaption), WatchBoxIcon::Error);
        return 0;
    }
    m_DrivePage.OnClear();
    if (m_McPage)
        m_McPage->OnClear();
    if (m_PlcPage)
        m_PlcPage->OnClear();

    WatchFileContent content = ReadWatchFileLines(*fileLines, m_Facts.paramReadMode == 2);
    std::vector<int> leftOut = content.leftOut;
    for (const WatchFileLine& line : content.lines) {
        bool added = false;
        if (m_Entries.CanAddEntry())
            added = line.isName ? AddNameLine(line.name) : AddSavedEntry(line.code, line.number, line.axis);
        if (!added)
            leftOut.push_back(line.lineNumber);
    }

    std::string message = MonitorText(kTextFileDone);
    if (!leftOut.empty()) {
        std::sort(leftOut.begin(), leftOut.end());
        std::string numbers;
        for (int n : leftOut)
            numbers += (numbers.empty() ? "" : ", ") + win::FormatInt(n);
        message += "\n" + FillTextFields(MonitorText(kTextLinesLeftOut), {numbers});
    }
    if (m_Effects.box)
        m_Effects.box(message, MonitorText(kTextWatchCaption), WatchBoxIcon::Information);
    m_Watch.OnSetActive();
    return 1;
}

bool WatchSheetModel::AddSavedEntry(int code, uint32_t number, int axis)
{
    if (code == kWatchCodeDriveItem) {
        // The label names the axis the entry watches: an axis the bus does
        // not have is left out.
        if (m_Facts.maxAxis > 1) {
            if (axis < 0 || axis > m_Facts.maxAxis)
                return false;
            if (axis != 0)
                m_DrivePage.SelectAxis(axis);
        } else if (axis != 0 && axis != 1) {
            return false;
        }
        const std::string mnemonic = m_Facts.groups ? m_Facts.groups->GetMnemonicOfSercosId(win::FormatUnsigned(number))
                                                    : std::string();
        if (mnemonic.empty())
            return false;
        std::optional<int> level = RequiredLevel(m_Facts, mnemonic, kLineTypedName);
        if (level && *level > m_Facts.accessLevel)
            return false;
        for (const ListLine& line : m_DrivePage.Available())
            if (line.text.substr(0, line.text.find('\t')) == mnemonic)
                return m_DrivePage.AddLine(m_DrivePage.AxisPrefix() + mnemonic, kLineVariable);
        return m_DrivePage.AddLine(m_DrivePage.AxisPrefix() + mnemonic, kLineTypedName);
    }
    // Motion-controller and PLC entries belong to the sheet's own axis.
    if (axis != 0 && axis != m_Facts.SheetAxis())
        return false;
    if (code == kWatchCodePlc) {
        if (!m_PlcPage)
            return false;
        std::optional<int> line =
            m_PlcPage->Counts().LineOf(static_cast<int>(number >> 16), static_cast<int>(number & 0xFFFF));
        return line && m_PlcPage->AddSourceLine(*line);
    }
    if (code == kWatchCodeMc)
        return m_McPage && m_McPage->AddSourceLine(static_cast<int>(number & 0xFFFF));
    return false;
}
