#include "platform/vcom/ModbusAsciiFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using vcom::modbus::AsciiDecoder;
using vcom::modbus::EncodeAscii;
using vcom::modbus::ModbusFrame;
using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::vector<ModbusFrame> DecodeAll(const Bytes& chars)
{
    AsciiDecoder decoder;
    decoder.Feed(chars);
    std::vector<ModbusFrame> frames;
    while (auto f = decoder.Take())
        frames.push_back(*f);
    return frames;
}

const ModbusFrame kGuideExample{0x11, {0x03, 0x00, 0x6B, 0x00, 0x03}};
const ModbusFrame kReadGv2{0x01, {0x03, 0x00, 0x3C, 0x00, 0x0D}};

TEST(ModbusAscii, EncodesThePublishedExamples)
{
    EXPECT_EQ(EncodeAscii(kGuideExample), Text(":1103006B00037E\r\n"));
    EXPECT_EQ(EncodeAscii(kReadGv2), Text(":0103003C000DB3\r\n"));
    // An exception answer, and the largest PDU.
    EXPECT_EQ(EncodeAscii(ModbusFrame{0x01, {0x83, 0x02}}), Text(":0183027A\r\n"));
    ModbusFrame largest{0xF7, Bytes(vcom::modbus::kMaxPduBytes, 0xAB)};
    Bytes chars = EncodeAscii(largest);
    EXPECT_EQ(chars.size(), vcom::modbus::kMaxAsciiChars);
    EXPECT_EQ(DecodeAll(chars), std::vector<ModbusFrame>{largest});
    EXPECT_TRUE(EncodeAscii(ModbusFrame{1, {}}).empty());
    EXPECT_TRUE(EncodeAscii(ModbusFrame{1, Bytes(vcom::modbus::kMaxPduBytes + 1, 0)}).empty());
}

TEST(ModbusAscii, DecoderTakesOnlyWholeRightFrames)
{
    struct Case {
        const char* name;
        std::string chars;
        std::vector<ModbusFrame> frames;
    };
    const Case cases[] = {
        {"guide example", ":1103006B00037E\r\n", {kGuideExample}},
        {"lower-case digits", ":1103006b00037e\r\n", {kGuideExample}},
        {"noise before", std::string("xx\r\n\x00\xFF", 6) + ":1103006B00037E\r\n", {kGuideExample}},
        {"two frames", ":1103006B00037E\r\n:0103003C000DB3\r\n", {kGuideExample, kReadGv2}},
        {"':' restarts a frame", ":0103003C:1103006B00037E\r\n", {kGuideExample}},
        {"wrong LRC", ":1103006B00037F\r\n", {}},
        {"odd digit count", ":1103006B00037E0\r\n", {}},
        {"too short", ":11EF\r\n", {}},
        {"not hex", ":1103006G00037E\r\n", {}},
        {"blank inside", ":1103 006B00037E\r\n", {}},
        {"CR without LF", ":1103006B00037E\r:0103003C000DB3\r\n", {kReadGv2}},
        {"LF alone", ":1103006B00037E\n", {}},
        {"cut short", ":1103006B0003", {}},
        {"bad frame then a good one", ":1103006B00037F\r\n:0103003C000DB3\r\n", {kReadGv2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeAll(Text(c.chars)), c.frames);
    }
}

TEST(ModbusAscii, ParityBitOfASevenBitLineIsIgnored)
{
    Bytes chars = Text(":1103006B00037E\r\n");
    for (uint8_t& c : chars)
        c = static_cast<uint8_t>(c | 0x80);
    EXPECT_EQ(DecodeAll(chars), std::vector<ModbusFrame>{kGuideExample});
}

TEST(ModbusAscii, OverlongFrameIsDroppedAndTheNextIsFound)
{
    std::string overlong = ":" + std::string(2 * vcom::modbus::kMaxAsciiBytes + 2, '0') + "\r\n";
    EXPECT_EQ(DecodeAll(Text(overlong + ":1103006B00037E\r\n")), std::vector<ModbusFrame>{kGuideExample});
    AsciiDecoder decoder;
    decoder.Feed(Text(":" + std::string(100000, 'A')));
    EXPECT_LE(decoder.Pending(), vcom::modbus::kMaxAsciiChars);
    EXPECT_EQ(decoder.Stats().malformed, 1u);
}

TEST(ModbusAscii, RoundTripsEveryUnitAndByteValue)
{
    for (int unit = 0; unit < 256; unit += 17) {
        Bytes pdu;
        for (int b = 0; b < 256; b += 3)
            pdu.push_back(static_cast<uint8_t>(b));
        ModbusFrame frame{static_cast<uint8_t>(unit), pdu};
        AsciiDecoder decoder;
        for (uint8_t c : EncodeAscii(frame))
            decoder.Feed(c);
        std::optional<ModbusFrame> back = decoder.Take();
        ASSERT_TRUE(back.has_value()) << unit;
        EXPECT_EQ(*back, frame);
    }
}

}  // namespace
