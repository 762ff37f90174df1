#pragma once
// The programming stamp as the drive's flash holds it, checked and made on
// the drive's side of the tests, apart from the engine's own code: eight
// bytes at 0xBF82 (random number low/high, CRC-8, time word low/high, date
// word low/high, seconds). The CRC runs over the bytes with the seconds in
// place of the CRC, constant and start value 0xCD.
#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace bootsim {

inline constexpr uint32_t kStampAddress = 0xBF82;
inline constexpr uint32_t kStampBytes = 8;

using Stamp = std::array<uint8_t, kStampBytes>;

uint8_t StampCrc(const Stamp& stamp);
bool IsValidStamp(const Stamp& stamp);
// The stamp bytes of a flash image (0xFF where the flash is shorter).
Stamp StampInFlash(const std::vector<uint8_t>& flash);
// A valid stamp of this random number and local time.
Stamp MakeStamp(uint16_t random, const std::tm& local);

struct StampTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
StampTime DecodeStampTime(const Stamp& stamp);

}  // namespace bootsim
