#pragma once
// What NvBitABitDlg needs of the bit grid of the parameter editing windows:
// bind it to one bit-field parameter of a drive in a set, read the value
// again, and the notice it posts to its parent after every refresh. The
// parameter windows install the real grid (SetBitGridFactory); until then a
// stand-in shows the bits read-only.
#include "platform/win/window.h"
#include "setup/ui/RegisteredMessage.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

// Posted (0, 0) to the grid's parent window after every Refresh.
inline constexpr RegisteredMessage VN_GRIDPARBITABIT_CHANGED{"VN_GRIDPARBITABIT_CHANGED"};

class BitGrid {
public:
    virtual ~BitGrid() = default;
    // The grid's widget (control 1390), owned by its parent.
    virtual QWidget* Widget() = 0;
    // Binds the grid to one bit-field item of the drive in a set, with the
    // bits of mask that the parameter has; -1 when the item cannot be bound.
    virtual int Bind(int drive, const std::string& parameter, int set, uint32_t mask) = 0;
    // Reads the bound item's value again, shows its bits and posts
    // VN_GRIDPARBITABIT_CHANGED (0, 0) to the parent window.
    virtual void Refresh() = 0;
};

// parentWindow: the window the grid posts its notice to.
using BitGridFactory = std::function<std::unique_ptr<BitGrid>(QWidget* parent, win::WindowId parentWindow)>;
// Null puts the stand-in back.
void SetBitGridFactory(BitGridFactory factory);
std::unique_ptr<BitGrid> MakeBitGrid(QWidget* parent, win::WindowId parentWindow);
