#pragma once
// A two-column grid with one drive parameter per row: the mnemonic (with
// its set) in column 0, the value in column 1. Each row is bound on its own
// to a drive, a mnemonic and a set; a value typed into column 1 is written
// at once. With kGridOfItemsEditableNames the user may type a mnemonic into
// column 0 to bind the row to another parameter of the current drive.
#include "setup/grid/NvGridCtrl.h"

#include <map>
#include <string>

// Style bit: the name column is edited in place (no label cells).
inline constexpr int kGridOfItemsEditableNames = 0x01;

struct ItemConnection_st {
    int drive = 0;
    std::string name;
    int set = 0;
    int extra = 0;  // the caller's; kept with the binding
};

class NvGridOfItems : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridOfItems(QWidget* parent = nullptr);

    void SetStyle(int flags) { m_Style = flags; }
    void SetAutoHeight(int flag) { m_AutoHeight = flag; }
    // Makes the columns the first time; appends empty rows up to count.
    int SetRowCount(int count);
    // Binds a row (a row number equal to the row count appends one) and
    // labels it. 0, or -1 for a row past the end.
    int SetItem(int row, int drive, const std::string& mnemonic, int set, int extra);
    int AddItem(int drive, const std::string& mnemonic, int set, int extra);
    // 0, or -1 when the row has no binding; the row and its texts stay.
    int RemoveItem(int row);
    // One row or -1 for all: each bound row shows its value from the
    // descriptor copy and VN_GRIDOFITEMS_CHANGED ((row << 16) | 1, grid) is
    // posted; unbound rows are emptied. A bound row whose item is missing or
    // is no parameter shows empty; the result is then 0 (all rows are still
    // done), else 1.
    int Refresh(int row);

    const ItemConnection_st* Binding(int row) const;
    // The last value typed into column 1 (the grid window's text).
    const std::string& LastEnteredText() const { return m_WindowText; }

protected:
    void OnEndLabelEdit(const NvEndLabelEdit& notice) override;
    std::string ToolTipText(int row, int column) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeColumns();
    int RefreshRow(int row);

    std::map<int, ItemConnection_st> m_Bindings;
    int m_Style = 0;
    int m_AutoHeight = 0;
    bool m_Built = false;
    std::string m_WindowText;
};
