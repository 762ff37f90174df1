#include "setup/grid/NvGridParBitABit.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CVariable.h"
#include "setup/model/Helpers.h"
#include "setup/model/ParameterKinds.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cctype>

namespace {

CBParameter* BitParameter(int drive, const std::string& mnemonic)
{
    return dynamic_cast<CBParameter*>(NvTarvikInfo::FindItem(drive, mnemonic));
}

// Strictly base 2 (blanks around allowed, at most 32 digits); 0 for any
// other text.
uint32_t ReadBase2(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() > 32 || digits.find_first_not_of("01") != std::string::npos)
        return 0;
    return TextToULong(digits, 2);
}


}  // namespace

NvGridParBitABit::NvGridParBitABit(QWidget* parent) : NvGridCtrl(parent)
{
    // The value column takes the rest of the width.
    horizontalHeader()->setStretchLastSection(true);
}

int NvGridParBitABit::GetBitMask(uint32_t* out) const
{
    const CBParameter* parameter = BitParameter(m_Drive, m_Mnemonic);
    if (!parameter)
        return 0;
    uint32_t mask = 0;
    parameter->GetMaxValue(&mask);
    const int width = parameter->GetBitWidth();
    if (width < 32)
        mask &= (1u << width) - 1;
    *out = mask;
    return 1;
}

int NvGridParBitABit::Bind(int drive, const std::string& mnemonic, int set, uint32_t* mask)
{
    m_Drive = drive;
    m_Mnemonic = mnemonic;
    m_Set = set;
    uint32_t bits = 0;
    if (!GetBitMask(&bits))
        return -1;
    m_Mask = bits;
    if (mask)
        *mask = bits;
    const CBParameter* parameter = BitParameter(drive, mnemonic);
    if (!m_Built) {
        InsertColumn(0, mnemonic);
        InsertColumn(1, "");
        for (int bit = 0; bit < 32; ++bit) {
            if (!(bits & (1u << bit)))
                continue;
            const int row = InsertRow(GetRowCount(), "b" + std::to_string(bit));
            m_RowBits.push_back(bit);
            SetCellHeader(row, 0);
            SetCellCheck(row, 1, 0);
            std::string name;
            parameter->GetBitName(bit, &name);
            SetCellText(row, 1, name);
        }
        SetFocusColumn(1);
    }
    FitHeightToRows();
    m_Built = true;
    return 0;
}

void NvGridParBitABit::ShowBits(const std::string& valueText)
{
    const uint32_t value = ReadBase2(valueText);
    for (int row = 0; row < static_cast<int>(m_RowBits.size()); ++row)
        SetCellCheck(row, 1, (value >> m_RowBits[row]) & 1u ? 1 : 0);
}

uint32_t NvGridParBitABit::CheckedValue() const
{
    uint32_t value = 0;
    for (int row = 0; row < static_cast<int>(m_RowBits.size()); ++row)
        if (const GridCell_st* cell = Cell(row, 1); cell && cell->State == 1)
            value |= 1u << m_RowBits[row];
    return value;
}

void NvGridParBitABit::ComposeValue(std::string* out) const
{
    uint32_t shown = 0;
    for (int bit : m_RowBits)
        shown |= 1u << bit;
    uint32_t stored = 0;
    std::string text;
    if (NvTarvikInfo::GetParameterText(m_Drive, text, m_Mnemonic, m_Set))
        stored = ReadBase2(text);
    *out = ULongToText((stored & ~shown) | CheckedValue(), 2);
}

int NvGridParBitABit::Refresh()
{
    CItemRegulador* item = NvTarvikInfo::FindItem(m_Drive, m_Mnemonic);
    if (dynamic_cast<CParametro*>(item)) {
        std::string text;
        NvTarvikInfo::GetParameterText(m_Drive, text, m_Mnemonic, m_Set);
        ShowBits(text);
        PostToParent(VN_GRIDPARBITABIT_CHANGED, 0, 0);
        return 1;
    }
    if (auto* variable = dynamic_cast<CVariable*>(item)) {
        std::string shown = "-";
        std::string raw;
        if (NvTarvikInfo::GetConnectionStatus() != 0 && NvTarvikInfo::ReadVar(m_Drive, m_Mnemonic, raw, true) == 0)
            shown = variable->GetValueText(raw, true);
        ShowBits(shown);
        return 1;
    }
    return 0;
}

void NvGridParBitABit::OnCheckChanged(int, int)
{
    std::string value;
    ComposeValue(&value);
    NvTarvikInfo::SetParameter(m_Drive, value, m_Mnemonic, m_Set);
    // The boxes show what is stored: the new value, or the old one after a
    // refused write.
    std::string stored;
    if (NvTarvikInfo::GetParameterText(m_Drive, stored, m_Mnemonic, m_Set))
        ShowBits(stored);
}

void NvGridParBitABit::keyPressEvent(QKeyEvent* event)
{
    const int row = GetFocusedRow();
    const GridCell_st* cell = Cell(row, FocusColumn());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !cell || cell->Type != GCT_CHECK || !cell->Enabled || cell->State < 0) {
        NvGridCtrl::keyPressEvent(event);
        return;
    }
    // Enter writes the toggled box as a mouse toggle does.
    const int column = FocusColumn();
    NvGridCtrl::keyPressEvent(event);
    OnCheckChanged(row, column);
    SendToParent(WM_NVGRIDCTRL_CHECKBOX_CLICKED, static_cast<win::WPARAM>(row), column);
}

std::string NvGridParBitABit::ToolTipText(int row, int)
{
    const CBParameter* parameter = BitParameter(m_Drive, m_Mnemonic);
    if (!parameter || row < 0 || row >= static_cast<int>(m_RowBits.size()))
        return {};
    std::string name;
    parameter->GetBitName(m_RowBits[row], &name);
    return name;
}
