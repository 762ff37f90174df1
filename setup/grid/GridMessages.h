#pragma once
// The registered window messages of the grid family (RegisteredMessage.h):
// a window that registers the same name itself gets the same number.
// VN_GRIDPARBITABIT_CHANGED is the bit grid's of the shell (BitGrid.h).
#include "platform/win/window.h"
#include "setup/ui/BitGrid.h"
#include "setup/ui/RegisteredMessage.h"

#include <cstdint>

// Sent to the grid's parent: (row, column) after the mouse toggled a check cell.
inline constexpr RegisteredMessage WM_NVGRIDCTRL_CHECKBOX_CLICKED{"WM_NVGRIDCTRL_CHECKBOX_CLICKED"};
// (row, column) after the mouse toggled one box of a bit-array cell.
inline constexpr RegisteredMessage WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED{"WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED"};
// (row, column) after an icon-button cell was clicked.
inline constexpr RegisteredMessage WM_NVGRIDCTRL_BUTTON_CLICKED{"WM_NVGRIDCTRL_BUTTON_CLICKED"};
// ((row << 16) | column, grid window) after an in-place editor of the base
// grid ended with a text.
inline constexpr RegisteredMessage WM_NVGRIDCTRL_EDIT_CHANGED{"WM_NVGRIDCTRL_EDIT_CHANGED"};

// The item-bound grids: posted to the parent after a refresh, sent to the
// parent (else the owner) after a user edit, with the arguments each grid
// states.
inline constexpr RegisteredMessage VN_GRIDPAR_CHANGED{"VN_GRIDPAR_CHANGED"};
inline constexpr RegisteredMessage VN_GRIDOFITEMS_CHANGED{"VN_GRIDOFITEMS_CHANGED"};
inline constexpr RegisteredMessage VN_GRIDPARSETASET_CHANGED{"VN_GRIDPARSETASET_CHANGED"};
inline constexpr RegisteredMessage VN_GRIDMOTOR_CHANGED{"VN_GRIDMOTOR_CHANGED"};

// wParam of a cell notice: (row << 16) | (column & 0xFFFF).
inline win::WPARAM GridCellParam(int row, int column)
{
    return static_cast<win::WPARAM>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFFu));
}
