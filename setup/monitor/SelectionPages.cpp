#include "setup/monitor/SelectionPages.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/monitor/MonitorTexts.h"

#include <algorithm>
#include <optional>

std::string LineMnemonic(const std::string& text)
{
    if (!text.starts_with("("))
        return text;
    const size_t close = text.find(')');
    if (close == std::string::npos || close == 1 ||
        !std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(close),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    return text.substr(close + 1);
}

CItemRegulador* FindLineItem(const WatchDriveFacts& facts, const std::string& mnemonic, int data)
{
    if (data == kLineCommand)
        return facts.commands ? facts.commands->FindByMnemonic(mnemonic) : nullptr;
    if (!facts.groups)
        return nullptr;
    if (data == kLineVariable) {
        std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
        if (!parts || parts->kind != 'V' || parts->set >= 0)
            return nullptr;
        const CGrupo* group = facts.groups->FindGroup(parts->group);
        return group ? group->FindVariable(parts->number) : nullptr;
    }
    if (CData* item = facts.groups->FindAnyItem(mnemonic))
        return item;
    return facts.commands ? facts.commands->FindByMnemonic(mnemonic) : nullptr;
}

std::optional<int> RequiredLevel(const WatchDriveFacts& facts, const std::string& mnemonic, int data)
{
    const CItemRegulador* item = FindLineItem(facts, mnemonic, data);
    if (!item)
        item = FindLineItem(facts, mnemonic, kLineTypedName);
    if (!item)
        return std::nullopt;
    return item->GetAccessLevel();
}

namespace {

std::string BeforeTab(const std::string& text)
{
    return text.substr(0, text.find('\t'));
}

}  // namespace

// ---- The shared part ---------------------------------------------------------------

SelectionPage::SelectionPage(WatchList& entries, const WatchDriveFacts& facts, int kind)
    : m_Entries(entries), m_Facts(facts), m_Kind(kind)
{
}

void SelectionPage::SelectAvailable(int line)
{
    m_SelectedAvailable = line >= 0 && line < static_cast<int>(m_Available.size()) ? line : -1;
}

void SelectionPage::SelectChosen(int line)
{
    m_SelectedChosen = line >= 0 && line < ChosenCount() ? line : -1;
}

void SelectionPage::FocusAvailable()
{
    m_Removing = false;
    m_SelectedChosen = -1;
}

void SelectionPage::FocusChosen()
{
    m_Removing = true;
    m_SelectedChosen = -1;
}

SelectionPage::Buttons SelectionPage::GetButtons() const
{
    Buttons buttons;
    buttons.moveEnabled = m_Removing ? ChosenCount() > 0 : m_Entries.CanAddEntry();
    buttons.moveIcon = m_Removing ? kIconMoveRemove : kIconMoveAdd;
    buttons.clearEnabled = ChosenCount() > 0;
    return buttons;
}

bool SelectionPage::KeyRunsMove(Key key, bool availableFocused, bool chosenFocused) const
{
    const Buttons buttons = GetButtons();
    return (key == Key::Enter && availableFocused && buttons.moveEnabled) ||
           (key == Key::Delete && chosenFocused && buttons.clearEnabled);
}

void SelectionPage::OnMove()
{
    if (m_Removing)
        RemoveChosen();
    else
        AddChosen();
}

bool SelectionPage::AppendChosen(const ListLine& line, int axis)
{
    if (!m_Entries.AddEntry(m_Kind, axis))
        return false;
    m_Chosen.push_back(line);
    return true;
}

void SelectionPage::RemoveChosen()
{
    const int line = m_SelectedChosen;
    if (line < 0 || line >= ChosenCount())
        return;
    m_Chosen.erase(m_Chosen.begin() + line);
    m_SelectedChosen = -1;
    m_Entries.RemoveEntry(m_Kind, line);
}

void SelectionPage::OnClear()
{
    m_Chosen.clear();
    FocusAvailable();
    m_Entries.RemoveEntry(m_Kind, -1);
}

// ---- Drive page -------------------------------------------------------------------------

DrivePageModel::DrivePageModel(WatchList& entries, const WatchDriveFacts& facts, WatchEffects& effects)
    : SelectionPage(entries, facts, kDriveItemEntry), m_Effects(effects)
{
    if (facts.maxAxis > 1) {
        for (int axis = 1; axis <= facts.maxAxis; ++axis)
            m_AxisLines.push_back(win::FormatInt(axis));
        SetAxisIndex(facts.activeAxis - 1);
    }
}

DrivePageModel::~DrivePageModel()
{
    if (m_EditBoxOpen && m_Effects.setMainWindowEnabled)
        m_Effects.setMainWindowEnabled(true);
}

void DrivePageModel::SetAxisIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(m_AxisLines.size()))
        m_AxisIndex = index;
}

int DrivePageModel::GetAxis() const
{
    if (m_AxisIndex < 0 || m_AxisIndex >= static_cast<int>(m_AxisLines.size()))
        return 0;
    return win::ParseInt(m_AxisLines[static_cast<size_t>(m_AxisIndex)]).value_or(0);
}

void DrivePageModel::SelectAxis(int axis)
{
    const auto at = std::find(m_AxisLines.begin(), m_AxisLines.end(), win::FormatInt(axis));
    if (at != m_AxisLines.end())
        m_AxisIndex = static_cast<int>(at - m_AxisLines.begin());
}

std::string DrivePageModel::AxisPrefix() const
{
    if (m_Facts.maxAxis <= 1 || m_AxisIndex < 0)
        return {};
    return "(" + m_AxisLines[static_cast<size_t>(m_AxisIndex)] + ")";
}

void DrivePageModel::FillAvailable()
{
    const int remembered = m_SelectedAvailable;
    m_Available.clear();
    m_SelectedAvailable = -1;
    if (!m_Facts.groups)
        return;
    const int motorKind = m_Facts.asynchronousMotor ? 1 : 0;
    for (int g = 0; g < m_Facts.groups->GetGroupCount(); ++g) {
        const CGrupo* group = m_Facts.groups->GetGroupAt(g);
        const char letter = group->GetLetter();
        for (int v = 0; const CVariable* variable = group->GetVariableAt(v); ++v) {
            if (!variable->IsReadable() || !variable->IsForMotorKind(motorKind) ||
                !variable->IsForDriveKind(m_Facts.driveKind) || !variable->IsVisible() ||
                variable->GetAccessLevel() > m_Facts.accessLevel)
                continue;
            m_Available.push_back({std::string(1, letter) + "V" + win::FormatUnsigned(variable->GetNumber()) + "\t" +
                                       variable->GetName(),
                                   kLineVariable});
        }
        if (!m_Facts.commands)
            continue;
        for (int c = 0; const CComando* command = m_Facts.commands->GetAt(c); ++c) {
            if (command->GetGroupLetter() != letter || command->GetAccessLevel() > m_Facts.accessLevel)
                continue;
            m_Available.push_back({command->GetMnemonic() + "\t" + command->GetName(), kLineCommand});
        }
    }
    SelectAvailable(remembered >= 0 ? std::min(remembered, static_cast<int>(m_Available.size()) - 1) : 0);
}

DrivePageModel::TypeNameButton DrivePageModel::GetTypeNameButton() const
{
    return {m_Facts.accessLevel == 2, m_Entries.CanAddEntry()};
}

void DrivePageModel::OnTypeName()
{
    if (m_EditBoxOpen)
        return;
    m_EditBoxOpen = true;
    if (m_Effects.setMainWindowEnabled)
        m_Effects.setMainWindowEnabled(false);
    if (m_Effects.openEditBox)
        m_Effects.openEditBox(MonitorText(kTextTypedNameStart));
}

void DrivePageModel::OnEditBoxResult(bool ok, const std::string& text)
{
    if (ok)
        AddTypedItem(text);
    m_EditBoxOpen = false;
    if (m_Effects.setMainWindowEnabled)
        m_Effects.setMainWindowEnabled(true);
}

void DrivePageModel::AddTypedItem(const std::string& text)
{
    const std::string name = win::Trim(text);
    if (name.empty())
        return;
    AppendChosen({AxisPrefix() + name, kLineTypedName}, GetAxis());
}

bool DrivePageModel::AddLine(const std::string& text, int data)
{
    return AppendChosen({text, data}, GetAxis());
}

void DrivePageModel::RemoveLine(int line)
{
    SelectChosen(line);
    if (m_SelectedChosen == line)
        SelectionPage::RemoveChosen();
}

void DrivePageModel::AddChosen()
{
    if (m_SelectedAvailable < 0)
        return;
    const ListLine& line = m_Available[static_cast<size_t>(m_SelectedAvailable)];
    AppendChosen({AxisPrefix() + BeforeTab(line.text), line.data}, GetAxis());
}

int DrivePageModel::PruneByAccessLevel()
{
    int dropped = 0;
    for (int line = 0; line < ChosenCount();) {
        const ListLine& chosen = m_Chosen[static_cast<size_t>(line)];
        std::optional<int> level = RequiredLevel(m_Facts, LineMnemonic(chosen.text), chosen.data);
        if (level && m_Facts.accessLevel < *level) {
            RemoveLine(line);
            ++dropped;
        } else {
            ++line;
        }
    }
    return dropped;
}

// ---- Motion-controller and PLC pages ------------------------------------------------------

int ResourcePage::SourceLine(int chosen) const
{
    if (chosen < 0 || chosen >= static_cast<int>(m_SourceLines.size()))
        return -1;
    return m_SourceLines[static_cast<size_t>(chosen)];
}

bool ResourcePage::CanChoose(int line) const
{
    return line >= 0 && line < static_cast<int>(m_Available.size());
}

bool ResourcePage::AddSourceLine(int line)
{
    if (!CanChoose(line))
        return false;
    const ListLine& source = m_Available[static_cast<size_t>(line)];
    if (!AppendChosen({BeforeTab(source.text), source.data}, m_Facts.SheetAxis()))
        return false;
    m_SourceLines.push_back(line);
    return true;
}

void ResourcePage::AddChosen()
{
    AddSourceLine(m_SelectedAvailable);
}

void ResourcePage::RemoveChosen()
{
    const int line = m_SelectedChosen;
    if (line < 0 || line >= ChosenCount())
        return;
    SelectionPage::RemoveChosen();
    m_SourceLines.erase(m_SourceLines.begin() + line);
}

void ResourcePage::OnClear()
{
    SelectionPage::OnClear();
    m_SourceLines.clear();
}

McPageModel::McPageModel(WatchList& entries, const WatchDriveFacts& facts, WatchDriveAccess& drive)
    : ResourcePage(entries, facts, kMcEntry), m_Drive(drive)
{
}

void McPageModel::OnSetActive()
{
    std::vector<std::string> lists;
    for (const char* name : {"LV33", "LV34"}) {
        std::string value;
        if (m_Drive.ReadVar(m_Facts.drive, name, value, true) == 0)
            lists.push_back(value);
    }
    FillNames(lists);
}

void McPageModel::FillNames(const std::vector<std::string>& nameLists)
{
    std::vector<std::string> lines;
    for (const std::string& list : nameLists)
        ParseNames(list, lines);
    m_Available.clear();
    for (std::string& line : lines)
        m_Available.push_back({std::move(line), 0});
    SelectAvailable(m_SelectedAvailable);
}

bool McPageModel::CanChoose(int line) const
{
    return ResourcePage::CanChoose(line) && !IsGapLine(m_Available[static_cast<size_t>(line)].text);
}

PlcPageModel::PlcPageModel(WatchList& entries, const WatchDriveFacts& facts) : ResourcePage(entries, facts, kPlcEntry) {}

void PlcPageModel::OnSetActive()
{
    m_Counts = PlcKindCounts::FromOptionWord(m_Facts.plcOptionText);
    m_Available.clear();
    for (std::string& line : m_Counts.Lines())
        m_Available.push_back({std::move(line), 0});
    SelectAvailable(m_SelectedAvailable);
}
