#pragma once
// The baud rate a client set on the slave side of a pseudo-terminal, read
// through its master: the kernel keeps one set of line settings for the
// pair, so the simulator learns the rate the program chose and stays silent
// at the rates its drive does not answer at. (Data bits and parity cannot be
// learnt: a pseudo-terminal always reports 8 bits without parity.)
#include <cstdint>
#include <optional>

namespace drivesim {

// The output rate of the pair; empty when the descriptor is no terminal.
std::optional<uint32_t> SlaveLineSpeed(int masterFd);

}  // namespace drivesim
