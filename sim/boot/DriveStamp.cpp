#include "sim/boot/DriveStamp.h"

namespace bootsim {

namespace {

constexpr uint8_t kCrcConstant = 0xCD;
constexpr uint8_t kCrcStart = 0xCD;

uint8_t CrcStep(uint8_t data, uint8_t crc)
{
    for (int bit = 0; bit < 8; ++bit) {
        bool t = ((data ^ crc) & 1) != 0;
        if (t)
            crc ^= kCrcConstant;
        crc = static_cast<uint8_t>(crc >> 1);
        if (t)
            crc |= 0x80;
        data = static_cast<uint8_t>(data >> 1);
    }
    return crc;
}

}  // namespace

uint8_t StampCrc(const Stamp& stamp)
{
    Stamp bytes = stamp;
    bytes[2] = stamp[7];
    uint8_t crc = kCrcStart;
    for (size_t i = 0; i < 7; ++i)
        crc = CrcStep(bytes[i], crc);
    return crc;
}

bool IsValidStamp(const Stamp& stamp)
{
    return StampCrc(stamp) == stamp[2];
}

Stamp StampInFlash(const std::vector<uint8_t>& flash)
{
    Stamp stamp;
    for (uint32_t i = 0; i < kStampBytes; ++i)
        stamp[i] = kStampAddress + i < flash.size() ? flash[kStampAddress + i] : 0xFF;
    return stamp;
}

Stamp MakeStamp(uint16_t random, const std::tm& local)
{
    uint32_t time = static_cast<uint32_t>(local.tm_min & 0x3F) | static_cast<uint32_t>(local.tm_hour & 0x1F) << 6 |
                    static_cast<uint32_t>(local.tm_mday & 0x1F) << 11;
    uint32_t date = static_cast<uint32_t>((local.tm_year + 1900) & 0xFFF) |
                    static_cast<uint32_t>((local.tm_mon + 1) & 0x0F) << 12;
    Stamp stamp{static_cast<uint8_t>(random),     static_cast<uint8_t>(random >> 8),
                0,                                static_cast<uint8_t>(time),
                static_cast<uint8_t>(time >> 8),  static_cast<uint8_t>(date),
                static_cast<uint8_t>(date >> 8),  static_cast<uint8_t>(local.tm_sec)};
    stamp[2] = StampCrc(stamp);
    return stamp;
}

StampTime DecodeStampTime(const Stamp& stamp)
{
    uint32_t time = stamp[3] | stamp[4] << 8;
    uint32_t date = stamp[5] | stamp[6] << 8;
    StampTime t;
    t.minute = static_cast<int>(time & 0x3F);
    t.hour = static_cast<int>(time >> 6 & 0x1F);
    t.day = static_cast<int>(time >> 11);
    t.year = static_cast<int>(date & 0xFFF);
    t.month = static_cast<int>(date >> 12);
    t.second = stamp[7];
    return t;
}

}  // namespace bootsim
