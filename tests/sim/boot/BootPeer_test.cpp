// The simulated boot program byte by byte, without a port: what it answers
// to each exchange, what it keeps, and what each named fault does.
#include "sim/boot/BootPeer.h"
#include "sim/boot/IntelHexText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bootsim {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plays the PC: sends bytes and gathers everything the drive sends back.
struct Pc {
    explicit Pc(BootPeerConfig config = {}) : peer(config) {}

    Bytes Send(const Bytes& bytes)
    {
        last.clear();
        Bytes out;
        for (uint8_t b : bytes) {
            std::vector<Reply> replies;
            peer.Receive(b, replies);
            for (const Reply& r : replies) {
                out.insert(out.end(), r.bytes.begin(), r.bytes.end());
                last.push_back(r);
            }
        }
        return out;
    }

    // Capture, loaders, RAM test, synchronisation and identification.
    Bytes BringUp(uint8_t option = 0)
    {
        Send({0x00});
        Send(Bytes(peer.Config().loader1Bytes, 0x42));
        Send({'B'});
        Send(Bytes(peer.Config().loader2Bytes, 0x41));
        Send({'A'});
        Send({0xAA});
        return Send({option});
    }

    // Up to the command mode (one Boot_4.hex record on the way).
    void ToCommands()
    {
        BringUp();
        Send(Record(0, 0x0000, {0x01, 0x02}));
    }

    static Bytes Record(uint8_t type, uint16_t address, const Bytes& data)
    {
        Bytes r{':', static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                static_cast<uint8_t>(address), type};
        r.insert(r.end(), data.begin(), data.end());
        uint8_t sum = 0;
        for (size_t i = 1; i < r.size(); ++i)
            sum += r[i];
        r.push_back(static_cast<uint8_t>(-sum));
        return r;
    }

    BootPeer peer;
    std::vector<Reply> last;
};

const Bytes kEndOfSegment{0x3A, 0x00, 0x00, 0x00, 0x01, 0xAD};

TEST(BootPeerBringUp, CaptureLoadersSyncAndIdentification)
{
    BootPeerConfig config;
    config.captureCode = 0x77;
    config.loader1Bytes = 5;
    config.loader2Bytes = 3;
    config.deviceCodeLow = 0x21;
    config.deviceCodeHigh = 0x22;
    config.manufacturerLow = 0x31;
    config.manufacturerHigh = 0x32;
    config.loaderVersion = 5;
    config.firmwareVersion = 0x0503;
    config.driveType = 2;
    Pc pc(config);

    EXPECT_THAT(pc.Send({0x55, 0x00}), ElementsAre(0x77)) << "noise before the capture byte is ignored";
    // The loader bytes may hold 'B' and 'A': they are counted, not read.
    EXPECT_THAT(pc.Send({'B', 'A', 0xAA, 1, 2}), IsEmpty());
    EXPECT_THAT(pc.Send({'B'}), ElementsAre(1));
    EXPECT_THAT(pc.Send({'A', 'B', 0x00}), IsEmpty());
    EXPECT_THAT(pc.Send({'A'}), ElementsAre('3'));
    EXPECT_THAT(pc.Send({'A'}), ElementsAre('3')) << "a repeated 'A' is answered again";
    EXPECT_THAT(pc.Send({0xAA}), ElementsAre(0x55));
    Bytes id = pc.Send({0x03});
    ASSERT_EQ(id.size(), 1u + 19 + 1);
    EXPECT_EQ(id[0], 19);
    EXPECT_THAT(Bytes(id.begin() + 1, id.begin() + 12),
                ElementsAre(2, 0, 0, 0x31, 0x32, 0x21, 0x22, 5, 0x03, 0x05, 2));
    EXPECT_EQ(id.back(), 0xA0);

    const BootPeerLog& log = pc.peer.Log();
    EXPECT_EQ(log.captures, 1);
    EXPECT_THAT(log.loader1, ElementsAre('B', 'A', 0xAA, 1, 2));
    EXPECT_THAT(log.loader2, ElementsAre('A', 'B', 0x00));
    EXPECT_THAT(log.optionBytes, ElementsAre(0x03));
    EXPECT_EQ(pc.peer.CurrentStage(), BootPeer::Stage::Boot4);
    EXPECT_EQ(pc.peer.Memory().FlashBytes(), 0x100000u) << "device code 0x21: 1 MiB";
}

TEST(BootPeerBringUp, TheIdentificationCarriesTheConfiguredCount)
{
    for (uint8_t count : {uint8_t{0}, uint8_t{5}, uint8_t{19}, uint8_t{70}}) {
        SCOPED_TRACE(count);
        BootPeerConfig config;
        config.identificationCount = count;
        Pc pc(config);
        Bytes reply = pc.BringUp();
        ASSERT_EQ(reply.size(), 1u + count + 1);
        EXPECT_EQ(reply[0], count);
        if (count > 0) {
            EXPECT_EQ(reply[1], 2);
        }
        if (count > 19) {
            EXPECT_EQ(reply[20], 0) << "padded with zeros";
        }
        EXPECT_EQ(reply.back(), 0xA0);
    }
}

TEST(BootPeerBringUp, Boot4RecordsUntilTheFirstMessage)
{
    Pc pc;
    pc.BringUp();
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x1000, {1, 2, 3})), ElementsAre(0x10));
    EXPECT_THAT(pc.Send(Pc::Record(1, 0, {})), ElementsAre(0x10)) << "the end-of-file record is answered too";
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x2000, {4})), ElementsAre(0x10)) << "a line after it is still taken";
    Bytes bad = Pc::Record(0, 0x3000, {5});
    bad.back() ^= 1;
    EXPECT_THAT(pc.Send(bad), ElementsAre(0x60));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x1A, 5, 0, 0, 4)) << "0x12 starts the command mode";
    EXPECT_EQ(pc.peer.Log().boot4Records, 4);
    EXPECT_EQ(pc.peer.CurrentStage(), BootPeer::Stage::Commands);
}

// One row per command-mode exchange: what the PC sends, what comes back.
TEST(BootPeerCommands, AnswersEachMessage)
{
    struct Row {
        const char* name;
        Bytes before;  // sent first, answer not checked
        Bytes send;
        Bytes expected;
    };
    const Row rows[] = {
        {"protocol query", {}, {0x12}, {0x1A, 0x05, 0x00, 0x00, 0x04}},
        {"load command echoes the version", {}, {'E', 0x05, 0x08, 0x01}, {'E', 0x05, 0x08, 0x01}},
        {"region handshake", {}, {0x2F, 0xA6}, {0x12}},
        {"region table", {0x2F, 0xA6},
         {0x1A, 0x0F, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xEE},
         {0x11}},
        {"region table with a wrong checksum", {0x2F, 0xA6},
         {0x1A, 0x0F, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xEF},
         {0x10}},
        {"end of the region tables is not answered", {0x2F, 0xA6}, {0x12}, {}},
        {"segment request", {}, {0x2B, 0x03}, {0x2C, 0x03}},
        {"segment preparation", {}, {0x2E, 0x02}, {0x2C, 0x02}},
        {"segment outside the flash", {}, {0x2B, 0x04}, {0x10}},
        {"checksum request", {}, {0x2F, 0xA4}, {0x11, 0x12}},
        {"erase request", {}, {0x29, 0x07}, {0x27, 0x07}},
        {"erase go", {0x29, 0x07}, {0x12}, {0x12}},
        {"module start", {}, {0x2B, 0xFF}, {0x2C, 0xFF}},
        {"recapture", {}, {0x2F, 0xA0}, {0x2F, 0xA1}},
        {"recapture inside a segment", {0x2B, 0x01}, {0x01, 0x01, 0x01, 0x2F, 0xA0}, {0x2F, 0xA1}},
        {"window open", {}, {0xB1, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}, {0x2C, 0x01}},
        {"closing", {}, {0x16}, {0x12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pc pc;
        pc.ToCommands();
        pc.Send(row.before);
        EXPECT_EQ(pc.Send(row.send), row.expected);
    }
}

TEST(BootPeerCommands, KeepsTheRegionTablesAndLoadCommands)
{
    Pc pc;
    pc.ToCommands();
    pc.Send({'E', 0x05, 0x08, 0x05});
    pc.Send({0x2F, 0xA6});
    pc.Send({0x1A, 0x0F, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xEE});
    pc.Send({0x12});
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x1A, 5, 0, 0, 4)) << "back in the command mode";
    const BootPeerLog& log = pc.peer.Log();
    ASSERT_EQ(log.regionTables.size(), 1u);
    EXPECT_EQ(log.regionTables[0].value, 0x10u);
    EXPECT_THAT(log.regionTables[0].pairs, ElementsAre(std::make_pair(0u, 0x3FFFFu)));
    ASSERT_EQ(log.loadCommands.size(), 1u);
    EXPECT_THAT(log.loadCommands[0], ElementsAre(0x05, 0x08, 0x05));
    EXPECT_THAT(log.violations, IsEmpty());
}

TEST(BootPeerSegments, LinesBurnAndFlash)
{
    Pc pc;
    pc.ToCommands();
    // Segment 1 is sent with a linear page record, segment 0 is prepared.
    EXPECT_THAT(pc.Send({0x2B, 0x01}), ElementsAre(0x2C, 0x01));
    EXPECT_THAT(pc.Send(Pc::Record(4, 0, {0x00, 0x01})), ElementsAre(0x11));
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x0010, {0xDE, 0xAD})), ElementsAre(0x11));
    EXPECT_THAT(pc.Send(Pc::Record(2, 0, {0x10, 0x00})), ElementsAre(0x11)) << "a segment record: 0x1000 x 16";
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x0020, {0xBE})), ElementsAre(0x11));
    EXPECT_THAT(pc.Send(kEndOfSegment), ElementsAre(0x11, 0x12));
    EXPECT_THAT(pc.Send({0x2E, 0x00}), ElementsAre(0x2C, 0x00));

    EXPECT_THAT(pc.Send({'M', 0x01, 0x00, 0xFF}), ElementsAre('D', 0x01, 0x00, 0xFF));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x27, 0x01));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x23, 0x01));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x27, 0x00));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x23, 0x00));
    EXPECT_THAT(pc.Send({0x12}), IsEmpty());
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x1A, 5, 0, 0, 4)) << "the burn is over";

    HexData expected{{0x10010, 0xDE}, {0x10011, 0xAD}, {0x10020, 0xBE}};
    EXPECT_THAT(FlashMismatches(pc.peer.Memory().Flash(), expected), IsEmpty());
    EXPECT_THAT(pc.peer.Log().burntSegments, ElementsAre(1, 0));
    ASSERT_EQ(pc.peer.Log().segments.size(), 2u);
    EXPECT_EQ(pc.peer.Log().segments[0].lines, 2);
    EXPECT_TRUE(pc.peer.Log().segments[0].closed);
    EXPECT_TRUE(pc.peer.Log().segments[1].prepared);
    EXPECT_THAT(pc.peer.Log().violations, IsEmpty());
}

TEST(BootPeerSegments, APartnerSurvivesTheSectorEraseOnlyWhenPrepared)
{
    for (bool prepare : {true, false}) {
        SCOPED_TRACE(prepare ? "prepared" : "not prepared");
        Pc pc;
        ASSERT_TRUE(pc.peer.Memory().LoadFlash(0x30000, {0x5A, 0x5B}));
        pc.ToCommands();
        pc.Send({0x2B, 0x02});
        pc.Send(Pc::Record(4, 0, {0x00, 0x02}));
        pc.Send(Pc::Record(0, 0, {0x11}));
        pc.Send(kEndOfSegment);
        Bytes burnList{'M', 0x02, 0xFF, 0xFF};
        if (prepare) {
            pc.Send({0x2E, 0x03});
            burnList = {'M', 0x02, 0x03, 0xFF};
        }
        pc.Send(burnList);
        for (int i = 0; i < 6; ++i)
            pc.Send({0x12});
        const std::vector<uint8_t>& flash = pc.peer.Memory().Flash();
        EXPECT_EQ(flash[0x20000], 0x11);
        EXPECT_EQ(flash[0x30000], prepare ? 0x5A : 0xFF);
        EXPECT_EQ(flash[0x30001], prepare ? 0x5B : 0xFF);
    }
}

// What a correct PC never does is still answered, and listed.
TEST(BootPeerSegments, ViolationsAreListed)
{
    struct Row {
        const char* name;
        Bytes send;
        Bytes expected;
        const char* violation;
    };
    Bytes badChecksum = Pc::Record(0, 0x0100, {1, 2});
    badChecksum.back() ^= 0x01;
    const Row rows[] = {
        {"data outside the segment", Pc::Record(0, 0x0000, {0x01}), {0x11}, "outside segment 2"},
        {"an end-of-file record inside a segment", Pc::Record(1, 0, {}), {0x11}, "end-of-file record"},
        {"a line with a wrong checksum", badChecksum, {0x10}, "wrong checksum"},
        {"an unknown message", {0x33, 0x00, 0x00}, {}, "unknown message 0x33"},
        {"a message out of turn", {0x12}, {0x1A, 0x05, 0x00, 0x00, 0x04}, "out of turn"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pc pc;
        pc.ToCommands();
        pc.Send({0x2B, 0x02});
        EXPECT_EQ(pc.Send(row.send), row.expected);
        ASSERT_EQ(pc.peer.Log().violations.size(), 1u);
        EXPECT_THAT(pc.peer.Log().violations[0], ::testing::HasSubstr(row.violation));
        EXPECT_EQ(pc.peer.Log().imageLines, 0) << "nothing stored";
    }
}

TEST(BootPeerErase, ErasesTheBlockAndReportsErrorsByKind)
{
    Pc ok;
    ASSERT_TRUE(ok.peer.Memory().LoadFlash(0x38000, {1, 2, 3}));
    ASSERT_TRUE(ok.peer.Memory().LoadFlash(0x30000, {4}));
    ok.ToCommands();
    ok.Send({0x29, 0x07});
    EXPECT_THAT(ok.Send({0x12}), ElementsAre(0x12));
    EXPECT_EQ(ok.peer.Memory().Flash()[0x38000], 0xFF) << "block 7 of 256 KiB starts at 0x38000";
    EXPECT_EQ(ok.peer.Memory().Flash()[0x30000], 4) << "block 6 is kept";
    EXPECT_THAT(ok.peer.Log().erasedBlocks, ElementsAre(7));

    struct Row {
        uint32_t kind;
        Bytes expected;
    };
    BootPeerConfig config;
    config.eraseError.address = 0x00012345;
    config.eraseError.address2 = 0x00054321;
    config.eraseError.code = 0x09;
    config.eraseError.pattern = 0xAA55;
    config.eraseError.data = 0x1234;
    config.eraseError.flags = 0x02;
    const Row rows[] = {
        {1, {0x1A, 8, 1, 0x09, 0x45, 0x23, 0x01, 0x00}},
        {2, {0x1A, 11, 2, 0x34, 0x12, 0x55, 0xAA, 0x45, 0x23, 0x01, 0x00}},
        {3, {0x1A, 20, 3, 0x02, 0x45, 0x23, 0x01, 0x00, 0, 0, 0, 0, 0x21, 0x43, 0x05, 0x00, 0, 0, 0, 0}},
        {7, {0x1A, 8, 7, 0x09, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Pc pc(config);
        ASSERT_TRUE(pc.peer.Memory().LoadFlash(0x38000, {1}));
        pc.ToCommands();
        ASSERT_TRUE(pc.peer.Inject({Exchange::Erase, Fault::ErrorReport, 0, 1, row.kind}));
        pc.Send({0x29, 0x07});
        EXPECT_EQ(pc.Send({0x12}), row.expected);
        EXPECT_EQ(pc.peer.Memory().Flash()[0x38000], 1) << "a failed erase keeps the data";
        EXPECT_THAT(pc.peer.Log().erasedBlocks, IsEmpty());
    }
}

// Reads records until the end record, acknowledging each; the records as sent.
std::vector<Bytes> ReadAll(Pc& pc, const Bytes& request)
{
    std::vector<Bytes> records;
    Bytes answer = pc.Send(request);
    while (!answer.empty() && records.size() < 100) {
        records.push_back(answer);
        if (answer[4] == 1)
            break;
        answer = pc.Send({0x11});
    }
    return records;
}

TEST(BootPeerMemoryRead, ShortRequestReadsTheFlashInRecords)
{
    BootPeerConfig config;
    config.memoryRecordBytes = 16;
    Pc pc(config);
    ASSERT_TRUE(pc.peer.Memory().LoadFlash(0xFFF0, Bytes(32, 0x33)));
    pc.ToCommands();
    // 0xFFF8 to 0x10008: the page changes in the middle.
    std::vector<Bytes> records =
        ReadAll(pc, {0xAF, 0xA3, 0xF8, 0xFF, 0x00, 0x00, 0x08, 0x00, 0x01, 0x00});
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], Pc::Record(0, 0xFFF8, Bytes(8, 0x33))) << "a record never crosses a page";
    EXPECT_EQ(records[1], Pc::Record(2, 0, {0x10, 0x00})) << "page 1 as a segment record";
    EXPECT_EQ(records[2], Pc::Record(0, 0x0000, Bytes(8, 0x33)));
    EXPECT_EQ(records[3], Pc::Record(1, 0, {}));
    EXPECT_THAT(pc.Send({0x12}), ElementsAre(0x1A, 5, 0, 0, 4)) << "no acknowledgement after the end record";
}

TEST(BootPeerMemoryRead, LongRequestReadsTheExternalFlash)
{
    Pc pc;
    pc.ToCommands();
    ASSERT_TRUE(pc.peer.Memory().ProgramExternal(0x100001, 0x42));
    std::vector<Bytes> records = ReadAll(pc, {0x90, 0x00, 0x00, 0x10, 0x00, 0x03, 0x00, 0x00, 0x00});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], Pc::Record(4, 0, {0x00, 0x10})) << "page 16 needs a linear record";
    EXPECT_EQ(records[1], Pc::Record(0, 0x0000, {0xFF, 0x42, 0xFF}));
    ASSERT_EQ(pc.peer.Log().memoryReads.size(), 1u);
    EXPECT_TRUE(pc.peer.Log().memoryReads[0].longRequest);
}

TEST(BootPeerMemoryRead, ARefusedRecordIsSentAgain)
{
    Pc pc;
    ASSERT_TRUE(pc.peer.Memory().LoadFlash(0xBF82, {1, 2, 3, 4}));
    pc.ToCommands();
    ASSERT_TRUE(pc.peer.Inject({Exchange::MemoryRecord, Fault::WrongChecksum}));
    const Bytes good = Pc::Record(0, 0xBF82, {1, 2, 3, 4});
    Bytes first = pc.Send({0xAF, 0xA3, 0x82, 0xBF, 0, 0, 0x86, 0xBF, 0, 0});
    ASSERT_EQ(first.size(), good.size());
    EXPECT_NE(first.back(), good.back()) << "the first goes out with a wrong checksum";
    EXPECT_EQ(pc.Send({0x10}), good);
    EXPECT_EQ(pc.Send({0x11}), Pc::Record(1, 0, {}));
    EXPECT_EQ(pc.peer.Log().memoryReads[0].refusals, 1);

    ASSERT_TRUE(pc.peer.Inject({Exchange::MemoryRecord, Fault::Noise}));
    Bytes noisy = pc.Send({0xAF, 0xA3, 0x82, 0xBF, 0, 0, 0x86, 0xBF, 0, 0});
    ASSERT_GT(noisy.size(), good.size());
    EXPECT_EQ(Bytes(noisy.end() - good.size(), noisy.end()), good);
    EXPECT_EQ(std::count(noisy.begin(), noisy.end() - good.size(), ':'), 0) << "the noise holds no ':'";
}

TEST(BootPeerModules, FilesEndedByTheirEndRecordOrBySilence)
{
    Pc pc;
    pc.ToCommands();
    EXPECT_THAT(pc.Send({0x2B, 0xFF}), ElementsAre(0x2C, 0xFF));
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x0000, {1, 2})), ElementsAre(0x11));
    EXPECT_THAT(pc.peer.IdleTimeoutMs(), ::testing::Optional(500u)) << "the file is open after a line";
    EXPECT_THAT(pc.Send(Pc::Record(1, 0, {})), ElementsAre(0x11, 0x12)) << "its end record closes it";
    EXPECT_EQ(pc.peer.IdleTimeoutMs(), std::nullopt);

    EXPECT_THAT(pc.Send({0x2B, 0xFF}), ElementsAre(0x2C, 0xFF));
    EXPECT_THAT(pc.Send(Pc::Record(0, 0x0100, {3})), ElementsAre(0x11));
    std::vector<Reply> replies;
    pc.peer.Idle(replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_THAT(replies[0].bytes, ElementsAre(0x12)) << "a file without its end record is closed by silence";
    EXPECT_THAT(pc.Send({0x16}), ElementsAre(0x12));

    const BootPeerLog& log = pc.peer.Log();
    ASSERT_EQ(log.moduleFiles.size(), 2u);
    EXPECT_EQ(log.moduleFiles[0].records.size(), 2u);
    EXPECT_TRUE(log.moduleFiles[0].endRecord);
    EXPECT_EQ(log.moduleFiles[1].records.size(), 1u);
    EXPECT_FALSE(log.moduleFiles[1].endRecord);
    EXPECT_THAT(log.violations, IsEmpty());
    EXPECT_EQ(pc.peer.CurrentStage(), BootPeer::Stage::BootProgram);
}

Bytes Le32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes DataRecord(uint16_t offset, const Bytes& data)
{
    return Pc::Record(0, offset, data);
}

const Bytes kChunkEnd{':', 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFD};

TEST(BootPeerWindows, WindowChunkAndCommit)
{
    Pc pc;
    pc.ToCommands();
    const uint32_t p = 0x101000;
    EXPECT_THAT(pc.Send(Concat({{0xB1}, Le32(p), {0, 0}, Le32(4096)})), ElementsAre(0x2C, 0x01));
    EXPECT_THAT(pc.Send(Concat({{0x70}, Le32(p), {4, 0}})), ElementsAre(0x1A, 6, 0, 0, 0, 0));
    EXPECT_THAT(pc.Send(Concat({{0x60}, Le32(0x100), {0x01}})), IsEmpty());
    EXPECT_THAT(pc.Send(DataRecord(0, Bytes(32, 0xA1))), ElementsAre(0x11));
    EXPECT_THAT(pc.Send(DataRecord(32, {0xA2, 0xA3})), ElementsAre(0x11));
    EXPECT_THAT(pc.Send(kChunkEnd), ElementsAre(0x12));
    EXPECT_THAT(pc.Send(Concat({{0xB0}, Le32(p + 0x100), {0x00, 0x01}, {34, 0}, {0x01, 0x01}})),
                ElementsAre(0x1A, 7, 0, 0, 0, 0, 1));

    const DriveMemory& memory = pc.peer.Memory();
    EXPECT_EQ(memory.ReadExternal(p + 0x100), 0xA1);
    EXPECT_EQ(memory.ReadExternal(p + 0x11F), 0xA1);
    EXPECT_EQ(memory.ReadExternal(p + 0x121), 0xA3);
    EXPECT_EQ(memory.ReadExternal(p + 0x122), 0xFF);
    EXPECT_EQ(memory.External().size(), 34u);
    ASSERT_EQ(pc.peer.Log().chunks.size(), 1u);
    EXPECT_TRUE(pc.peer.Log().chunks[0].last);
    EXPECT_EQ(pc.peer.Log().chunks[0].records, 2);
    EXPECT_THAT(pc.peer.Log().violations, IsEmpty());
}

TEST(BootPeerWindows, ACommitThatDoesNotMatchItsChunkIsListed)
{
    struct Row {
        const char* name;
        bool erase;
        uint32_t commitAddress;
        uint16_t commitLength;
        const char* violation;
    };
    const uint32_t p = 0x100000;
    const Row rows[] = {
        {"window not erased", false, p, 4, "not erased"},
        {"address of another chunk", true, p + 0x20, 4, "for the chunk at"},
        {"length not received", true, p, 8, "bytes received"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pc pc;
        pc.ToCommands();
        pc.Send(Concat({{0xB1}, Le32(p), {0, 0}, Le32(4096)}));
        if (row.erase)
            pc.Send(Concat({{0x70}, Le32(p), {4, 0}}));
        pc.Send(Concat({{0x60}, Le32(0), {0x01}}));
        pc.Send(DataRecord(0, {1, 2, 3, 4}));
        pc.Send(kChunkEnd);
        pc.Send(Concat({{0xB0}, Le32(row.commitAddress), {0, 0}, {static_cast<uint8_t>(row.commitLength), 0},
                        {0x01, 0x00}}));
        ASSERT_FALSE(pc.peer.Log().violations.empty());
        EXPECT_THAT(pc.peer.Log().violations[0], ::testing::HasSubstr(row.violation));
    }
}

// The fault vocabulary: one row per exchange and fault, what goes back.
TEST(BootPeerFaults, EachFaultChangesItsAnswer)
{
    struct Row {
        FaultRule rule;
        Bytes before;  // to reach the exchange, from the command mode
        Bytes send;
        Bytes expected;
    };
    const Row rows[] = {
        {{Exchange::ProtocolQuery, Fault::Refuse}, {}, {0x12}, {0x11}},
        {{Exchange::ProtocolQuery, Fault::NoAnswer}, {}, {0x12}, {}},
        {{Exchange::LoadCommand, Fault::WrongAnswer}, {}, {'E', 0x05, 0x08, 0x01}, {'E', 0x05, 0x09, 0x01}},
        {{Exchange::LoadCommand, Fault::WrongAnswer, 0, 1, 0x0701}, {}, {'E', 0x05, 0x08, 0x01}, {'E', 0x01, 0x07, 0x01}},
        {{Exchange::RegionHandshake, Fault::Refuse}, {}, {0x2F, 0xA6}, {0x11}},
        {{Exchange::SegmentRequest, Fault::Refuse}, {}, {0x2B, 0x01}, {0x10}},
        {{Exchange::SegmentRequest, Fault::WrongAnswer}, {}, {0x2B, 0x01}, {0x2C, 0x02}},
        {{Exchange::ImageLine, Fault::NoAnswer}, {0x2B, 0x00}, Pc::Record(0, 0, {1}), {}},
        {{Exchange::ImageLine, Fault::Refuse}, {0x2B, 0x00}, Pc::Record(0, 0, {1}), {0x10}},
        {{Exchange::EndOfSegment, Fault::Refuse}, {0x2B, 0x00}, kEndOfSegment, {0x11, 0x10}},
        {{Exchange::BurnCommand, Fault::Refuse}, Concat({{0x2B, 0x00}, kEndOfSegment}), {'M', 0x00, 0xFF, 0xFF}, {0x12}},
        {{Exchange::BurnCommand, Fault::WrongAnswer},
         Concat({{0x2B, 0x00}, kEndOfSegment}),
         {'M', 0x00, 0xFF, 0xFF},
         {'D', 0x01, 0xFF, 0xFF}},
        {{Exchange::Burn, Fault::NoAnswer}, Concat({{0x2B, 0x00}, kEndOfSegment, {'M', 0x00, 0xFF, 0xFF}}), {0x12}, {}},
        {{Exchange::Burn, Fault::Refuse}, Concat({{0x2B, 0x00}, kEndOfSegment, {'M', 0x00, 0xFF, 0xFF, 0x12}}), {0x12}, {0x11}},
        {{Exchange::Burn, Fault::WrongAnswer}, Concat({{0x2B, 0x00}, kEndOfSegment, {'M', 0x00, 0xFF, 0xFF, 0x12}}), {0x12}, {0x23, 0x0F}},
        {{Exchange::Burn, Fault::ErrorReport, 0, 1, 1},
         Concat({{0x2B, 0x00}, kEndOfSegment, {'M', 0x00, 0xFF, 0xFF, 0x12}}),
         {0x12},
         {0x1A, 8, 1, 0x12, 0x20, 0x43, 0x00, 0x00}},
        {{Exchange::Burn, Fault::ErrorReport, 0, 1, 0},
         Concat({{0x2B, 0x00}, kEndOfSegment, {'M', 0x00, 0xFF, 0xFF, 0x12}}),
         {0x12},
         {0x1A, 13, 0, 0x12, 0x34, 0x20, 0x43, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}},
        {{Exchange::ChecksumRequest, Fault::Refuse}, {}, {0x2F, 0xA4}, {0x10}},
        {{Exchange::ChecksumRequest, Fault::ErrorReport}, {}, {0x2F, 0xA4}, {0x11, 0x10}},
        {{Exchange::EraseRequest, Fault::Refuse}, {}, {0x29, 0x06}, {0x10}},
        {{Exchange::EraseRequest, Fault::WrongAnswer}, {}, {0x29, 0x06}, {0x27, 0x07}},
        {{Exchange::Erase, Fault::WrongAnswer}, {0x29, 0x06}, {0x12}, {0x11}},
        {{Exchange::ModuleStart, Fault::Refuse}, {}, {0x2B, 0xFF}, {0x10}},
        {{Exchange::ModuleStart, Fault::WrongAnswer}, {}, {0x2B, 0xFF}, {0x2C, 0x00}},
        {{Exchange::ModuleClose, Fault::Refuse}, {0x2B, 0xFF}, Pc::Record(1, 0, {}), {0x11, 0x11}},
        {{Exchange::WindowOpen, Fault::Refuse}, {}, {0xB1, 0, 0, 0x10, 0, 0, 0, 0, 0x10, 0, 0}, {0x10}},
        {{Exchange::WindowErase, Fault::ErrorReport},
         {0xB1, 0, 0, 0x10, 0, 0, 0, 0, 0x10, 0, 0},
         {0x70, 0, 0, 0x10, 0, 4, 0},
         {0x1A, 6, 1, 0, 0, 0}},
        {{Exchange::DataRecord, Fault::Refuse},
         {0xB1, 0, 0, 0x10, 0, 0, 0, 0, 0x10, 0, 0, 0x70, 0, 0, 0x10, 0, 4, 0, 0x60, 0, 0, 0, 0, 1},
         DataRecord(0, {9}),
         {0x10}},
        {{Exchange::ChunkEnd, Fault::Refuse},
         {0xB1, 0, 0, 0x10, 0, 0, 0, 0, 0x10, 0, 0, 0x70, 0, 0, 0x10, 0, 4, 0, 0x60, 0, 0, 0, 0, 1},
         kChunkEnd,
         {0x10}},
        {{Exchange::Recapture, Fault::NoAnswer}, {}, {0x2F, 0xA0}, {}},
        {{Exchange::Closing, Fault::NoAnswer}, {}, {0x16}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(DescribeFaultRule(row.rule));
        Pc pc;
        pc.ToCommands();
        ASSERT_TRUE(pc.peer.Inject(row.rule));
        pc.Send(row.before);
        EXPECT_EQ(pc.Send(row.send), row.expected);
    }
}

TEST(BootPeerFaults, FaultsOfTheBringUp)
{
    struct Row {
        FaultRule rule;
        Bytes expected;  // everything the bring-up gets back
    };
    const Bytes good{0x5A, 1, '3', 0x55};
    auto withId = [](Bytes front, Bytes id, uint8_t last) {
        front.push_back(19);
        id.resize(19, 0);
        front.insert(front.end(), id.begin(), id.end());
        front.push_back(last);
        return front;
    };
    const Bytes id{2, 0, 0, 1, 1, 0x20, 0x20, 1, 0x03, 0x05, 1};
    const Row rows[] = {
        {{Exchange::Capture, Fault::NoAnswer, 0, kForever}, {}},
        {{Exchange::RamTest, Fault::Refuse}, {0x5A, 0}},
        {{Exchange::RamTest, Fault::NoAnswer}, {0x5A}},
        {{Exchange::RamTest, Fault::WrongAnswer}, {0x5A, 0x05}},
        {{Exchange::RamTest, Fault::ErrorReport}, {0x5A, 8, 0, 0x20, 0x43, 0xCD, 0xAB, 0x9A, 0x78}},
        {{Exchange::SyncA, Fault::WrongAnswer}, {0x5A, 1, '?'}},
        {{Exchange::SyncAA, Fault::WrongAnswer}, {0x5A, 1, '3', '?'}},
        {{Exchange::Identification, Fault::WrongAnswer}, withId(good, {3, 0, 0, 1, 1, 0x20, 0x20, 1, 0x03, 0x05, 1}, 0xA0)},
        {{Exchange::Identification, Fault::Refuse}, withId(good, id, 0xA1)},
        {{Exchange::Identification, Fault::ErrorReport},
         withId(good, {2, 1, 0, 1, 1, 0x20, 0x20, 1, 0x03, 0x05, 1, 0, 0, 0x20, 0x43, 0xCD, 0xAB, 0x9A, 0x78}, 0xA0)},
        {{Exchange::Identification, Fault::NoAnswer}, good},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(DescribeFaultRule(row.rule));
        Pc pc;
        ASSERT_TRUE(pc.peer.Inject(row.rule));
        Bytes all;
        for (const Bytes& step : {Bytes{0x00}, Bytes{'B'}, Bytes{'A'}, Bytes{0xAA}, Bytes{0x00}}) {
            Bytes got = pc.Send(step);
            all.insert(all.end(), got.begin(), got.end());
        }
        EXPECT_EQ(all, row.expected);
    }
}

TEST(BootPeerFaults, SkipTimesAndForever)
{
    struct Row {
        const char* name;
        FaultRule rule;
        Bytes answers;  // to five lines in a row
    };
    const Row rows[] = {
        {"the first", {Exchange::ImageLine, Fault::Refuse}, {0x10, 0x11, 0x11, 0x11, 0x11}},
        {"after two", {Exchange::ImageLine, Fault::Refuse, 2}, {0x11, 0x11, 0x10, 0x11, 0x11}},
        {"two after one", {Exchange::ImageLine, Fault::Refuse, 1, 2}, {0x11, 0x10, 0x10, 0x11, 0x11}},
        {"for ever after three", {Exchange::ImageLine, Fault::Refuse, 3, kForever}, {0x11, 0x11, 0x11, 0x10, 0x10}},
        {"none", {Exchange::ImageLine, Fault::Refuse, 0, 0}, {0x11, 0x11, 0x11, 0x11, 0x11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pc pc;
        pc.ToCommands();
        ASSERT_TRUE(pc.peer.Inject(row.rule));
        pc.Send({0x2B, 0x00});
        Bytes answers;
        for (int i = 0; i < 5; ++i) {
            Bytes got = pc.Send(Pc::Record(0, static_cast<uint16_t>(i), {0x01}));
            answers.insert(answers.end(), got.begin(), got.end());
        }
        EXPECT_EQ(answers, row.answers);
    }
}

TEST(BootPeerFaults, LateAndDropLinkShapeTheReplies)
{
    Pc late;
    late.ToCommands();
    ASSERT_TRUE(late.peer.Inject({Exchange::ChecksumRequest, Fault::Late, 0, 1, 250}));
    late.Send({0x2F, 0xA4});
    ASSERT_EQ(late.last.size(), 2u);
    EXPECT_EQ(late.last[0].delayMs, 250u);
    EXPECT_EQ(late.last[1].delayMs, 250u);

    Pc drop;
    drop.ToCommands();
    ASSERT_TRUE(drop.peer.Inject({Exchange::SegmentRequest, Fault::DropLink}));
    EXPECT_THAT(drop.Send({0x2B, 0x00}), IsEmpty());
    ASSERT_EQ(drop.last.size(), 1u);
    EXPECT_TRUE(drop.last[0].hangUp);
    EXPECT_EQ(drop.peer.CurrentStage(), BootPeer::Stage::Gone);
    EXPECT_THAT(drop.Send({0x12, 0x2F, 0xA0}), IsEmpty()) << "nothing after the link is gone";
}

TEST(BootPeerFaults, RulesThatMakeNoSenseAreRefused)
{
    BootPeer peer;
    EXPECT_FALSE(peer.Inject({Exchange::Capture, Fault::WrongChecksum}));
    EXPECT_FALSE(peer.Inject({Exchange::SyncA, Fault::ErrorReport}));
    EXPECT_FALSE(peer.Inject({Exchange::ImageLine, Fault::Refuse, -1}));
    EXPECT_FALSE(peer.Inject({Exchange::ImageLine, Fault::Refuse, 0, -2}));
    EXPECT_TRUE(peer.Faults().Empty());
}

TEST(BootPeerFaults, ParsesRulesFromText)
{
    struct Row {
        const char* text;
        std::optional<std::string> described;
    };
    const Row rows[] = {
        {"ImageLine:NoAnswer", "ImageLine:NoAnswer:0:1:0"},
        {"Burn:ErrorReport:1:2:3", "Burn:ErrorReport:1:2:3"},
        {"DataRecord:Refuse:0:-1", "DataRecord:Refuse:0:-1:0"},
        {"Capture:Refuse", std::nullopt},
        {"Nothing:NoAnswer", std::nullopt},
        {"ImageLine:NoAnswer:x", std::nullopt},
        {"ImageLine:NoAnswer:1:-3", std::nullopt},
        {"ImageLine", std::nullopt},
        {"ImageLine:NoAnswer:0:1:0:9", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::optional<FaultRule> rule = ParseFaultRule(row.text);
        EXPECT_EQ(rule ? std::optional(DescribeFaultRule(*rule)) : std::nullopt, row.described);
    }
}

TEST(BootPeerRecapture, FlushAndCommandKeepTheSegment)
{
    Pc pc;
    pc.ToCommands();
    ASSERT_TRUE(pc.peer.Inject({Exchange::ImageLine, Fault::NoAnswer}));
    pc.Send({0x2B, 0x00});
    const Bytes line = Pc::Record(0, 0x0040, {0x77});
    EXPECT_THAT(pc.Send(line), IsEmpty()) << "the line is dropped";
    EXPECT_THAT(pc.Send(Concat({Bytes(80, 0x01), {0x2F, 0xA0}})), ElementsAre(0x2F, 0xA1));
    EXPECT_THAT(pc.Send(line), ElementsAre(0x11)) << "the line sent again is taken";
    EXPECT_THAT(pc.Send(kEndOfSegment), ElementsAre(0x11, 0x12));
    EXPECT_EQ(pc.peer.Log().flushBytes, 80);
    EXPECT_EQ(pc.peer.Log().recaptures, 1);
    EXPECT_EQ(pc.peer.Log().imageLines, 1);
    EXPECT_THAT(pc.peer.Log().violations, IsEmpty());
}

TEST(BootPeerLifecycle, ClosingAndResetReturnToTheBootProgram)
{
    Pc pc;
    pc.ToCommands();
    pc.Send({0x2B, 0x00});
    pc.Send(Pc::Record(0, 0, {1}));
    pc.peer.Reset();
    EXPECT_EQ(pc.peer.CurrentStage(), BootPeer::Stage::BootProgram);
    EXPECT_FALSE(pc.peer.Memory().HasSegment(0)) << "RAM is forgotten";
    EXPECT_THAT(pc.Send({0x00}), ElementsAre(0x5A)) << "captured again";
}

}  // namespace
}  // namespace bootsim
