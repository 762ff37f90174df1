#include "setup/grid/NvGridPar.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/ParameterKinds.h"
#include "setup/grid/NvGridParBitABit.h"
#include "setup/grid/NvSetASetDlg.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QEvent>
#include <QMenu>

namespace {

// "-" stands for a value that could not be read.
const std::string kNoValue = "-";

}  // namespace

NvGridPar::NvGridPar(QWidget* parent) : NvGridCtrl(parent) {}

int NvGridPar::Bind(int drive, const std::string& name, int set)
{
    m_Drive = drive;
    m_Name = name;
    m_Set = set;
    if (!m_Built) {
        if (m_Style & kGridParTwoColumns) {
            InsertColumn(0, "A");
            InsertColumn(1, "B");
            InsertRow(0, "A");
            SetCellHeader(0, 0);
            SetCellEdit(0, 1, "");
        } else {
            InsertColumn(0, "B");
            InsertRow(0, "A");
            SetCellEdit(0, 0, "");
        }
        horizontalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
    }
    if (m_Style & kGridParTwoColumns)
        SetCellText(0, 0, name);
    FitHeightToRows();
    m_Built = true;
    return 0;
}

std::string NvGridPar::Composed(const std::string& value, const std::string& description) const
{
    std::string text;
    if (m_Style & kGridParShowValue)
        text = value;
    if (m_Style & kGridParShowText) {
        if (m_Style & kGridParShowValue)
            text += ' ';
        text += description;
    }
    return text;
}

void NvGridPar::ListedValues(const CParametro& parameter, std::vector<std::string>* values,
                             std::vector<std::string>* texts) const
{
    if (parameter.GetDataType() == 0) {
        if (const auto* numeric = dynamic_cast<const CVParameter*>(&parameter))
            for (int i = 0; i < numeric->GetEnumCount(); ++i) {
                values->push_back(numeric->GetEnumValueText(i));
                texts->push_back(numeric->GetEnumText(i));
            }
    } else if (parameter.GetDataType() == 1) {
        if (const auto* listed = dynamic_cast<const CSParameter*>(&parameter))
            for (int i = 0; i < listed->GetListCount(); ++i) {
                values->push_back(listed->GetListValue(i));
                texts->push_back(listed->GetListText(i));
            }
    }
}

void NvGridPar::ShowParameter(const CParametro& parameter, const std::string& value)
{
    const int column = ValueColumn();
    if (!parameter.HasEnumeratedValues()) {
        SetCellText(0, column, value);
        AutoSizeColumns();
        return;
    }
    std::vector<std::string> values;
    std::vector<std::string> texts;
    ListedValues(parameter, &values, &texts);
    m_Options.clear();
    int selected = -1;
    for (size_t i = 0; i < values.size(); ++i) {
        m_Options.push_back(Composed(values[i], texts[i]));
        if (values[i] == value)
            selected = static_cast<int>(i);
    }
    SetCellCombo(0, column, 1, &m_Options, 4, selected < 0 ? 0 : selected);
    // A value that is not listed shows itself, with no option chosen.
    if (selected < 0)
        SetCellText(0, column, value);
    // The grid asks its page for the room of the text it shows now.
    AutoSizeColumns();
}

int NvGridPar::Refresh()
{
    CItemRegulador* item = NvTarvikInfo::FindItem(m_Drive, m_Name);
    if (!item)
        return 0;
    if (auto* parameter = dynamic_cast<CParametro*>(item)) {
        std::string value;
        NvTarvikInfo::GetParameterText(m_Drive, value, m_Name, m_Set);
        ShowParameter(*parameter, value);
        PostToParent(VN_GRIDPAR_CHANGED, 0, 0);
        return 1;
    }
    if (auto* variable = dynamic_cast<CVariable*>(item)) {
        std::string shown = kNoValue;
        if (NvTarvikInfo::GetConnectionStatus() != 0) {
            std::string raw;
            if (NvTarvikInfo::ReadVar(m_Drive, m_Name, raw, true) == 0)
                shown = variable->GetValueText(raw, true);
        }
        SetCellText(0, ValueColumn(), shown);
        return 1;
    }
    return 0;
}

int NvGridPar::SetParameterSet(int set)
{
    const int before = m_Set;
    if (auto* parameter = dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Name));
        parameter && parameter->HasSets()) {
        m_Set = set;
        Refresh();
    }
    return before;
}

int NvGridPar::GetValueText(std::string* out) const
{
    if (auto* parameter = dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Name)))
        *out = parameter->GetValueText(true, m_Set);
    return 0;
}

void NvGridPar::SetValue(const std::string& entered, int option)
{
    CItemRegulador* item = NvTarvikInfo::FindItem(m_Drive, m_Name);
    const int column = ValueColumn();
    if (auto* parameter = dynamic_cast<CParametro*>(item)) {
        std::string text = entered;
        if (parameter->HasEnumeratedValues()) {
            std::vector<std::string> values;
            std::vector<std::string> texts;
            ListedValues(*parameter, &values, &texts);
            if (option >= 0 && option < static_cast<int>(values.size()))
                text = values[option];
        }
        NvTarvikInfo::SetParameter(m_Drive, text, m_Name, m_Set);
        const NvDriveInfo* record = g_Drives.GetAt(m_Drive);
        if (NvTarvikInfo::GetConnectionStatus() == kConnected && record &&
            record->m_ParamReadMode == NvDriveInfo::kReadStream && parameter->GetAffectsParameters() != 3)
            DriveIoRunner::Run(0, [drive = m_Drive] { NvTarvikInfo::ReadParameterStream(drive); });
        // What the descriptor copy holds now: the new value, or the old one
        // after a refused or failed write.
        if (auto* stored = dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Name))) {
            std::string value;
            NvTarvikInfo::GetParameterText(m_Drive, value, m_Name, m_Set);
            ShowParameter(*stored, value);
        }
        return;
    }
    if (auto* variable = dynamic_cast<CVariable*>(item)) {
        const std::string raw = variable->GetValueText(entered, false);
        std::string shown;
        if (NvTarvikInfo::WriteVar(m_Drive, m_Name, raw, true) == 0) {
            shown = variable->GetValueText(raw, true);
        } else {
            std::string read;
            shown = NvTarvikInfo::ReadVar(m_Drive, m_Name, read, true) == 0 ? variable->GetValueText(read, true)
                                                                            : kNoValue;
        }
        SetCellText(0, column, Composed(shown, ""));
        return;
    }
    SetCellText(0, column, Composed(kNoValue, ""));
}

void NvGridPar::OnEndLabelEdit(const NvEndLabelEdit& notice)
{
    if (!notice.text || notice.row < 0)
        return;
    SetValue(win::qt::FromQString(*notice.text), notice.hasChoice ? notice.choice : -1);
    SendToParent(VN_GRIDPAR_CHANGED, GridCellParam(notice.row, notice.column), Handle());
}

std::string ItemToolTipText(int drive, const std::string& mnemonic, bool parametersOnly)
{
    CItemRegulador* item = NvTarvikInfo::FindItem(drive, mnemonic);
    std::string axisKind;
    NvTarvikInfo::GetParameterText(drive, axisKind, "PP76", 0);
    std::string range;
    if (auto* parameter = dynamic_cast<CParametro*>(item))
        range = parameter->GetRangeText(axisKind);
    else if (auto* variable = dynamic_cast<CVariable*>(item); variable && !parametersOnly)
        range = variable->GetRangeText(axisKind);
    else
        return {};
    std::string tip = mnemonic + "-" + item->GetName();
    if (!range.empty())
        tip += " " + range;
    if (tip.size() > NvQtlControl::kMaxToolTipLength)
        tip.resize(NvQtlControl::kMaxToolTipLength);
    return tip;
}

std::string NvGridPar::GetToolTipText()
{
    m_TipText = ItemToolTipText(m_Drive, m_Name, false);
    return m_TipText;
}

std::string NvGridPar::ToolTipText(int, int)
{
    return m_GridHandlersOnly ? std::string() : GetToolTipText();
}

void NvGridPar::focusInEvent(QFocusEvent* event)
{
    NvGridCtrl::focusInEvent(event);
    if (m_GridHandlersOnly || GetRowCount() == 0)
        return;
    SetFocusColumn(ValueColumn());
    SetFocusedRow(0);
    InvalidateCell(0, ValueColumn());
}

void NvGridPar::focusOutEvent(QFocusEvent* event)
{
    NvGridCtrl::focusOutEvent(event);
    if (m_GridHandlersOnly)
        return;
    SetFocusedRow(-1);
    InvalidateCell(0, ValueColumn());
}

void NvGridPar::changeEvent(QEvent* event)
{
    NvGridCtrl::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || m_GridHandlersOnly)
        return;
    const int enabled = isEnabled() ? 1 : 0;
    if (m_Style & kGridParTwoColumns)
        EnableCell(0, 1, enabled);
    EnableCell(0, 0, enabled);
}

std::unique_ptr<QMenu> NvGridPar::CreateContextMenu()
{
    auto* parameter = dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Name));
    if (m_GridHandlersOnly || !parameter || !parameter->HasSets())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(kGridParMenuId));
    BuildPopupMenu(menu.get(), std::to_string(kGridParMenuId), 0, [this, &menu](int id) {
        QAction* action = MakeCommandAction(id, menu.get());
        if (id == kGridParSetsCommand) {
            const int drive = m_Drive;
            const std::string name = m_Name;
            connect(action, &QAction::triggered, this, [drive, name] { RunSetASetDialog(drive, name); });
        }
        return action;
    });
    return menu;
}

void NvGridPar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (auto menu = CreateContextMenu())
        menu->exec(event->globalPos());
}

// ---- NvGridParBin ---------------------------------------------------------------------

NvGridParBin::NvGridParBin(QWidget* parent) : NvGridPar(parent)
{
    m_GridHandlersOnly = true;
}

int NvGridParBin::Bind(int drive, const std::string& name, int set)
{
    m_Drive = drive;
    m_Name = name;
    m_Set = set;
    if (!m_Built) {
        InsertColumn(0, "A");
        InsertColumn(1, "B");
        InsertRow(0, "A");
        SetCellHeader(0, 0);
        SetCellCustom(0, 1, "");
        horizontalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
    }
    SetCellText(0, 0, name);
    FitHeightToRows();
    m_Built = true;
    return 0;
}

void NvGridParBin::OnCustomCell(int, int)
{
    RunBitABitDialog(m_Drive, m_Name);
}

void NvGridParBin::changeEvent(QEvent* event)
{
    NvGridCtrl::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    const int enabled = isEnabled() ? 1 : 0;
    EnableCell(0, 1, enabled);
    EnableCell(0, 0, enabled);
}
