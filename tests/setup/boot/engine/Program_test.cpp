// The programming sequence end to end against the simulated boot program:
// protocol query, load command, checksum regions, segment plan, line
// transfer, burns, stamp and the closing; and each of its failures ending in
// one fatal report with the port closed.
#include "setup/boot/engine/ProgramSequence.h"

#include "platform/win/clock.h"
#include "platform/win/numbers.h"
#include "setup/boot/engine/BootTexts.h"
#include "setup/boot/engine/SegmentTransfer.h"
#include "sim/boot/DriveStamp.h"
#include "tests/setup/boot/engine/BootPeerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string_view>

namespace {

using namespace xfertest;
using bootsim::Exchange;
using bootsim::Fault;
using bootsim::FaultRule;
using bootsim::HexData;
using ::testing::ElementsAre;

// 3 March 2010, 14:07:09 UTC.
constexpr std::time_t kStampTime = 1267625229;

std::string Text(int id) {
    static const std::string content =
        win::ReadFileBytes(testsupport::SourcePath("data/msg.cfg")).value_or(std::string());
    return boot::FindBootText(content, boot::kLanguageEnglish, static_cast<unsigned>(id)).value_or("?");
}

void Merge(HexData& into, const HexData& more) { into.insert(more.begin(), more.end()); }

// Bytes that carry the version text "V08.05 AXIS X1" and one checksum-region
// table (value 0x10, one pair 0x0-0x3FFFF) behind its marker.
Bytes VersionAndTable() {
    std::string text("V08.05 AXIS X1\0", 15);
    text += std::string(boot::kRegionMarker);
    Bytes bytes(text.begin(), text.end());
    for (uint8_t b : {0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00})
        bytes.push_back(b);
    return bytes;
}

// Data in segments 0, 1, 2 and 5 of a 1 MiB drive.
HexData FourSegmentImage() {
    HexData image = bootsim::MakeHexData(0x0000, Pattern(0x200, 1));
    Merge(image, bootsim::MakeHexData(0x10000, VersionAndTable()));
    Merge(image, bootsim::MakeHexData(0x10100, Pattern(0x100, 2)));
    Merge(image, bootsim::MakeHexData(0x20000, Pattern(0x40, 3)));
    Merge(image, bootsim::MakeHexData(0x5FF80, Pattern(0x80, 4)));
    return image;
}

bootsim::BootPeerConfig MegabyteDrive(uint8_t loaderVersion = 2) {
    bootsim::BootPeerConfig config;
    config.deviceCodeLow = config.deviceCodeHigh = 0x21;
    config.loaderVersion = loaderVersion;
    return config;
}

class ProgramTest : public ::testing::Test {
protected:
    // Starts a run and analyses the image as module 1.
    void StartWith(const std::string& hex, RunOptions options = {}) {
        run_.Start(options);
        if (HasFatalFailure())
            return;
        run_.WriteModule(1, {{"FIRM.HEX", hex}});
        ASSERT_EQ(run_.Analyse(1), 0) << run_.report.pane;
    }
    std::vector<uint8_t> Flash() const { return run_.Peer().Memory().Flash(); }
    // The image's bytes plus the stamp the run wrote, which must be valid.
    std::vector<uint32_t> ImageDifferences(const HexData& image) const {
        std::vector<uint8_t> flash = Flash();
        bootsim::Stamp stamp = bootsim::StampInFlash(flash);
        EXPECT_TRUE(bootsim::IsValidStamp(stamp));
        std::vector<std::pair<uint32_t, uint8_t>> also;
        for (uint32_t i = 0; i < bootsim::kStampBytes; ++i)
            also.emplace_back(bootsim::kStampAddress + i, stamp[i]);
        return FlashDifferences(flash, image, also);
    }

    win::FakeClock clock_{kStampTime};
    win::ScopedClock scopedClock_{clock_};
    BootPeerRun run_;
};

TEST_F(ProgramTest, ProgramsAnImageSegmentBySegmentWithSegmentZeroLast) {
    const HexData image = FourSegmentImage();
    StartWith(bootsim::FormatIntelHex(image), {MegabyteDrive()});
    ASSERT_EQ(run_.analysis.imageVersion, 0x0805);

    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;

    bootsim::BootPeer peer = run_.Peer();
    const bootsim::BootPeerLog& log = peer.Log();
    EXPECT_TRUE(log.violations.empty()) << log.violations.front();
    EXPECT_EQ(log.protocolQueries, 1);
    ASSERT_EQ(log.loadCommands.size(), 1u);
    EXPECT_THAT(log.loadCommands[0], ElementsAre(0x05, 0x08, 2));
    ASSERT_EQ(log.regionTables.size(), 1u);
    EXPECT_EQ(log.regionTables[0].value, 0x10u);
    EXPECT_THAT(log.regionTables[0].pairs, ElementsAre(std::pair<uint32_t, uint32_t>{0x0, 0x3FFFF}));

    // Segment 5 sent and 4 prepared, 2 sent and 3 prepared, then 1 before 0.
    std::vector<std::pair<int, bool>> segments;
    for (const bootsim::SegmentEvent& s : log.segments)
        segments.emplace_back(s.segment, s.prepared);
    EXPECT_THAT(segments, ElementsAre(std::pair{5, false}, std::pair{4, true}, std::pair{2, false},
                                      std::pair{3, true}, std::pair{1, false}, std::pair{0, false}));
    EXPECT_THAT(log.burnCommands, ElementsAre(std::array<uint8_t, 3>{5, 4, 0xFF}, std::array<uint8_t, 3>{2, 3, 0xFF},
                                              std::array<uint8_t, 3>{1, 0, 0xFF}));
    EXPECT_EQ(log.checksumRequests, 1);
    EXPECT_EQ(log.closings, 1);
    EXPECT_TRUE(ImageDifferences(image).empty());

    EXPECT_TRUE(run_.report.boxes.empty()) << run_.report.boxes.front().text;
    EXPECT_FALSE(run_.PortOpen());
}

TEST_F(ProgramTest, TheStampCarriesTheLocalTimeOfTheRun) {
    StartWith(bootsim::FormatIntelHex(bootsim::MakeHexData(0x100, Pattern(0x40, 9))));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    std::tm local{};
    ASSERT_NE(localtime_r(&kStampTime, &local), nullptr);
    bootsim::StampTime time = bootsim::DecodeStampTime(bootsim::StampInFlash(Flash()));
    EXPECT_EQ(time.year, local.tm_year + 1900);
    EXPECT_EQ(time.month, local.tm_mon + 1);
    EXPECT_EQ(time.day, local.tm_mday);
    EXPECT_EQ(time.minute, local.tm_min);
    EXPECT_EQ(time.second, local.tm_sec);
}

// Files laid out in the ways the extended-address records can be missing,
// shared or repeated. Every image must reach the flash whole, with no record
// sent twice into a segment and no end-of-file record inside one.
TEST_F(ProgramTest, ProgramsImagesWhateverTheirAddressRecords) {
    auto records = [](std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    };
    const Bytes a = Pattern(16, 1), b = Pattern(16, 2), c = Pattern(16, 3);
    using bootsim::FormatHexRecord;
    struct Case {
        const char* name;
        std::string hex;
        HexData image;
        int dataLines;  // image data records the drive must take
    };
    HexData twoBlocks = bootsim::MakeHexData(0x100, a);
    Merge(twoBlocks, bootsim::MakeHexData(0x400, b));
    HexData threePages = bootsim::MakeHexData(0x100, a);
    Merge(threePages, bootsim::MakeHexData(0x10100, b));
    Merge(threePages, bootsim::MakeHexData(0x20000, c));
    const Case cases[] = {
        {"one block, no address record, end record",
         records({FormatHexRecord(0, 0x100, a), ":00000001FF"}), bootsim::MakeHexData(0x100, a), 1},
        {"two blocks, no address record", records({FormatHexRecord(0, 0x100, a), FormatHexRecord(0, 0x400, b)}),
         twoBlocks, 2},
        {"segment records, page 0 named too",
         records({FormatHexRecord(2, 0, {0x00, 0x00}), FormatHexRecord(0, 0x100, a),
                  FormatHexRecord(2, 0, {0x10, 0x00}), FormatHexRecord(0, 0x100, b),
                  FormatHexRecord(4, 0, {0x00, 0x02}), FormatHexRecord(0, 0x0000, c), ":00000001FF"}),
         threePages, 3},
        {"a page record that repeats the page", records({FormatHexRecord(0, 0x100, a), FormatHexRecord(4, 0, {0, 0}),
                                                         FormatHexRecord(0, 0x110, b), ":00000001FF"}),
         [&] {
             HexData d = bootsim::MakeHexData(0x100, a);
             Merge(d, bootsim::MakeHexData(0x110, b));
             return d;
         }(),
         2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        run.Start();
        ASSERT_FALSE(HasFatalFailure());
        run.WriteModule(1, {{"IMAGE.HEX", test.hex}});
        ASSERT_EQ(run.Analyse(1), 0) << run.report.pane;
        ASSERT_EQ(run.Program(boot::kOperationProgram), 0) << run.report.pane;
        bootsim::BootPeer peer = run.Peer();
        EXPECT_TRUE(peer.Log().violations.empty()) << peer.Log().violations.front();
        EXPECT_EQ(peer.Log().imageLines, test.dataLines + 1) << "the image's data records and the stamp's";
        std::vector<uint8_t> flash = peer.Memory().Flash();
        bootsim::Stamp stamp = bootsim::StampInFlash(flash);
        EXPECT_TRUE(bootsim::IsValidStamp(stamp));
        std::vector<std::pair<uint32_t, uint8_t>> also;
        for (uint32_t i = 0; i < bootsim::kStampBytes; ++i)
            also.emplace_back(bootsim::kStampAddress + i, stamp[i]);
        EXPECT_TRUE(FlashDifferences(flash, test.image, also).empty());
    }
}

TEST_F(ProgramTest, AValidStampOnTheDriveSurvivesTheBurnOfItsSegment) {
    StartWith(bootsim::FormatIntelHex(bootsim::MakeHexData(0x100, Pattern(0x40, 5))));
    std::tm earlier{};
    earlier.tm_year = 2005 - 1900;
    earlier.tm_mon = 4;
    earlier.tm_mday = 17;
    earlier.tm_hour = 9;
    const bootsim::Stamp old = bootsim::MakeStamp(0x1234, earlier);
    run_.server.With([&](bootsim::BootPeer& peer) {
        peer.Memory().LoadFlash(bootsim::kStampAddress, Bytes(old.begin(), old.end()));
    });
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    EXPECT_EQ(bootsim::StampInFlash(Flash()), old);
}

TEST_F(ProgramTest, AStampThatCannotBeReadEndsTheRunBeforeAnySegment) {
    StartWith(bootsim::FormatIntelHex(bootsim::MakeHexData(0x100, Pattern(0x40, 5))));
    ASSERT_TRUE(run_.server.Inject({Exchange::MemoryRecord, Fault::WrongChecksum, 0, bootsim::kForever}));
    EXPECT_NE(run_.Program(boot::kOperationProgram), 0);
    ASSERT_EQ(run_.ErrorBoxes().size(), 1u);
    EXPECT_TRUE(run_.FatalWith(Text(38), 26));
    EXPECT_EQ(run_.Peer().Log().memoryReads.size(), 1u);
    EXPECT_TRUE(run_.Peer().Log().segments.empty());
    EXPECT_FALSE(run_.PortOpen());
}

TEST_F(ProgramTest, ImageDataAtTheStampsPlaceIsProgrammedInsteadOfAStamp) {
    const HexData image = bootsim::MakeHexData(0xBF00, Pattern(0x100, 6));
    StartWith(bootsim::FormatIntelHex(image));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    EXPECT_TRUE(FlashDifferences(Flash(), image).empty());
}

TEST_F(ProgramTest, TheChecksumTestOperationWritesNoStampAndSkipsTheChecksumRequest) {
    const HexData image = bootsim::MakeHexData(0x100, Pattern(0x40, 7));
    run_.Start();
    run_.WriteModule(9, {{"TEST.HEX", bootsim::FormatIntelHex(image)}});
    ASSERT_EQ(run_.Analyse(9), 0) << run_.report.pane;
    ASSERT_EQ(run_.Program(boot::kOperationChecksumTest), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    EXPECT_EQ(peer.Log().checksumRequests, 0);
    EXPECT_EQ(peer.Log().memoryReads.size(), 0u) << "no stamp read";
    EXPECT_TRUE(FlashDifferences(Flash(), image).empty());
}

TEST_F(ProgramTest, DataOutsideTheDrivesFlashIsNamedInAWarning) {
    // 256 KiB drive, loader type 1: segment 4 and above are not programmed.
    HexData image = bootsim::MakeHexData(0x100, Pattern(0x40, 1));
    Merge(image, bootsim::MakeHexData(0x48000, Pattern(0x20, 2)));
    StartWith(bootsim::FormatIntelHex(image));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    auto warnings = run_.report.BoxesWithIcon(win::MB_ICONWARNING);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0].text, "0x48000 - 0x4801F")) << warnings[0].text;
}

TEST_F(ProgramTest, AnImageWithNothingForTheFlashIsRefusedBeforeAnySegment) {
    StartWith(bootsim::FormatIntelHex(bootsim::MakeHexData(0x48000, Pattern(0x20, 2))));
    EXPECT_NE(run_.Program(boot::kOperationProgram), 0);
    EXPECT_TRUE(run_.FatalWith(Text(81), boot::kDetailNothingToProgram));
    EXPECT_TRUE(run_.Peer().Log().segments.empty());
    EXPECT_FALSE(run_.PortOpen());
}

TEST_F(ProgramTest, ALoaderOfAnotherProtocolEndsTheRunUnlessDebugging) {
    bootsim::BootPeerConfig config;
    config.protocolVersion = 3;
    const std::string hex = bootsim::FormatIntelHex(bootsim::MakeHexData(0x100, Pattern(0x20, 1)));
    StartWith(hex, {config});
    EXPECT_NE(run_.Program(boot::kOperationProgram), 0);
    EXPECT_TRUE(run_.FatalWith(Text(79), 135));
    EXPECT_TRUE(run_.Peer().Log().loadCommands.empty());

    BootPeerRun debugging;
    debugging.Start({config, 1});
    debugging.WriteModule(1, {{"FIRM.HEX", hex}});
    ASSERT_EQ(debugging.Analyse(1), 0);
    EXPECT_EQ(debugging.Program(boot::kOperationProgram), 0) << debugging.report.pane;
    EXPECT_TRUE(Contains(debugging.report.pane, "Las versiones de soft no coinciden"));
}

TEST_F(ProgramTest, ABusyDriveRefusesProgrammingButNotErasing) {
    bootsim::BootPeerConfig config;
    config.status = 1;
    StartWith(bootsim::FormatIntelHex(bootsim::MakeHexData(0x100, Pattern(0x20, 1))), {config});
    EXPECT_NE(run_.Program(boot::kOperationProgram), 0);
    EXPECT_TRUE(run_.FatalWith(Text(36), 30));
    EXPECT_TRUE(Contains(run_.ErrorBoxes().back().text, " 0 1 30\n")) << "the status byte as character";

    BootPeerRun erase;
    erase.Start({config});
    EXPECT_EQ(erase.Program(boot::kOperationEraseUpper), 0) << erase.report.pane;
}

TEST_F(ProgramTest, ALoaderThatWillLoadAnotherVersionIsAWarningOnly) {
    StartWith(bootsim::FormatIntelHex(FourSegmentImage()), {MegabyteDrive()});
    ASSERT_TRUE(run_.server.Inject({Exchange::LoadCommand, Fault::WrongAnswer, 0, 1, 0x0905}));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    auto warnings = run_.report.BoxesWithIcon(win::MB_ICONWARNING);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0].text, Text(68)));
}

TEST_F(ProgramTest, ALineWithoutAnswerIsSentAgainAfterTheRecapture) {
    const HexData image = bootsim::MakeHexData(0x100, Pattern(0x100, 3));  // 8 records
    StartWith(bootsim::FormatIntelHex(image));
    ASSERT_TRUE(run_.server.Inject({Exchange::ImageLine, Fault::NoAnswer, 3}));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    bootsim::BootPeer peer = run_.Peer();
    EXPECT_EQ(peer.Log().recaptures, 1);
    EXPECT_EQ(peer.Log().flushBytes, 80);
    EXPECT_EQ(peer.Log().imageLines, 8 + 1);
    EXPECT_TRUE(ImageDifferences(image).empty());
    // Lines 1 to 9 (the stamp's two records, the image's eight) were sent,
    // each counted once.
    EXPECT_EQ(run_.boot->Engine().lineNumber, 1u + 10u);
}

TEST_F(ProgramTest, ARefusedRegionTableIsSentAgain) {
    StartWith(bootsim::FormatIntelHex(FourSegmentImage()), {MegabyteDrive()});
    ASSERT_TRUE(run_.server.Inject({Exchange::RegionTable, Fault::Refuse, 0, 5}));
    ASSERT_EQ(run_.Program(boot::kOperationProgram), 0) << run_.report.pane;
    EXPECT_EQ(run_.Peer().Log().regionTables.size(), 1u);
}

// Each fault the drive can show in the sequence ends the run in one fatal
// report, with the port closed and nothing programmed after it.
TEST_F(ProgramTest, EveryFailureEndsInOneFatalReport) {
    struct Case {
        const char* name;
        FaultRule rule;
        int message;
        uint32_t detail;
        std::vector<FaultRule> more = {};
    };
    const Case cases[] = {
        {"protocol query unanswered", {Exchange::ProtocolQuery, Fault::NoAnswer}, 24, 0},
        {"protocol query answered otherwise", {Exchange::ProtocolQuery, Fault::Refuse, 0, bootsim::kForever}, 79,
         boot::kDetailProtocolQueryTries},
        {"load command refused", {Exchange::LoadCommand, Fault::Refuse, 0, bootsim::kForever}, 43,
         boot::kDetailLoadCommandTries},
        {"region handshake refused", {Exchange::RegionHandshake, Fault::Refuse, 0, bootsim::kForever}, 25, 165},
        {"region table refused six times", {Exchange::RegionTable, Fault::Refuse, 0, 6}, 25, 170},
        {"segment request refused", {Exchange::SegmentRequest, Fault::Refuse, 0, bootsim::kForever}, 43, 60},
        {"segment request answered for another segment",
         {Exchange::SegmentRequest, Fault::WrongAnswer, 0, bootsim::kForever}, 43, 60},
        {"a line refused seven times", {Exchange::ImageLine, Fault::Refuse, 2, 7}, 38, 70},
        {"a line unanswered, recapture unanswered", {Exchange::ImageLine, Fault::NoAnswer, 1}, 24, 70,
         {{Exchange::Recapture, Fault::NoAnswer, 0, bootsim::kForever}}},
        {"segment not closed", {Exchange::EndOfSegment, Fault::Refuse}, 43, 22},
        {"burn not acknowledged", {Exchange::BurnCommand, Fault::Refuse}, 40, 80},
        {"burn of other segments", {Exchange::BurnCommand, Fault::WrongAnswer}, 40, 85},
        {"burn error report", {Exchange::Burn, Fault::ErrorReport, 0, 1, 0}, 41, 95},
        {"burnt segment not listed", {Exchange::Burn, Fault::WrongAnswer}, 40, 105},
        {"burn answered otherwise", {Exchange::Burn, Fault::Refuse}, 40, 100},
        {"no burn start", {Exchange::Burn, Fault::NoAnswer}, 24, 0},
        {"checksum not started", {Exchange::ChecksumRequest, Fault::Refuse}, 43, 27},
        {"checksum not computed", {Exchange::ChecksumRequest, Fault::ErrorReport}, 43, 28},
        {"link dropped in a line", {Exchange::ImageLine, Fault::DropLink, 4}, 21, 0},
    };
    const std::string hex = bootsim::FormatIntelHex(FourSegmentImage());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BootPeerRun run;
        run.Start({MegabyteDrive()});
        ASSERT_FALSE(HasFatalFailure());
        run.WriteModule(1, {{"FIRM.HEX", hex}});
        ASSERT_EQ(run.Analyse(1), 0);
        ASSERT_TRUE(run.server.Inject(test.rule));
        for (const FaultRule& rule : test.more)
            ASSERT_TRUE(run.server.Inject(rule));
        EXPECT_NE(run.Program(boot::kOperationProgram), 0);
        ASSERT_EQ(run.ErrorBoxes().size(), 1u) << run.report.pane;
        // A line that hangs up while the program is sending fails the send
        // rather than the wait for the answer: either is the one report.
        const bool sendFailed = test.rule.fault == Fault::DropLink && run.FatalWith(Text(23), test.detail);
        EXPECT_TRUE(run.FatalWith(Text(test.message), test.detail) || sendFailed) << run.ErrorBoxes()[0].text;
        EXPECT_EQ(run.result.messageId, sendFailed ? 23 : test.message);
        EXPECT_FALSE(run.PortOpen());
        EXPECT_TRUE(run.boot->Engine().fatal);
        EXPECT_EQ(run.Peer().Log().closings, 0) << "no closing 0x16 after the report";
    }
}

TEST_F(ProgramTest, ABurnErrorReportFillsTheRequest) {
    StartWith(bootsim::FormatIntelHex(FourSegmentImage()), {MegabyteDrive()});
    ASSERT_TRUE(run_.server.Inject({Exchange::Burn, Fault::ErrorReport, 0, 1, 0}));
    BootProgRequest_st request = run_.Request(boot::kOperationProgram);
    EXPECT_NE(run_.Program(request), 0);
    const bootsim::ErrorValues e = run_.Peer().Config().burnError;
    EXPECT_EQ(request.burnErrorKind, 0u);
    EXPECT_EQ(request.burnFlashErrorAddress, e.address);
    EXPECT_EQ(request.burnRamErrorAddress, e.address2);
    EXPECT_EQ(request.burnDataFlash, e.dataFlash);
    EXPECT_EQ(request.burnDataRam, e.dataRam);
    EXPECT_TRUE(Contains(run_.ErrorBoxes()[0].text, "FlashErr 0x" + win::FormatHex(e.address)));
}

TEST_F(ProgramTest, AfterTheFatalReportTheDebugLogTakesNothingMore) {
    StartWith(bootsim::FormatIntelHex(FourSegmentImage()), {MegabyteDrive(), 1});
    ASSERT_TRUE(run_.server.Inject({Exchange::ImageLine, Fault::Refuse, 2, 7}));
    EXPECT_NE(run_.Program(boot::kOperationProgram), 0);
    std::string log = run_.dir.Read("work/serie.hex");
    size_t report = log.rfind("\r\n Error PC 38 en la linea");
    ASSERT_NE(report, std::string::npos);
    EXPECT_EQ(log.find('\n', report + 2), log.size() - 1) << "the report's line is the log's last";
    EXPECT_EQ(run_.Peer().Log().burnCommands.size(), 0u);
}

// --- parts that need no drive ----------------------------------------------

TEST(ChecksumRegionMessage, IsBuiltByteForByte) {
    boot::RegionTable_st table;
    table.pairCount = 1;
    table.value = 0x10;
    table.pairs = {{0x0, 0x3FFFF}};
    EXPECT_THAT(BuildChecksumRegionMessage(table, 0),
                ElementsAre(0x1A, 0x0F, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03,
                            0x00, 0xEE));
    table.pairCount = 2;
    table.pairs.push_back({0x1000, 0x1FFF});
    Bytes two = BuildChecksumRegionMessage(table, 3);
    ASSERT_EQ(two.size(), 25u);
    EXPECT_EQ(two[1], 23);
    EXPECT_EQ(two[3], 3);
    uint8_t sum = 0;
    for (size_t i = 2; i < two.size(); ++i)
        sum = static_cast<uint8_t>(sum + two[i]);
    EXPECT_EQ(sum, 0);
}

TEST(ChecksumRegionMessage, RefusesTablesThatDoNotFitOneMessage) {
    boot::RegionTable_st table;
    table.pairCount = 16;
    table.pairs.assign(16, {0, 1});
    EXPECT_TRUE(BuildChecksumRegionMessage(table, 0).empty()) << "7 + 8 x 16 is above 127";
    table.pairCount = 15;
    table.pairs.resize(15);
    EXPECT_EQ(BuildChecksumRegionMessage(table, 0).size(), 7u + 8 * 15 + 2);
    table.pairCount = 14;
    EXPECT_TRUE(BuildChecksumRegionMessage(table, 0).empty()) << "a count that belies the pairs";
}

TEST(ProgrammingOperation, OnlyEraseReadAndModulesProgramNothing) {
    for (int operation = 0; operation <= 10; ++operation) {
        const bool programs = operation != 3 && operation != 4 && operation != 5 && operation != 8;
        EXPECT_EQ(boot::IsProgrammingOperation(operation), programs ? 1 : 0) << operation;
    }
}

}  // namespace
