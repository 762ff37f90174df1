// The entry points on native links: a scripted drive behind a sim: port and
// behind a pseudo-terminal, handles, callbacks, drive files on both sides,
// and calls from two threads.
#include "platform/vcom/VCom.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/FileTransfer.h"
#include "platform/vcom/LinkTable.h"
#include "platform/vcom/PortTransport.h"
#include "platform/win/paths.h"
#include "tests/platform/vcom/ScriptedDrives.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace vcom;
using vcomtest::Bytes;
using vcomtest::NativeDrive;
using vcomtest::ToBytes;

constexpr int kSimPort = 1;
constexpr int kBaud = 115200;

struct ProgressCall {
    int done;
    int total;
    bool operator==(const ProgressCall&) const = default;
};

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

class VComTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::SetProgramFolder(home_.Path());
        SetSimulatorPeerFactory([this](const std::string& profile) -> std::shared_ptr<Peer> {
            return profile == "native" ? drive_ : nullptr;
        });
        MapPorts("1=sim:native\r\n2=sim:missing\r\n3=/nonexistent/tty\r\n");
    }

    void TearDown() override
    {
        for (int handle : opened_)
            VCOM_Close(handle);
        SetSimulatorPeerFactory({});
        win::SetProgramFolder("");
    }

    void MapPorts(const std::string& lines) { home_.Write("Config/ports.ini", "[PORTS]\r\n" + lines); }

    int Open(int port = kSimPort, int node = 0)
    {
        int handle = 0;
        int code = DRIVE_Open(port, kBaud, kModeFullDuplex, node, &handle);
        EXPECT_EQ(code, kOk);
        if (code == kOk)
            opened_.push_back(handle);
        return handle;
    }

    // Keeps the progress calls; stopAt: the call (1-based) that asks to stop.
    void RecordProgress(int handle, int stopAt = 0)
    {
        TransferCallbacks callbacks;
        callbacks.progress = [this, stopAt](int done, int total) {
            progress_.push_back({done, total});
            return stopAt != 0 && static_cast<int>(progress_.size()) == stopAt ? 1 : 0;
        };
        ASSERT_EQ(Vexnet_SetCallbacks(handle, &callbacks), kOk);
    }

    int Requests(native::Function function)
    {
        std::lock_guard lock(drive_->mutex);
        return drive_->requests[static_cast<uint8_t>(function)];
    }

    testsupport::TempDir home_;
    std::shared_ptr<NativeDrive> drive_ = std::make_shared<NativeDrive>();
    std::vector<int> opened_;
    std::vector<ProgressCall> progress_;
};

TEST_F(VComTest, OpenRefusesBadArgumentsAndPortsWithoutADrive)
{
    struct Case {
        const char* name;
        int port, baud, mode, node;
        bool nullHandle;
        int code;
    };
    const Case cases[] = {
        {"no handle pointer", kSimPort, kBaud, kModeFullDuplex, 0, true, kBadArgument},
        {"baud 0", kSimPort, 0, kModeFullDuplex, 0, false, kBadArgument},
        {"mode 1", kSimPort, kBaud, 1, 0, false, kBadArgument},
        {"node 255 is reserved", kSimPort, kBaud, kModeFullDuplex, 255, false, kBadArgument},
        {"negative node", kSimPort, kBaud, kModeFullDuplex, -1, false, kBadArgument},
        {"simulator profile missing", 2, kBaud, kModeFullDuplex, 0, false, kPortNotFound},
        {"no device behind the path", 3, kBaud, kModeFullDuplex, 0, false, kPortNotFound},
        {"port number the map cannot give", 300, kBaud, kModeFullDuplex, 0, false, kPortNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int handle = -7;
        EXPECT_EQ(DRIVE_Open(c.port, c.baud, c.mode, c.node, c.nullHandle ? nullptr : &handle), c.code);
        EXPECT_EQ(handle, -7);
    }
    EXPECT_EQ(LinkTable::Instance().Count(), 0u);

    int handle = 0;
    ASSERT_EQ(DRIVE_Open(kSimPort, kBaud, kModeHalfDuplex, 254, &handle), kOk);
    EXPECT_EQ(VCOM_Close(handle), kOk);
}

// A port mapped to what is no serial port says so, not that it is missing
// or that the line was lost.
TEST_F(VComTest, OpenTellsAPathThatIsNoSerialPort)
{
    const std::string plain = home_.Write("plain.txt", "x");
    MapPorts("4=" + plain + "\r\n5=/dev/null\r\n6=" + home_.Path() + "\r\n7=/dev/" + std::string(2 * 1024 * 1024, 't') +
             "\r\n");
    const struct {
        const char* name;
        int port;
        int code;
    } cases[] = {
        {"a plain file", 4, kNotSerialPort},
        {"a device that is no serial port", 5, kNotSerialPort},
        {"a folder", 6, kNotSerialPort},
        {"a 2 MB path", 7, kPortPathTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int handle = -7;
        EXPECT_EQ(DRIVE_Open(c.port, kBaud, kModeFullDuplex, 0, &handle), c.code);
        EXPECT_EQ(handle, -7);
    }
    EXPECT_EQ(LinkTable::Instance().Count(), 0u);
}

TEST_F(VComTest, ClosingAHandleThatIsNotOpenIsTheSilentCode)
{
    EXPECT_EQ(VCOM_Close(0), kSilentClose);
    EXPECT_EQ(VCOM_Close(123456), kSilentClose);

    int handle = Open();
    EXPECT_EQ(VCOM_IsActive(handle), 1);
    EXPECT_EQ(VCOM_Close(handle), kOk);
    EXPECT_EQ(VCOM_IsActive(handle), 0);
    EXPECT_EQ(VCOM_Close(handle), kSilentClose);

    std::string value = "old";
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kBadHandle);
    EXPECT_EQ(value, "");
    EXPECT_EQ(VCOM_WriteVar(handle, "GV7", "1"), kBadHandle);

    // A new link never gets the handle just closed.
    int next = Open();
    EXPECT_NE(next, handle);
}

TEST_F(VComTest, ReadsAndWritesVariablesByName)
{
    int handle = Open();
    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(VCOM_WriteVar(handle, "PP159.3", "-250"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle, "PP159.3", value), kOk);
    EXPECT_EQ(value, "-250");

    struct Case {
        const char* name;
        std::function<int()> call;
        int code;
    };
    std::string kept;
    const Case reads[] = {
        {"unknown name", [&] { return VCOM_ReadVar(handle, "GV9", kept); }, kRefusedName},
        {"null name", [&] { return VCOM_ReadVar(handle, nullptr, kept); }, kBadArgument},
        {"empty name", [&] { return VCOM_ReadVar(handle, "", kept); }, kBadArgument},
        {"name too long for the protocol", [&] { return VCOM_ReadVar(handle, std::string(256, 'G').c_str(), kept); },
         kBadArgument},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.name);
        kept = "stale";
        EXPECT_EQ(c.call(), c.code);
        EXPECT_EQ(kept, "") << "a failed read leaves nothing stale";
    }
    const Case writes[] = {
        {"refused value", [&] { return VCOM_WriteVar(handle, "GV7", "refuse"); }, kRefusedValue},
        {"unknown name", [&] { return VCOM_WriteVar(handle, "XX1", "1"); }, kRefusedName},
        {"null value", [&] { return VCOM_WriteVar(handle, "GV7", nullptr); }, kBadArgument},
        {"null name", [&] { return VCOM_WriteVar(handle, nullptr, "1"); }, kBadArgument},
        {"value too long for the protocol", [&] { return VCOM_WriteVar(handle, "GV7", std::string(1024, '1').c_str()); },
         kRefusedValue},
    };
    for (const Case& c : writes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.code);
    }
    std::lock_guard lock(drive_->mutex);
    EXPECT_EQ(drive_->vars["GV7"], "5817");
}

TEST_F(VComTest, RegistersAreNotPossibleOnANativeLink)
{
    int handle = Open();
    uint16_t values[4] = {};
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, 61, values, 4), kNotPossibleOnLink);
    EXPECT_EQ(DRIVE_WriteMultipleRegisters(handle, 61, values, 4), kNotPossibleOnLink);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, 61, nullptr, 4), kBadArgument);
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, 61, values, 0), kBadArgument);
}

TEST_F(VComTest, ReadDomGivesTheBytesDeliveredAsHexText)
{
    drive_->domain = Pattern(3000, 0xA0);
    int handle = Open();

    std::string text;
    int length = 4;
    ASSERT_EQ(VCOM_ReadDom(handle, "OSC", text, &length), kOk);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(text, "A0A7AEB5");

    length = 5000;  // more than the domain holds
    ASSERT_EQ(VCOM_ReadDom(handle, "OSC", text, &length), kOk);
    EXPECT_EQ(length, 3000);
    ASSERT_EQ(text.size(), 6000u);
    EXPECT_EQ(text.substr(5996), "9AA1");

    length = 16;
    EXPECT_EQ(VCOM_ReadDom(handle, "NONE", text, &length), kRefusedName);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text, "");
    length = -1;
    EXPECT_EQ(VCOM_ReadDom(handle, "OSC", text, &length), kBadArgument);
    EXPECT_EQ(VCOM_ReadDom(handle, "OSC", text, nullptr), kBadArgument);
}

TEST_F(VComTest, ReadTabWritesTheLocalFileWithProgressPerChunk)
{
    const int total = static_cast<int>(2 * native::kChunkBytes + 268);
    const int chunk = static_cast<int>(native::kChunkBytes);
    const Bytes table = Pattern(static_cast<size_t>(total), 1);
    drive_->files["1.PAR"] = table;
    drive_->files["7.MOT"] = ToBytes("motor file");
    int handle = Open();
    RecordProgress(handle);

    // The folder is a program path; missing folders are made.
    ASSERT_EQ(VCOM_ReadTab(handle, "TMP\\", "1.PAR", "TMP.TMP"), kOk);
    EXPECT_EQ(ToBytes(home_.Read("TMP/TMP.TMP")), table);
    EXPECT_EQ(progress_, (std::vector<ProgressCall>{{chunk, total}, {2 * chunk, total}, {total, total}}));

    ASSERT_EQ(VCOM_ReadTab(handle, (home_.Path() + "/TMP").c_str(), "*.mot", "motor.txt"), kOk);
    EXPECT_EQ(home_.Read("TMP/motor.txt"), "motor file");

    // An empty file has no chunk; progress is called once.
    drive_->files["EMPTY.CFG"] = {};
    progress_.clear();
    ASSERT_EQ(VCOM_ReadTab(handle, "TMP", "EMPTY.CFG", "empty.cfg"), kOk);
    EXPECT_EQ(home_.Read("TMP/empty.cfg"), "");
    EXPECT_EQ(progress_, (std::vector<ProgressCall>{{0, 0}}));
}

// A drive file that finds no space on this computer's disk says so: no
// folder or permission the user could check would mend it.
TEST_F(VComTest, ReadTabOntoAFullDiskSaysTheDiskIsFull)
{
    drive_->files["1.PAR"] = Pattern(2000, 9);
    const std::string full = home_.MakeFolder("full");
    const testsupport::FullDiskOutcome outcome = testsupport::RunWithFullDisk(full, [&] {
        int handle = 0;
        if (DRIVE_Open(kSimPort, kBaud, kModeFullDuplex, 0, &handle) != kOk)
            return false;
        const int code = VCOM_ReadTab(handle, full.c_str(), "1.PAR", "TMP.TMP");
        VCOM_Close(handle);
        return code == kLocalDiskFull;
    });
    if (outcome == testsupport::FullDiskOutcome::Unavailable)
        GTEST_SKIP() << "no private mount can be made here";
    EXPECT_EQ(outcome, testsupport::FullDiskOutcome::Passed);
    // Elsewhere the same transfer goes through.
    int handle = Open();
    EXPECT_EQ(VCOM_ReadTab(handle, full.c_str(), "1.PAR", "TMP.TMP"), kOk);
}

TEST_F(VComTest, AFailedReadTabLeavesTheLocalFileAsItWas)
{
    drive_->files["1.PAR"] = Pattern(2000, 9);
    home_.Write("TMP/TMP.TMP", "old table");
    int handle = Open();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* remote;
        const char* local;
        int code;
    };
    const Case cases[] = {
        {"no such drive file", [] {}, "9.PAR", "TMP.TMP", kFileNotFound},
        {"progress asks to stop", [&] { RecordProgress(handle, 2); }, "1.PAR", "TMP.TMP", kTransferStopped},
        {"answers damaged on every attempt", [&] { drive_->faults.corruptAnswers = 3 * 8; }, "1.PAR", "TMP.TMP",
         kBadFrame},
        {"local name is a pattern", [] {}, "1.PAR", "*.TMP", kBadArgument},
        {"empty remote name", [] {}, "", "TMP.TMP", kBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(VCOM_ReadTab(handle, "TMP", c.remote, c.local), c.code);
        EXPECT_EQ(home_.Read("TMP/TMP.TMP"), "old table");
        drive_->faults = {};
        TransferCallbacks none;
        Vexnet_SetCallbacks(handle, &none);
    }
    EXPECT_EQ(VCOM_ReadTab(handle, nullptr, "1.PAR", "TMP.TMP"), kBadArgument);

    // A target that cannot be written: the content came, the local side fails.
    home_.MakeFolder("TMP/DIR.TMP");
    EXPECT_EQ(VCOM_ReadTab(handle, "TMP", "1.PAR", "DIR.TMP"), kLocalFileError);
    EXPECT_TRUE(std::filesystem::is_directory(home_ / "TMP/DIR.TMP"));
}

TEST_F(VComTest, WriteTabSendsTheLocalFileWhole)
{
    const int total = static_cast<int>(2 * native::kChunkBytes + 76);
    const int chunk = static_cast<int>(native::kChunkBytes);
    const Bytes table = Pattern(static_cast<size_t>(total), 3);
    home_.Write("TMP/TMP.TMP", std::string(table.begin(), table.end()));
    home_.Write("TMP/b.mot", "second");
    home_.Write("TMP/a.mot", "first");
    int handle = Open();
    RecordProgress(handle);

    ASSERT_EQ(VCOM_WriteTab(handle, "TMP", "TMP.TMP", "1.PAR"), kOk);
    EXPECT_EQ(progress_, (std::vector<ProgressCall>{{chunk, total}, {2 * chunk, total}, {total, total}}));
    // A local pattern sends the first match in name order.
    ASSERT_EQ(VCOM_WriteTab(handle, "TMP", "*.MOT", "1.MOT"), kOk);
    {
        std::lock_guard lock(drive_->mutex);
        EXPECT_EQ(drive_->files["1.PAR"], table);
        EXPECT_EQ(drive_->files["1.MOT"], ToBytes("first"));
    }

    // Four empty callbacks remove them.
    TransferCallbacks none;
    ASSERT_EQ(Vexnet_SetCallbacks(handle, &none), kOk);
    progress_.clear();
    ASSERT_EQ(VCOM_WriteTab(handle, "TMP", "b.mot", "2.MOT"), kOk);
    EXPECT_TRUE(progress_.empty());
    EXPECT_EQ(Vexnet_SetCallbacks(handle, nullptr), kBadArgument);
}

TEST_F(VComTest, WriteTabSendsNothingWhenTheLocalFileCannotBeRead)
{
    home_.MakeFolder("TMP/folder.par");
    int handle = Open();
    const int begunBefore = Requests(native::Function::FileWriteBegin);
    struct Case {
        const char* name;
        const char* local;
        const char* remote;
        int code;
    };
    const Case cases[] = {
        {"missing file", "NONE.PAR", "1.PAR", kLocalFileError},
        {"a folder", "folder.par", "1.PAR", kLocalFileError},
        {"a pattern nothing matches", "*.XYZ", "1.PAR", kLocalFileError},
        {"remote name is a pattern", "folder.par", "*.PAR", kBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VCOM_WriteTab(handle, "TMP", c.local, c.remote), c.code);
    }
    EXPECT_EQ(Requests(native::Function::FileWriteBegin), begunBefore);
    std::lock_guard lock(drive_->mutex);
    EXPECT_TRUE(drive_->files.empty());
}

TEST_F(VComTest, LocalPathsJoinTheFolderAndTheName)
{
    struct Case {
        const char* name;
        std::string folder;
        const char* local;
        std::string expected;
    };
    const Case cases[] = {
        {"program path with backslash", "TMP\\", "TMP.TMP", home_.Path() + "/TMP/TMP.TMP"},
        {"program path without separator", "TMP", "x.par", home_.Path() + "/TMP/x.par"},
        {"absolute folder", "/var/tmp/", "a.b", "/var/tmp/a.b"},
        {"empty folder is the program folder", "", "a.b", home_.Path() + "/a.b"},
        {"the root", "/", "a.b", "/a.b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalFilePath(c.folder, c.local), c.expected);
    }
}

TEST_F(VComTest, ACallOnTheSameHandleFromInsideACallbackDoesNotWaitForItself)
{
    drive_->files["1.PAR"] = Pattern(2 * native::kChunkBytes + 100, 5);  // three chunks
    int handle = Open();
    std::vector<int> inner;
    TransferCallbacks callbacks;
    callbacks.progress = [&](int, int) {
        std::string value;
        inner.push_back(VCOM_ReadVar(handle, "GV2", value));
        return 0;
    };
    ASSERT_EQ(Vexnet_SetCallbacks(handle, &callbacks), kOk);
    EXPECT_EQ(VCOM_ReadTab(handle, "TMP", "1.PAR", "x.par"), kOk);
    EXPECT_EQ(inner, (std::vector<int>{kDriveBusy, kDriveBusy, kDriveBusy}));
}

TEST_F(VComTest, CallsFromTwoThreadsOnOneHandleTakeTurns)
{
    drive_->faults.delay = std::chrono::milliseconds(5);
    int handle = Open();
    std::atomic<int> failures{0};
    auto worker = [&](const char* name) {
        for (int i = 0; i < 10; ++i) {
            std::string value;
            if (VCOM_ReadVar(handle, name, value) != kOk || value.empty())
                ++failures;
        }
    };
    std::thread a(worker, "GV2");
    std::thread b(worker, "GV7");
    // A write from a third thread joins the queue.
    std::thread c([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        int code = VCOM_WriteVar(handle, "GV7", "5817");
        if (code != kOk)
            ++failures;
    });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures, 0);
    std::lock_guard lock(drive_->mutex);
    EXPECT_EQ(drive_->overlaps, 0);
    EXPECT_EQ(drive_->requests[static_cast<uint8_t>(native::Function::ReadVar)], 20);
}

TEST_F(VComTest, CloseWaitsForTheCallRunningOnTheHandle)
{
    drive_->faults.delay = std::chrono::milliseconds(50);
    int handle = Open();
    std::string value;
    int readCode = -1;
    std::thread reader([&] { readCode = VCOM_ReadVar(handle, "GV2", value); });
    // The request is in: the reader holds the handle until its answer.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        std::lock_guard lock(drive_->mutex);
        return drive_->requests[static_cast<uint8_t>(native::Function::ReadVar)] > 0;
    }));
    EXPECT_EQ(VCOM_Close(handle), kOk);
    reader.join();
    EXPECT_EQ(readCode, kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kBadHandle);
}

TEST_F(VComTest, NoFreeHandleIsItsOwnCode)
{
    for (int i = 0; i < kMaxLinks; ++i)
        Open();
    int handle = 0;
    EXPECT_EQ(DRIVE_Open(kSimPort, kBaud, kModeFullDuplex, 0, &handle), kTooManyLinks);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(VCOM_Close(opened_.back()), kOk);
    opened_.pop_back();
    Open();
}

TEST_F(VComTest, ALostLineIsReportedAndOpenedAgainAtTheNextCall)
{
    int handle = Open();
    drive_->faults.hangUpAfterAnswers = 1;
    std::string value;
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kPortLost);
    EXPECT_EQ(VCOM_IsActive(handle), 0);
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(VCOM_IsActive(handle), 1);
}

TEST_F(VComTest, DriveThatDoesNotAnswerGivesNoAnswerAndTheNextCallWorks)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int node;
        int code;
    };
    const Case cases[] = {
        {"drive at another baud rate", [&] { drive_->answersAtBaud = 9600; }, 0, kNoAnswer},
        {"another node", [&] { drive_->node = 4; }, 5, kNoAnswer},
        {"the first two answers lost", [&] { drive_->faults.loseAnswers = 2; }, 0, kOk},
        {"every answer damaged", [&] { drive_->faults.corruptAnswers = 3; }, 0, kBadFrame},
        {"its own node", [&] { drive_->node = 4; }, 4, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        int handle = Open(kSimPort, c.node);
        std::string value;
        EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), c.code);
        drive_->answersAtBaud.reset();
        drive_->faults = {};
        EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), c.node == 5 ? kNoAnswer : kOk);
        drive_->node = 0;
    }
}

TEST_F(VComTest, EveryEntryPointOverAPseudoTerminal)
{
    vcomtest::PtyServer server(drive_, kBaud);
    ASSERT_TRUE(server.Ok());
    MapPorts("4=" + server.SlavePath() + "\r\n");
    drive_->files["1.PAR"] = Pattern(native::kChunkBytes + 200, 2);  // two chunks
    drive_->domain = {0x12, 0x34, 0xAB};
    home_.Write("TMP/up.mot", "motor");

    int handle = Open(4);
    RecordProgress(handle);
    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 AXIS");
    EXPECT_EQ(VCOM_WriteVar(handle, "GV7", "6293"), kOk);
    EXPECT_EQ(VCOM_ReadVar(handle, "NOPE", value), kRefusedName);
    int length = 3;
    ASSERT_EQ(VCOM_ReadDom(handle, "OSC", value, &length), kOk);
    EXPECT_EQ(value, "1234AB");
    ASSERT_EQ(VCOM_ReadTab(handle, "TMP", "1.PAR", "TMP.TMP"), kOk);
    EXPECT_EQ(ToBytes(home_.Read("TMP/TMP.TMP")), Pattern(native::kChunkBytes + 200, 2));
    ASSERT_EQ(VCOM_WriteTab(handle, "TMP", "up.mot", "1.MOT"), kOk);
    EXPECT_EQ(progress_.size(), 3u);
    uint16_t registers[2] = {};
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, 1, registers, 2), kNotPossibleOnLink);
    EXPECT_EQ(VCOM_IsActive(handle), 1);

    // The device's far end vanishes: the port is lost, and stays so.
    {
        std::lock_guard lock(drive_->mutex);
        drive_->faults.hangUpAfterAnswers = 1;
    }
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.HungUp(); }));
    EXPECT_EQ(VCOM_ReadVar(handle, "GV2", value), kPortLost);
    EXPECT_EQ(VCOM_IsActive(handle), 0);
    EXPECT_NE(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(VCOM_Close(handle), kOk);
    opened_.clear();
    std::lock_guard lock(drive_->mutex);
    EXPECT_EQ(drive_->files["1.MOT"], ToBytes("motor"));
}

TEST_F(VComTest, ASecondOpenOfTheSameDeviceIsBusy)
{
    vcomtest::PtyServer server(drive_, kBaud);
    ASSERT_TRUE(server.Ok());
    MapPorts("4=" + server.SlavePath() + "\r\n");
    Open(4);
    int second = 0;
    EXPECT_EQ(DRIVE_Open(4, kBaud, kModeFullDuplex, 0, &second), kPortBusy);
}

}  // namespace
