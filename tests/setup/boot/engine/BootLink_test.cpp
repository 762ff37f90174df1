#include "setup/boot/engine/BootLink.h"

#include "platform/pln/PLN.h"
#include "platform/serial/PtyPair.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "setup/boot/engine/BootTexts.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using boot::RecordingBootReport;
using serial::PtyPair;
using serial::SerialError;
using testsupport::TempDir;
using Bytes = std::vector<uint8_t>;

constexpr int kPort = 7;
constexpr uint32_t kTimeUnitMs = 100;
constexpr int kPeerWaitMs = 2000;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An engine with its port open on a pseudo-terminal; the test plays the drive
// on the master side.
class Link {
public:
    Link() {
        EXPECT_EQ(peer.Open(), SerialError::Ok);
        win::SetProgramFolder(home.Path());
        home.Write("Config/ports.ini", "[PORTS]\r\n" + std::to_string(kPort) + "=" + peer.SlavePath() + "\r\n");
        home.Write("msg.cfg",
                   "#Msg1,20:not open;#Msg1,21:line failed;#Msg1,23:send failed;#Msg1,24:no answer;"
                   "#Msg1,25:wait failed;#Msg1,31:capturing;#Msg1,90:stopped;#Msg1,12:in use;#Msg1,15:cannot open;");
        engine.report = &report;
        engine.programFolder = home.Path() + "/";
        engine.workingFolder = home.Path() + "/";
        engine.port = kPort;
        engine.baudHundreds = 1152;
        engine.timeUnitMs = kTimeUnitMs;
        EXPECT_TRUE(BootOpenSerial(engine).IsOk());
    }
    ~Link() {
        PLN_ClosePort(kPort);
        win::SetProgramFolder("");
    }

    void Drive(const Bytes& bytes) { EXPECT_EQ(peer.Write(bytes.data(), bytes.size(), kPeerWaitMs), SerialError::Ok); }
    // What the engine sent, waiting at most waitMs for the first byte.
    Bytes Sent(int waitMs = 100) {
        Bytes out;
        uint8_t buffer[512];
        for (;;) {
            serial::ReadResult r = peer.Read(buffer, sizeof buffer, out.empty() ? waitMs : 20);
            out.insert(out.end(), buffer, buffer + r.count);
            if (r.count == 0)
                return out;
        }
    }
    Bytes Message() const { return Bytes(engine.message.begin(), engine.message.begin() + engine.messageLength); }

    TempDir home;
    PtyPair peer;
    RecordingBootReport report;
    BootEngine_st engine;
};

// --- framing -----------------------------------------------------------------

TEST(BootLinkFraming, ReceivesOneFramedMessage) {
    struct Case {
        const char* name;
        Bytes wire;      // the drive's bytes; a sentinel 0x77 follows them
        Bytes message;   // engine.message[0 .. messageLength)
    } cases[] = {
        {"one-byte acknowledgement", {0x11}, {0x11}},
        {"segment acknowledgement", {0x2C, 0x05}, {0x2C, 0x05}},
        {"command identifier takes the header's place", {0x2F, 0xA1}, {0xA1}},
        {"seven-byte command", {0x7F, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"short message with code", {0x32, 0xAA, 0xBB}, {0x32, 0xAA, 0xBB}},
        {"extended: L counts the whole message", {0x1A, 0x06, 1, 2, 3, 4}, {0x1A, 0x06, 1, 2, 3, 4}},
        {"extended of 127 bytes", [] {
             Bytes b{0x1A, 127};
             for (int i = 0; i < 125; ++i) b.push_back(static_cast<uint8_t>(i));
             return b;
         }(), [] {
             Bytes b{0x1A, 127};
             for (int i = 0; i < 125; ++i) b.push_back(static_cast<uint8_t>(i));
             return b;
         }()},
        // Outside the framing: delivered as they came, nothing more read.
        {"extended length below 2", {0x1A, 0x01}, {0x1A, 0x01}},
        {"extended length above 127", {0x1A, 0xC8}, {0x1A, 0xC8}},
        {"header 0x80 and above", {0x85}, {0x85}},
        {"header with length 0", {0x05}, {0x05}},
        {"one-byte 0xF header", {0x1F}, {0x1F}},
    };
    for (const Case& c : cases) {
        Link link;
        Bytes wire = c.wire;
        wire.push_back(0x77);
        link.Drive(wire);
        const boot::BootValue<int> received = BootReceiveMessage(link.engine, kTimeUnitMs * 5);
        EXPECT_EQ(received.value, 0) << c.name;
        EXPECT_TRUE(received.IsOk()) << c.name;
        EXPECT_EQ(link.Message(), c.message) << c.name;
        uint8_t next = 0;
        EXPECT_EQ(BootReadChar(link.engine, &next, kTimeUnitMs * 5).value, 0) << c.name;
        EXPECT_EQ(next, 0x77) << c.name << ": the message took the wrong number of bytes";
    }
}

TEST(BootLinkFraming, SendsTheLengthItsHeaderGives) {
    struct Case {
        const char* name;
        Bytes buffer;
        std::optional<Bytes> wire;  // empty: refused, nothing sent
    } cases[] = {
        {"two-byte command", {0x2F, 0xA0, 0xEE, 0xEE}, Bytes{0x2F, 0xA0}},
        {"four-byte request", {0x4E, 1, 2, 3, 0xEE}, Bytes{0x4E, 1, 2, 3}},
        {"extended: L counts the bytes after it", {0x1A, 0x03, 1, 2, 3, 0xEE}, Bytes{0x1A, 0x03, 1, 2, 3}},
        {"extended longer than the buffer", {0x1A, 0x05, 1}, std::nullopt},
        {"extended length negative", {0x1A, 0x80, 0}, std::nullopt},
        {"header of length 0", {0x05, 1}, std::nullopt},
        {"header longer than the buffer", {0x4E, 1}, std::nullopt},
        {"empty buffer", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Link link;
        const boot::BootResult sent = BootSendMessage(link.engine, c.buffer);
        if (c.wire) {
            EXPECT_TRUE(sent.IsOk()) << c.name;
            EXPECT_EQ(link.Sent(), *c.wire) << c.name;
        } else {
            EXPECT_TRUE(sent.IsFailed()) << c.name;
            EXPECT_EQ(sent.messageId, 23) << c.name;
            EXPECT_EQ(sent.detail, 206u) << c.name;
            EXPECT_TRUE(link.engine.fatal) << c.name;
            EXPECT_TRUE(link.Sent(50).empty()) << c.name;
            ASSERT_EQ(link.report.boxes.size(), 1u) << c.name;
            EXPECT_TRUE(Contains(link.report.boxes[0].text, "send failed")) << c.name;
        }
    }
}

// --- waits and link failures ----------------------------------------------------

TEST(BootLinkWaits, ToleratedTimeOutIsReturnedNotReported) {
    Link link;
    link.engine.timeoutTolerance = true;
    uint8_t byte = 0xEE;
    const boot::BootValue<int> read = BootReadChar(link.engine, &byte, kTimeUnitMs);
    EXPECT_EQ(read.value, boot::kLinkTimedOut);
    EXPECT_EQ(byte, 0);
    EXPECT_TRUE(read.IsOk());
    EXPECT_TRUE(link.report.boxes.empty());
    EXPECT_TRUE(PLN_IsPortOpen(kPort));
    EXPECT_FALSE(link.engine.fatal);
}

TEST(BootLinkWaits, TimeOutIsFatalWithItsContextAndNothingFollows) {
    Link link;
    link.engine.context[0] = 31;
    link.engine.lineNumber = 12;
    uint8_t byte = 0;
    const boot::BootValue<int> read = BootReadChar(link.engine, &byte, kTimeUnitMs);
    EXPECT_EQ(read.value, boot::kLinkTimedOut);
    EXPECT_TRUE(read.IsFailed());
    EXPECT_EQ(read.result.messageId, 24);
    EXPECT_TRUE(link.engine.fatal);
    EXPECT_FALSE(PLN_IsPortOpen(kPort));
    ASSERT_EQ(link.report.boxes.size(), 1u);
    EXPECT_EQ(link.report.boxes[0].text, "no answer  \ncapturing 12 0 0\n");

    // Every later step fails at once: nothing sent, no second report.
    const uint8_t bytes[] = {0x12};
    // Each carries the run's one report (message 24).
    const boot::BootResult raw = BootSendRaw(link.engine, bytes, 1, boot::kLogHex);
    EXPECT_TRUE(raw.IsFailed());
    EXPECT_EQ(raw.messageId, 24);
    EXPECT_EQ(BootSendMessage(link.engine, bytes).messageId, 24);
    EXPECT_EQ(BootWriteChar(link.engine, 0x41, boot::kLogHex), 0);
    const boot::BootValue<int> received = BootReceiveMessage(link.engine, kTimeUnitMs);
    EXPECT_EQ(received.value, boot::kLinkDead);
    EXPECT_EQ(received.result.messageId, 24);
    const boot::BootResult recaptured = BootRecapture(link.engine);
    EXPECT_TRUE(recaptured.IsFailed());
    EXPECT_EQ(recaptured.messageId, 24);
    EXPECT_FALSE(PLN_IsPortOpen(kPort));
    EXPECT_EQ(link.report.boxes.size(), 1u);
    EXPECT_TRUE(link.Sent(50).empty());
}

TEST(BootLinkWaits, LinkFailuresMapToTheirMessages) {
    {
        Link link;  // the drive vanishes
        link.peer.CloseMaster();
        uint8_t byte = 0;
        const boot::BootValue<int> read = BootReadChar(link.engine, &byte, kTimeUnitMs);
        EXPECT_NE(read.value, 0);
        EXPECT_TRUE(read.IsFailed());
        EXPECT_EQ(read.result.messageId, 21);
        ASSERT_EQ(link.report.boxes.size(), 1u);
        EXPECT_TRUE(Contains(link.report.boxes[0].text, "line failed"));
    }
    {
        Link link;  // the port was closed under the engine
        PLN_ClosePort(kPort);
        const boot::BootValue<int> waited = BootWaitChar(link.engine, kTimeUnitMs);
        EXPECT_EQ(waited.value, pln::kNotOpen);
        EXPECT_TRUE(waited.IsFailed());
        EXPECT_EQ(waited.result.messageId, 20);
        ASSERT_EQ(link.report.boxes.size(), 1u);
        EXPECT_TRUE(Contains(link.report.boxes[0].text, "not open"));
    }
}

TEST(BootLinkWaits, StopRequestEndsTheRunAtTheNextWaitOrSend) {
    Link link;
    link.report.stop = true;
    const uint8_t bytes[] = {0x00};
    const boot::BootResult sent = BootSendRaw(link.engine, bytes, 1, boot::kLogRaw);
    EXPECT_TRUE(sent.IsFailed());
    EXPECT_EQ(sent.messageId, boot::kMessageStopped);
    EXPECT_TRUE(link.engine.fatal);
    EXPECT_TRUE(link.Sent(50).empty());
    ASSERT_EQ(link.report.boxes.size(), 1u);
    EXPECT_TRUE(Contains(link.report.boxes[0].text, "stopped"));
}

TEST(BootLinkOpen, AlreadyOpenAndCannotOpen) {
    Link link;
    const boot::BootResult inUse = BootOpenSerial(link.engine);
    EXPECT_TRUE(inUse.IsFailed());
    EXPECT_EQ(inUse.messageId, 12);
    ASSERT_EQ(link.report.boxes.size(), 1u);
    EXPECT_EQ(link.report.boxes[0].text, "\r\n\tin use");
    EXPECT_TRUE(PLN_IsPortOpen(kPort));

    link.engine.port = 200;  // no device under this number
    const boot::BootResult cannotOpen = BootOpenSerial(link.engine);
    EXPECT_TRUE(cannotOpen.IsFailed());
    EXPECT_EQ(cannotOpen.messageId, 15);
    EXPECT_FALSE(link.engine.fatal);
    ASSERT_EQ(link.report.boxes.size(), 2u);
    EXPECT_TRUE(Contains(link.report.boxes[1].text, "\r\n\tcannot open\r\n\t"));  // and the reason
}

TEST(BootLinkLog, TrafficGoesToTheDebugLogOnlyWhenOpen) {
    Link link;
    const uint8_t command[] = {0x2F, 0xA0};
    EXPECT_TRUE(BootSendMessage(link.engine, command).IsOk());
    link.Drive({0x11});
    EXPECT_TRUE(BootReceiveMessage(link.engine, kTimeUnitMs * 5).IsOk());
    EXPECT_TRUE(win::ListDirectory(link.home.Path() + "/*.hex").empty());

    ASSERT_TRUE(link.engine.debugLog.Create(link.home / "serie.hex"));
    EXPECT_TRUE(BootSendMessage(link.engine, command).IsOk());
    link.Drive({0x2C, 0x03});
    EXPECT_TRUE(BootReceiveMessage(link.engine, kTimeUnitMs * 5).IsOk());
    link.engine.debugLog.Close();
    EXPECT_EQ(link.home.Read("serie.hex"),
              "\r\nMsg Env :2FA0\r\nrecibido 0x2c\r\n\r\nRec 2c\r\nRecibiendo msg 0x2c de 1 bytes\r\n"
              "\r\nrecibido 0x3\r\n\r\nRec 3\r\n");
}

// --- recapture ---------------------------------------------------------------------

// The drive side of a recapture: takes the flush and answers each 0x2F 0xA0
// command by the script (nullopt: silence); silent once the script ends.
class RecapturePeer {
public:
    RecapturePeer(PtyPair& pty, std::vector<std::optional<Bytes>> script)
        : pty_(pty), script_(std::move(script)), thread_([this] { Run(); }) {}
    ~RecapturePeer() {
        stop_ = true;
        thread_.join();
    }
    int Commands() const { return commands_; }
    int FlushBytes() const { return flush_; }

private:
    void Run() {
        uint8_t previous = 0;
        while (!stop_) {
            uint8_t byte = 0;
            serial::ReadResult r = pty_.Read(&byte, 1, 10);
            if (r.count == 0)
                continue;
            if (byte == 0x01)
                ++flush_;
            if (previous == 0x2F && byte == 0xA0) {
                size_t index = static_cast<size_t>(commands_++);
                if (index < script_.size() && script_[index])
                    pty_.Write(script_[index]->data(), script_[index]->size(), 1000);
            }
            previous = byte;
        }
    }

    PtyPair& pty_;
    std::vector<std::optional<Bytes>> script_;
    std::atomic<bool> stop_{false};
    std::atomic<int> commands_{0};
    std::atomic<int> flush_{0};
    std::thread thread_;
};

TEST(BootLinkRecapture, Scripts) {
    const std::optional<Bytes> silent;
    const Bytes captured{0x2F, 0xA1};
    const Bytes other{0x12};
    auto repeat = [](std::optional<Bytes> entry, int n) { return std::vector<std::optional<Bytes>>(n, entry); };
    auto join = [](std::vector<std::vector<std::optional<Bytes>>> parts) {
        std::vector<std::optional<Bytes>> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* name;
        std::vector<std::optional<Bytes>> script;
        int result;
        int commands;
    } cases[] = {
        {"answers at the first try", {captured}, 0, 1},
        {"answers at the third try", join({repeat(silent, 2), {captured}}), 0, 3},
        // Nine time-outs, another message, nine more: the count started again.
        {"another message restarts the count", join({repeat(silent, 9), {other}, repeat(silent, 9), {captured}}), 0,
         20},
        {"ten time-outs, then one more command fails", repeat(silent, 30), 1, 11},
        {"an answer after ten time-outs is too late", join({repeat(silent, 10), {captured}}), 1, 11},
    };
    for (const Case& c : cases) {
        Link link;
        link.engine.timeoutTolerance = true;
        boot::BootResult result;
        int commands = 0;
        int flush = 0;
        {
            RecapturePeer drive(link.peer, c.script);
            result = BootRecapture(link.engine);
            // The peer takes the last bytes sent in its own time.
            testsupport::WaitUntil([&] { return drive.Commands() >= c.commands && drive.FlushBytes() >= 80; });
            commands = drive.Commands();
            flush = drive.FlushBytes();
        }
        EXPECT_EQ(result.IsFailed() ? 1 : 0, c.result) << c.name;
        EXPECT_EQ(result.messageId, 0) << c.name;
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_EQ(flush, 80) << c.name;
        // The recapture makes no report of its own; the caller does.
        EXPECT_TRUE(link.report.boxes.empty()) << c.name;
        EXPECT_FALSE(link.engine.fatal) << c.name;
        EXPECT_TRUE(link.engine.timeoutTolerance) << c.name;
    }
}

TEST(BootLinkRecapture, EndlessOtherAnswersAreBounded) {
    Link link;
    link.engine.timeoutTolerance = true;
    std::vector<std::optional<Bytes>> script(boot::kRecaptureMaxCommands + 5, Bytes{0x12});
    boot::BootResult result;
    int commands = 0;
    {
        RecapturePeer drive(link.peer, script);
        result = BootRecapture(link.engine);
        testsupport::WaitUntil([&] { return drive.Commands() >= boot::kRecaptureMaxCommands; });
        commands = drive.Commands();
    }
    EXPECT_TRUE(result.IsFailed());
    EXPECT_EQ(commands, boot::kRecaptureMaxCommands);
}

}  // namespace
