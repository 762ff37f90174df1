#pragma once
// The operation-status window (dialog 248): seven LEDs over the bits of DV10,
// read every 800 ms until a read fails.
#include "setup/monitor/MonitorToolDrive.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kOpStatusTimer = 8;
inline constexpr int kOpStatusPeriodMs = 800;
inline constexpr const char* kOpStatusVariable = "DV10";

// The LED of each bit 0-7 of the status; 0: the bit has none.
inline constexpr std::array<int, 8> kOpStatusLeds = {1263, 1260, 1262, 1258, 1259, 1261, 0, 1257};

struct LedState {
    int control;
    bool on;
    bool operator==(const LedState&) const = default;
};

// The LED states of a status value, bit 0 first.
std::vector<LedState> OpStatusLedStates(uint16_t status);

class OpStatusPoller {
public:
    // One timer tick: reads DV10 and gives the LED states; nothing once a
    // read has failed (polling stops for good) or while a tick still runs.
    std::vector<LedState> Tick(const ToolDriveIo& io);
    bool Polling() const { return m_Polling; }
    uint16_t LastStatus() const { return m_Last; }

private:
    bool m_Polling = true;
    bool m_Busy = false;
    uint16_t m_Last = 0;
};
