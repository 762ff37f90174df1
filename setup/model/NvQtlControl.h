#pragma once
// What every control bound to one descriptor item offers: its tool tip. Buttons
// and the parameter grid take it as a second base.
#include <cstddef>
#include <string>

class NvQtlControl {
public:
    // Longest tip a control shows.
    static constexpr size_t kMaxToolTipLength = 80;

    NvQtlControl() = default;
    virtual ~NvQtlControl() = default;

    // The tip to show, at most kMaxToolTipLength characters; empty: no tip.
    virtual std::string GetToolTipText() { return {}; }

protected:
    // The tip an implementation composed last.
    std::string m_TipText;
};
