#pragma once
// The one-row grid bound to one descriptor item of one drive: a parameter in
// a parameter set, or a variable. The name in a label cell, the value in a
// cell edited in place or, for listed values, chosen from a drop-down. An
// edit is written at once through the core; the parent is told by
// VN_GRIDPAR_CHANGED. Items are looked up by mnemonic at every use, never
// kept.
#include "setup/model/NvQtlControl.h"
#include "setup/grid/NvGridCtrl.h"

#include <memory>
#include <string>
#include <vector>

class CItemRegulador;
class CParametro;
class QMenu;

// Style bits.
inline constexpr int kGridParTwoColumns = 0x01;  // name in column 0, value in column 1
inline constexpr int kGridParShowValue = 0x10;
inline constexpr int kGridParShowText = 0x20;    // the listed value's text
inline constexpr int kGridParDefaultStyle = 0x31;

// Menu 216 of the language library: its command 32996 opens the set dialog.
inline constexpr int kGridParMenuId = 216;
inline constexpr int kGridParSetsCommand = 32996;

// The tip of a drive item: mnemonic, "-", its name, then its range text for
// the drive's axis kind (PP76); empty for a missing item, and for a variable
// when parametersOnly is set.
std::string ItemToolTipText(int drive, const std::string& mnemonic, bool parametersOnly);

class NvGridPar : public NvGridCtrl, public NvQtlControl {
    Q_OBJECT
public:
    explicit NvGridPar(QWidget* parent = nullptr);

    void SetStyle(int flags) { m_Style = flags; }
    int Style() const { return m_Style; }
    // Stores the binding; the first call builds the columns and the row; the
    // height is fitted. The value is shown by Refresh. 0.
    virtual int Bind(int drive, const std::string& name, int set);
    // Shows the value: a parameter from the descriptor copy, then
    // VN_GRIDPAR_CHANGED (0, 0) posted; a variable read from the drive while
    // connected, "-" otherwise (nothing posted). 0 when the name is no
    // parameter or variable of the drive.
    int Refresh();
    // For a parameter with sets: binds that set and refreshes. The set bound
    // before, always.
    int SetParameterSet(int set);
    // The bound parameter's scaled value text; out unchanged otherwise. 0.
    int GetValueText(std::string* out) const;
    // Applies a value (option: the chosen index of a drop-down) and shows
    // what is stored afterwards.
    void SetValue(const std::string& text, int option);
    // Mnemonic, "-", name, the range text for the drive's axis kind (PP76).
    std::string GetToolTipText() override;

    int Drive() const { return m_Drive; }
    const std::string& Name() const { return m_Name; }
    int Set() const { return m_Set; }
    int ValueColumn() const { return (m_Style & kGridParTwoColumns) ? 1 : 0; }
    const std::vector<std::string>& Options() const { return m_Options; }

    // Menu 216 for the bound item, or null for an item without sets.
    std::unique_ptr<QMenu> CreateContextMenu();

protected:
    void OnEndLabelEdit(const NvEndLabelEdit& notice) override;
    std::string ToolTipText(int row, int column) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The value cell's text: value and description per the style.
    std::string Composed(const std::string& value, const std::string& description) const;
    // The enumerated parameter's listed values and texts.
    void ListedValues(const CParametro& parameter, std::vector<std::string>* values,
                      std::vector<std::string>* texts) const;
    // The stored value shown: a combo cell over the options for listed values.
    void ShowParameter(const CParametro& parameter, const std::string& value);

    // NvGridParBin keeps the plain grid's focus, enable and menu handling.
    bool m_GridHandlersOnly = false;
    bool m_Built = false;
    int m_Style = kGridParDefaultStyle;
    std::vector<std::string> m_Options;
    std::string m_Name;
    int m_Drive = -1;
    int m_Set = 0;
};

// The bit-field variant: the value cell opens the bit-by-bit dialog.
class NvGridParBin : public NvGridPar {
    Q_OBJECT
public:
    explicit NvGridParBin(QWidget* parent = nullptr);
    int Bind(int drive, const std::string& name, int set) override;
    void OnCustomCell(int row, int column) override;

protected:
    void changeEvent(QEvent* event) override;
};
