#include "platform/vcom/Checksums.h"
#include "platform/vcom/LineTiming.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(Checksums, Crc16MatchesPublishedVectors)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint16_t crc;
    };
    const Case cases[] = {
        {"check string", Bytes("123456789"), 0x4B37},
        {"nothing", {}, 0xFFFF},
        {"Modbus read of 10 registers", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},
        {"Modbus read at 0x3C", {0x01, 0x03, 0x00, 0x3C, 0x00, 0x0D}, 0x0344},
        {"one zero byte", {0x00}, 0x40BF},
        {"one 0xFF byte", {0xFF}, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vcom::Crc16(c.bytes), c.crc);
    }
}

TEST(Checksums, Crc16ContinuesOverPieces)
{
    std::vector<uint8_t> all = Bytes("123456789");
    for (size_t cut = 0; cut <= all.size(); ++cut) {
        std::span<const uint8_t> bytes(all);
        uint16_t first = vcom::Crc16(bytes.first(cut));
        EXPECT_EQ(vcom::Crc16(bytes.subspan(cut), first), 0x4B37) << cut;
    }
}

TEST(Checksums, LrcMakesTheSumZero)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t lrc;
    };
    const Case cases[] = {
        {"Modbus guide example", {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x7E},
        {"register 61 read", {0x01, 0x03, 0x00, 0x3C, 0x00, 0x0D}, 0xB3},
        {"nothing", {}, 0x00},
        {"sum wraps", {0xFF, 0xFF, 0x02}, 0x00},
        {"one byte", {0x01}, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vcom::Lrc8(c.bytes), c.lrc);
        uint8_t sum = c.lrc;
        for (uint8_t b : c.bytes)
            sum = static_cast<uint8_t>(sum + b);
        EXPECT_EQ(sum, 0);
    }
}

TEST(LineTiming, TimesScaleWithTheBaudRate)
{
    struct Case {
        uint32_t baud;
        size_t requestBytes;
        uint32_t firstByteMs, completeMs, gapMs, modbusGapUs;
    };
    // A read of GV2 (12 bytes) allowing the longest answer (1033 bytes).
    const Case cases[] = {
        {9600, 12, 114, 1298, 5, 4011},
        {19200, 12, 107, 699, 3, 2006},
        {38400, 12, 104, 400, 2, 1750},
        {115200, 12, 102, 201, 2, 1750},
        {300, 12, 540, 38417, 129, 128334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        vcom::AnswerTimeouts t = vcom::AnswerTimeoutsFor(c.requestBytes, 1033, c.baud);
        EXPECT_EQ(t.firstByteMs, c.firstByteMs);
        EXPECT_EQ(t.completeMs, c.completeMs);
        EXPECT_EQ(vcom::InterFrameGapMs(c.baud), c.gapMs);
        EXPECT_EQ(vcom::ModbusGapUs(c.baud), c.modbusGapUs);
    }
    EXPECT_EQ(vcom::LineTimeUs(16, 115200), 1528u);
    EXPECT_EQ(vcom::WriteTimeoutMs(960, 9600), 2 * 1100u + 1000u);
    // A drive keeps its last answer for the master's three attempts.
    EXPECT_EQ(vcom::RepeatWindowMs(1033, 9600), 7419u);
    EXPECT_EQ(vcom::RepeatWindowMs(1033, 115200), 900u);
    // A rate of 0 must not divide by zero; it is the slowest line.
    EXPECT_GT(vcom::LineTimeMs(1, 0), vcom::LineTimeMs(1, 300));
}

}  // namespace
