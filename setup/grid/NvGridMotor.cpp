#include "setup/grid/NvGridMotor.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CMotor.h"
#include "setup/model/CParametro.h"

#include <QEvent>
#include <QHeaderView>

#include <fstream>
#include <sstream>

NvGridMotor::NvGridMotor(QWidget* parent) : NvGridCtrl(parent)
{
    // The value column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->hide();
    LoadOptionLists();
}

void NvGridMotor::LoadOptionLists()
{
    const std::string path = NvTarvikInfo::GetFullPath(kOptionFile);
    std::string native = path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    std::ifstream in(native, std::ios::binary);
    std::string error;
    if (!in) {
        m_OptionError = "The motor option file " + path + " cannot be read; the fixed fields offer no options.";
    } else {
        std::stringstream text;
        text << in.rdbuf();
        if (!ReadMotorOptionLists(text.str(), &m_Fixed, &error)) {
            m_Fixed.entries.clear();
            m_OptionError = "The motor option file " + path + " is not valid (" + error +
                            "); the fixed fields offer no options.";
        }
    }
    if (!m_OptionError.empty())
        win::MessageBox(NvTarvikInfo::GetMainWindow(), m_OptionError, "Error", win::MB_ICONERROR);
}

int NvGridMotor::Bind(int drive, const std::string& mnemonic, int set)
{
    m_Drive = drive;
    m_Mnemonic = mnemonic;
    m_Set = set;
    Refresh();
    return 0;
}

int NvGridMotor::BuildCatalogue()
{
    const CMotorList* motors = NvTarvikInfo::GetMotors(m_Drive);
    const bool asynchronous = NvTarvikInfo::IsAsynchronousMotor(m_Drive) == 1;
    const int count = motors ? motors->GetCount(asynchronous ? 1 : 0) : 0;
    if (count <= 0)
        return 0;
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        if (const CMotor* motor = motors->GetMotorAt(i, asynchronous))
            codes.push_back(motor->GetCode());
    BuildMotorTree(m_Tree, codes);
    return 1;
}

int NvGridMotor::LayoutRows(const std::string& code)
{
    DeleteAllColumns();
    InsertColumn(0, "");
    InsertRow(0, "...");
    if (!BuildCatalogue() || m_Tree.children.empty()) {
        m_LaidOut = false;
        return 0;
    }
    const std::string given = code.substr(0, std::min<size_t>(3, code.size()));
    m_Series = m_Tree.Child(given) ? given : m_Tree.children.front().first;
    const std::vector<MotorField> layout = MotorLayout(m_Series, m_Series == given ? code : m_Series);
    DeleteAllColumns();
    InsertColumn(0, "");
    InsertColumn(1, "");
    for (size_t i = 0; i < layout.size(); ++i) {
        const int row = InsertRow(static_cast<int>(i), layout[i].label);
        SetCellHeader(row, 0);
    }
    m_RowOptions.assign(layout.size(), {});
    FitHeightToRows();
    m_LaidOut = true;
    return 1;
}

void NvGridMotor::ShowCode(const std::string& code, bool keep)
{
    if (!m_LaidOut)
        return;
    const std::vector<MotorRow> rows = WalkMotorCode(m_Tree, m_Fixed, code, keep);
    m_Keeping = false;
    bool allMatched = true;
    m_RowOptions.resize(std::max<size_t>(m_RowOptions.size(), rows.size()));
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < GetRowCount(); ++i) {
        const MotorRow& row = rows[i];
        const int r = static_cast<int>(i);
        if (row.kind == MotorFieldKind::Separator) {
            // A fixed character of the code: shown, never edited.
            SetCellEdit(r, 1, row.text.c_str());
            EnableCell(r, 1, 0);
        } else {
            m_RowOptions[i] = row.options;
            SetCellCombo(r, 1, 1, &m_RowOptions[i], 4, row.selection);
            SetCellText(r, 1, row.text);
        }
        const bool marked = keep && !row.matched;
        SetCellAlarm(r, 1, marked ? 1 : 0);
        allMatched = allMatched && row.matched;
    }
    if (keep && !allMatched) {
        m_Keeping = true;
        m_KeptCode = code;
    }
    FitHeightToRows();
}

std::string NvGridMotor::ComposedCode() const
{
    std::string code;
    if (GetColumnCount() < 2)
        return code;
    for (int r = 0; r < GetRowCount(); ++r)
        code += GetCellText(r, 1);
    return code;
}

int NvGridMotor::GetCode(std::string* out) const
{
    *out = m_Keeping ? m_KeptCode : ComposedCode();
    return 0;
}

int NvGridMotor::Refresh()
{
    if (!dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(m_Drive, m_Mnemonic)))
        return 0;
    std::string code;
    NvTarvikInfo::GetParameterText(m_Drive, code, m_Mnemonic, m_Set);
    const bool fromParameter = !code.empty() && code != "-" && code[0] != '0';
    if (!fromParameter)
        GetCode(&code);
    const bool keep = fromParameter || m_Keeping;
    if (LayoutRows(code))
        ShowCode(code, keep);
    PostToParent(VN_GRIDMOTOR_CHANGED, 0, 0);
    return 1;
}

void NvGridMotor::OnEndLabelEdit(const NvEndLabelEdit& notice)
{
    if (!notice.text || notice.row < 0)
        return;
    const std::string text = win::qt::FromQString(*notice.text);
    m_Keeping = false;
    if (notice.row == 0 && text != GetCellText(0, 1)) {
        if (LayoutRows(text))
            ShowCode(text);
    } else {
        SetCellText(notice.row, notice.column, text);
        ShowCode(ComposedCode());
    }
    SendToParent(VN_GRIDMOTOR_CHANGED, GridCellParam(notice.row, notice.column), Handle());
}

std::string NvGridMotor::ToolTipText(int row, int column)
{
    return GetCellText(row, column);
}

void NvGridMotor::changeEvent(QEvent* event)
{
    NvGridCtrl::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    for (int r = 0; r < GetRowCount(); ++r)
        if (const GridCell_st* cell = Cell(r, 1); cell && cell->Type == GCT_COMBO)
            EnableCell(r, 1, isEnabled());
}
