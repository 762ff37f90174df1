#pragma once
// The registered window messages of the grid family. Each is registered by
// its name with the platform host the first time it is used, so a window
// that registers the same name itself gets the same number.
#include "platform/win/window.h"

#include <cstdint>

class RegisteredGridMessage {
public:
    constexpr explicit RegisteredGridMessage(const char* name) : m_Name(name) {}
    operator uint32_t() const { return win::RegisterWindowMessage(m_Name); }
    const char* Name() const { return m_Name; }

private:
    const char* m_Name;
};

// Sent to the grid's parent: (row, column) after the mouse toggled a check cell.
inline constexpr RegisteredGridMessage WM_NVGRIDCTRL_CHECKBOX_CLICKED{"WM_NVGRIDCTRL_CHECKBOX_CLICKED"};
// (row, column) after the mouse toggled one box of a bit-array cell.
inline constexpr RegisteredGridMessage WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED{"WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED"};
// (row, column) after an icon-button cell was clicked.
inline constexpr RegisteredGridMessage WM_NVGRIDCTRL_BUTTON_CLICKED{"WM_NVGRIDCTRL_BUTTON_CLICKED"};
// ((row << 16) | column, grid window) after an in-place editor of the base
// grid ended with a text.
inline constexpr RegisteredGridMessage WM_NVGRIDCTRL_EDIT_CHANGED{"WM_NVGRIDCTRL_EDIT_CHANGED"};

// The item-bound grids: posted to the parent after a refresh, sent to the
// parent (else the owner) after a user edit, with the arguments each grid
// states.
inline constexpr RegisteredGridMessage VN_GRIDPAR_CHANGED{"VN_GRIDPAR_CHANGED"};
inline constexpr RegisteredGridMessage VN_GRIDOFITEMS_CHANGED{"VN_GRIDOFITEMS_CHANGED"};
inline constexpr RegisteredGridMessage VN_GRIDPARBITABIT_CHANGED{"VN_GRIDPARBITABIT_CHANGED"};
inline constexpr RegisteredGridMessage VN_GRIDPARSETASET_CHANGED{"VN_GRIDPARSETASET_CHANGED"};
inline constexpr RegisteredGridMessage VN_GRIDMOTOR_CHANGED{"VN_GRIDMOTOR_CHANGED"};

// wParam of a cell notice: (row << 16) | (column & 0xFFFF).
inline win::WPARAM GridCellParam(int row, int column)
{
    return static_cast<win::WPARAM>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFFu));
}
