#include "setup/monitor/OpStatusRules.h"

#include "setup/model/Helpers.h"

std::vector<LedState> OpStatusLedStates(uint16_t status)
{
    std::vector<LedState> states;
    for (int bit = 0; bit < 8; ++bit) {
        if (kOpStatusLeds[static_cast<size_t>(bit)] != 0)
            states.push_back({kOpStatusLeds[static_cast<size_t>(bit)], (status & (1u << bit)) != 0});
    }
    return states;
}

std::vector<LedState> OpStatusPoller::Tick(const ToolDriveIo& io)
{
    if (m_Busy || !m_Polling)
        return {};
    m_Busy = true;
    std::string answer;
    std::vector<LedState> states;
    if (io.read(kOpStatusVariable, answer, true) != 0) {
        m_Polling = false;
    } else {
        m_Last = TextToUShort(answer, 10);
        states = OpStatusLedStates(m_Last);
    }
    m_Busy = false;
    return states;
}
