#include "platform/vcom/NativeFrame.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using vcom::native::EncodeFrame;
using vcom::native::Frame;
using vcom::native::FrameDecoder;
using vcom::native::FrameKind;
using Bytes = std::vector<uint8_t>;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Frame Request(uint8_t node, uint8_t function, uint8_t sequence, Bytes payload)
{
    return Frame{FrameKind::Request, node, function, sequence, 0, std::move(payload)};
}

Frame Answer(uint8_t node, uint8_t function, uint8_t sequence, uint8_t status, Bytes payload)
{
    return Frame{FrameKind::Answer, node, function, sequence, status, std::move(payload)};
}

std::vector<Frame> DecodeAll(FrameKind kind, const Bytes& bytes, bool byteByByte = false)
{
    FrameDecoder decoder(kind);
    if (byteByByte) {
        for (uint8_t b : bytes)
            decoder.Feed(b);
    } else {
        decoder.Feed(bytes);
    }
    std::vector<Frame> frames;
    while (auto f = decoder.Take())
        frames.push_back(*f);
    return frames;
}

// The documented examples, byte for byte.
TEST(NativeFrame, EncodesTheProtocolExamples)
{
    struct Case {
        const char* name;
        Frame frame;
        Bytes bytes;
    };
    const Case cases[] = {
        {"read GV2", Request(0, 0x01, 0x01, Text("GV2")),
         {0xA5, 0x00, 0x01, 0x01, 0x00, 0x00, 0x03, 0x47, 0x56, 0x32, 0xB9, 0xBD}},
        {"answer of GV2", Answer(0, 0x01, 0x01, 0, Text("V06.02 AXIS")),
         Concat({{0x5A, 0x00, 0x01, 0x01, 0x00, 0x00, 0x0B}, Text("V06.02 AXIS"), {0x12, 0xB3}})},
        {"write PP159.3", Request(3, 0x02, 0x2A, Concat({Text("PP159.3"), {0x00}, Text("1500")})),
         Concat({{0xA5, 0x03, 0x02, 0x2A, 0x00, 0x00, 0x0C}, Text("PP159.3"), {0x00}, Text("1500"), {0x6C, 0x95}})},
        {"write done", Answer(3, 0x02, 0x2A, 0, {}), {0x5A, 0x03, 0x02, 0x2A, 0x00, 0x00, 0x00, 0x90, 0xEE}},
        {"name refused", Answer(3, 0x01, 0x2B, 1, {}), {0x5A, 0x03, 0x01, 0x2B, 0x01, 0x00, 0x00, 0x84, 0xD2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeFrame(c.frame), c.bytes);
        std::vector<Frame> back = DecodeAll(c.frame.kind, c.bytes);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], c.frame);
    }
}

TEST(NativeFrame, RefusesWhatNoReceiverWouldTake)
{
    EXPECT_TRUE(EncodeFrame(Request(1, 1, 1, Bytes(vcom::native::kMaxPayload + 1, 'x'))).empty());
    Frame withStatus = Request(1, 1, 1, {});
    withStatus.status = 2;
    EXPECT_TRUE(EncodeFrame(withStatus).empty());
    // The largest payload is fine, in both directions.
    Frame big = Answer(7, 0x12, 9, 0, Bytes(vcom::native::kMaxPayload, 0xA5));
    Bytes bytes = EncodeFrame(big);
    EXPECT_EQ(bytes.size(), vcom::native::kMaxFrameBytes);
    std::vector<Frame> back = DecodeAll(FrameKind::Answer, bytes, true);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], big);
}

TEST(NativeFrame, DecoderFindsFramesAmongNoise)
{
    Frame a = Answer(1, 0x01, 5, 0, Text("12"));
    Frame b = Answer(2, 0x01, 6, 0, Text("-7"));
    Bytes fa = EncodeFrame(a);
    Bytes fb = EncodeFrame(b);
    Bytes badCrc = fa;
    badCrc.back() ^= 0x01;
    Bytes truncated(fa.begin(), fa.end() - 3);
    // A stray start byte with a length that cannot be.
    Bytes impossibleLength = {0x5A, 0x01, 0x01, 0x05, 0x00, 0xFF, 0xFF};

    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"garbage before", Concat({{0x00, 0x13, 0xFF, 0x7E}, fa}), {a}},
        {"garbage between", Concat({fa, {0x01, 0x02}, fb}), {a, b}},
        {"two frames back to back", Concat({fa, fb}), {a, b}},
        {"bad CRC then a good frame", Concat({badCrc, fb}), {b}},
        {"truncated then a good frame", Concat({truncated, fb}), {b}},
        {"impossible length then a good frame", Concat({impossibleLength, fb}), {b}},
        {"a request is no answer", Concat({EncodeFrame(Request(1, 1, 5, Text("GV2"))), fb}), {b}},
        {"a good frame inside a bad one", Concat({Bytes{0x5A, 0x01, 0x01, 0x05, 0x00, 0x00, 0x09}, fb, Bytes(2, 0)}), {b}},
        {"only noise", Bytes(300, 0x5A), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeAll(FrameKind::Answer, c.bytes), c.frames);
        EXPECT_EQ(DecodeAll(FrameKind::Answer, c.bytes, true), c.frames);
    }
}

TEST(NativeFrame, RequestDecoderSkipsAnswersAndStatusedRequests)
{
    Frame request = Request(4, 0x02, 1, Concat({Text("GC1"), {0x00}, Text("3")}));
    Bytes echoOfAnswer = EncodeFrame(Answer(4, 0x02, 1, 0, {}));
    Bytes withStatus = EncodeFrame(Request(4, 0x01, 1, {}));
    withStatus[4] = 0x01;  // a status in a request: never sent, so noise
    std::vector<Frame> got = DecodeAll(FrameKind::Request, Concat({echoOfAnswer, withStatus, EncodeFrame(request)}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], request);
}

TEST(NativeFrame, QuietLineReleasesAFrameHiddenBehindAStrayStart)
{
    // A stray start byte whose length field claims 1000 bytes would swallow the
    // real answer until a thousand more bytes came.
    Frame answer = Answer(0, 0x01, 9, 0, Text("5817"));
    Bytes stray = {0x5A, 0x00, 0x01, 0x09, 0x00, 0x03, 0xE8};
    FrameDecoder decoder(FrameKind::Answer);
    decoder.Feed(Concat({stray, EncodeFrame(answer)}));
    EXPECT_FALSE(decoder.HasFrame());
    EXPECT_GT(decoder.Pending(), 0u);
    decoder.LineIdle();
    ASSERT_TRUE(decoder.HasFrame());
    EXPECT_EQ(*decoder.Take(), answer);
    EXPECT_EQ(decoder.Pending(), 0u);
    EXPECT_EQ(decoder.Stats().abandoned, 1u);
}

TEST(NativeFrame, EveryCutOfAFrameIsHeldUntilWholeThenGivenUpWhenQuiet)
{
    Bytes whole = EncodeFrame(Answer(3, 0x11, 2, 0, Text("abcdef")));
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        FrameDecoder decoder(FrameKind::Answer);
        decoder.Feed(std::span<const uint8_t>(whole).first(cut));
        EXPECT_FALSE(decoder.HasFrame());
        decoder.LineIdle();
        EXPECT_FALSE(decoder.HasFrame());
        EXPECT_EQ(decoder.Pending(), 0u);
        // The decoder is clean again for the next answer.
        decoder.Feed(whole);
        EXPECT_TRUE(decoder.HasFrame());
    }
}

TEST(NativeFrame, DecoderStaysBoundedWhenNobodyTakes)
{
    FrameDecoder decoder(FrameKind::Answer);
    Bytes one = EncodeFrame(Answer(1, 1, 1, 0, Text("x")));
    for (int i = 0; i < 50; ++i)
        decoder.Feed(one);
    size_t queued = 0;
    while (decoder.Take())
        ++queued;
    EXPECT_EQ(queued, FrameDecoder::kMaxQueuedFrames);
    EXPECT_EQ(decoder.Stats().overflow, 50 - FrameDecoder::kMaxQueuedFrames);
    // A megabyte of start bytes keeps no more than one frame's worth.
    decoder.Feed(Bytes(1 << 20, 0x5A));
    EXPECT_LT(decoder.Pending(), vcom::native::kMaxFrameBytes);
}

}  // namespace
