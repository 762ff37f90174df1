#pragma once
// The simulated controller memory behind the memory view (%V28, %V1/%V5,
// %V3/%V7) and the memory domains (QV17, JV5, ...). Bytes never written read
// as a fixed pattern of their address, so a read shows something other than
// zeros and a test can predict it. Only written bytes take room, and their
// number is bounded.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace drivesim {

class ControllerMemory {
public:
    // Written bytes the memory keeps at most; later writes are refused.
    static constexpr size_t kMaxWrittenBytes = 1u << 20;

    // The byte an address holds before anything is written there.
    static uint8_t PatternByte(uint32_t address);

    uint8_t Read(uint32_t address) const;
    std::vector<uint8_t> Read(uint32_t address, size_t count) const;
    // Little-endian values, as the memory view composes them. Addresses wrap
    // at 32 bits.
    uint32_t ReadLittle(uint32_t address, int bytes) const;
    // False, and nothing written, when the memory is full.
    bool WriteLittle(uint32_t address, uint32_t value, int bytes);
    bool Write(uint32_t address, const std::vector<uint8_t>& bytes);

    void Clear() { bytes_.clear(); }

private:
    bool HasRoomFor(uint32_t address, size_t count) const;

    std::unordered_map<uint32_t, uint8_t> bytes_;
};

}  // namespace drivesim
