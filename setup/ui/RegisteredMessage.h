#pragma once
// A window message known by its name: registered with the platform host the
// first time it is used (win::RegisterWindowMessage), so every window that
// names it, in any folder, gets the same number.
//
//     inline constexpr RegisteredMessage VN_SOME_CHANGED{"VN_SOME_CHANGED"};
//     if (msg == VN_SOME_CHANGED) ...
#include "platform/win/window.h"

#include <cstdint>

class RegisteredMessage {
public:
    constexpr explicit RegisteredMessage(const char* name) : m_Name(name) {}
    operator uint32_t() const { return win::RegisterWindowMessage(m_Name); }
    const char* Name() const { return m_Name; }

private:
    const char* m_Name;
};
