#pragma once
// A bit-field parameter bit by bit: one row per named bit (b0 at the top),
// a check box with the bit's name. A box toggled by the mouse or by Enter
// writes the whole value at once; bits the grid does not show keep their
// stored value. Only bit-field parameters bind (others: -1, no rows).
#include "setup/grid/BitGridRunner.h"
#include "setup/grid/NvGridCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

class NvGridParBitABit : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridParBitABit(QWidget* parent = nullptr);

    // Mask 511 as the bit-by-bit dialog passes it.
    static constexpr uint32_t kDialogMask = 511;

    // Stores the binding; *mask (when given) becomes the parameter's mask.
    // -1 when the mnemonic is no bit-field parameter of the drive. The
    // first bind builds the rows; the height is fitted. 0.
    int Bind(int drive, const std::string& mnemonic, int set, uint32_t* mask = nullptr);
    // Shows the stored value and posts VN_GRIDPARBITABIT_CHANGED (0, 0); a
    // variable is read while connected ("-" otherwise), nothing posted. 0
    // when the mnemonic is no parameter or variable.
    int Refresh();
    // Checks the boxes from a base-2 text; a text that is no base-2 number
    // checks nothing.
    void ShowBits(const std::string& valueText);
    // The value of the checked rows in base 2, with the bits the grid does
    // not show taken from the stored value.
    void ComposeValue(std::string* out) const;
    // 1 and the mask of the named bits (up to the item's width, bit 31
    // included); 0 when the mnemonic is no bit-field parameter.
    int GetBitMask(uint32_t* out) const;
    void OnCheckChanged(int row, int column) override;

    // The bit each row shows.
    const std::vector<int>& RowBits() const { return m_RowBits; }
    const std::string& Mnemonic() const { return m_Mnemonic; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    std::string ToolTipText(int row, int column) override;

private:
    uint32_t CheckedValue() const;

    bool m_Built = false;
    std::string m_Mnemonic;
    int m_Drive = -1;
    int m_Set = 0;
    uint32_t m_Mask = 0;
    std::vector<int> m_RowBits;
};
