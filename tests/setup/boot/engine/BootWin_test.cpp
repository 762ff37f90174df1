// CBootWin's phases before programming, end to end against the simulated
// boot program on a pseudo-terminal: capture and loader upload, the RAM-test
// poll, synchronisation and identification, Boot_4.hex.
#include "setup/boot/engine/BootWin.h"

#include "platform/pln/PLN.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/BootTexts.h"
#include "sim/boot/BootPeerServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using bootsim::BootPeerConfig;
using bootsim::BootPeerServer;
using bootsim::Exchange;
using bootsim::Fault;
using bootsim::FaultRule;
using boot::RecordingBootReport;
using testsupport::TempDir;
using Bytes = std::vector<uint8_t>;

constexpr int kPort = 9;
constexpr int kBaud = 115200;
constexpr uint32_t kTimeUnitMs = 100;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string HexPairs(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// One Intel-HEX line with its checksum.
std::string Record(uint16_t address, uint8_t type, const Bytes& data) {
    Bytes bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = static_cast<uint8_t>(sum + b);
    bytes.push_back(static_cast<uint8_t>(-sum));
    return ":" + HexPairs(bytes);
}

Bytes Sequence(size_t n, uint8_t first) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}

// The loader files of the fixture: hex pairs, 16 to a line.
std::string LoaderText(const Bytes& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        text += HexPairs({bytes[i]});
        if (i % 16 == 15)
            text += "\r\n";
    }
    return text;
}

const Bytes kBoot1 = Sequence(40, 1);
const Bytes kBoot12 = Sequence(1100, 3);  // more than one block of 1021
const Bytes kBoot2 = Sequence(25, 5);
const std::vector<std::string> kBoot4 = {
    Record(0, 2, {0x00, 0x00}),
    Record(0x0100, 0, Sequence(16, 0x20)),
    Record(0x0110, 0, Sequence(8, 0x40)),
    Record(0, 1, {}),
};

enum class Phase { Open, Capture, Synchronise, SendBoot4, None };

class BootWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::SetProgramFolder(home_.Path());
        std::optional<std::string> messages = win::ReadFileBytes(testsupport::SourcePath("data/msg.cfg"));
        ASSERT_TRUE(messages);
        home_.Write("msg.cfg", *messages);
        home_.MakeFolder("work");
        WriteLoaders(LoaderText(kBoot1), LoaderText(kBoot12), LoaderText(kBoot2));
        WriteBoot4(kBoot4);
        report_.groupTexts[{28, 54}] = "Cannot count the lines of ";
    }
    void TearDown() override {
        boot_.reset();
        server_.Stop();
        PLN_ClosePort(kPort);
        win::SetProgramFolder("");
    }

    void WriteLoaders(const std::string& boot1, const std::string& boot12, const std::string& boot2) {
        home_.Write("boot1.bin", boot1);
        home_.Write("boot1_2.bin", boot12);
        home_.Write("boot2.bin", boot2);
    }
    void WriteBoot4(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        home_.Write("Boot_4.hex", text);
    }

    // Starts the peer; the loader sizes come from the fixture's files unless
    // a test set its own.
    void StartPeer(BootPeerConfig config = {}, std::vector<FaultRule> faults = {}) {
        if (config.loader1Bytes == 0 && config.loader2Bytes == 0) {
            config.loader1Bytes = static_cast<uint32_t>(kBoot1.size() + kBoot12.size());
            config.loader2Bytes = static_cast<uint32_t>(kBoot2.size());
        }
        ASSERT_EQ(server_.Start(config), serial::SerialError::Ok);
        ASSERT_TRUE(server_.WritePortMap(home_.Path(), kPort));
        for (const FaultRule& rule : faults)
            ASSERT_TRUE(server_.Inject(rule));
    }

    CBootWin& Boot(int debug = 0, std::string workingFolder = {}) {
        BootParams_st params;
        params.debug = debug;
        params.languageIndex = boot::kLanguageEnglish;
        params.workingFolder = workingFolder.empty() ? home_.Path() + "/work" : workingFolder;
        boot_ = std::make_unique<CBootWin>(&report_, &params);
        boot_->SetTimeUnit(kTimeUnitMs);
        return *boot_;
    }

    // Runs the phases in order up to the first failure; the phase that failed.
    Phase RunPhases(BootDeviceInfo_st& info, int ramTest = 1, int deviceCheck = 1) {
        CBootWin& boot = boot_ ? *boot_ : Boot();
        if (boot.OpenPort(kPort, kBaud) != 0)
            return Phase::Open;
        if (boot.Capture(&info) != 0)
            return Phase::Capture;
        if (boot.Synchronise(&info, ramTest, deviceCheck) != 0)
            return Phase::Synchronise;
        if (boot.SendBoot4() != 0)
            return Phase::SendBoot4;
        return Phase::None;
    }

    std::string Text(int id) {
        BootEngine_st engine;
        engine.programFolder = home_.Path() + "/";
        engine.languageIndex = boot::kLanguageEnglish;
        return GetBootText(engine, id);
    }
    std::vector<RecordingBootReport::Box> ErrorBoxes() const { return report_.BoxesWithIcon(win::MB_ICONERROR); }

    TempDir home_;
    BootPeerServer server_;
    RecordingBootReport report_;
    std::unique_ptr<CBootWin> boot_;
};

TEST_F(BootWinTest, PhasesBeforeProgrammingAgainstThePeer) {
    BootPeerConfig config;
    config.captureCode = 0x5A;
    config.deviceCodeLow = config.deviceCodeHigh = 0x20;
    config.manufacturerLow = config.manufacturerHigh = 0x01;
    config.loaderVersion = 17;
    config.firmwareVersion = 0x0503;
    config.driveType = 2;
    StartPeer(config);
    BootDeviceInfo_st info;
    EXPECT_EQ(RunPhases(info), Phase::None);

    EXPECT_TRUE(report_.boxes.empty());
    EXPECT_EQ(info.captureCode, 0x5A);
    EXPECT_EQ(info.deviceCodeLow, 0x20u);
    EXPECT_EQ(info.deviceCodeHigh, 0x20u);
    EXPECT_EQ(info.manufacturerCodeLow, 0x01u);
    EXPECT_EQ(info.loaderVersion, 17u);
    EXPECT_EQ(info.firmwareVersion, 0x0503u);
    EXPECT_EQ(info.driveType, 2u);
    EXPECT_EQ(info.ramTestResult, 0u);
    EXPECT_EQ(boot_->Engine().flashStart, 0u);
    EXPECT_EQ(boot_->Engine().flashEnd, 0x40000u);
    EXPECT_TRUE(PLN_IsPortOpen(kPort));

    bootsim::BootPeer peer = server_.Snapshot();
    Bytes loader1 = kBoot1;
    loader1.insert(loader1.end(), kBoot12.begin(), kBoot12.end());
    EXPECT_EQ(peer.Log().loader1, loader1);
    EXPECT_EQ(peer.Log().loader2, kBoot2);
    EXPECT_GE(peer.Log().ramTestPolls, 1);
    EXPECT_EQ(peer.Log().optionBytes, Bytes{3});
    EXPECT_EQ(peer.Log().boot4Records, static_cast<int>(kBoot4.size()));
    EXPECT_TRUE(peer.Log().violations.empty()) << peer.Log().violations.front();

    EXPECT_TRUE(Contains(report_.pane, Text(30) + " \nPurix code = 0x5a\r\n"));
    EXPECT_TRUE(Contains(report_.pane, "\r\n" + Text(34) + " : " + home_.Path() + "/boot2.bin\r\n"));
    // Without the debug flag: no traces and no debug log.
    EXPECT_FALSE(Contains(report_.pane, "Recibido"));
    EXPECT_TRUE(win::ListDirectory(home_.Path() + "/work/*.*").empty());
}

TEST_F(BootWinTest, FlashRangeAndDeviceCheck) {
    struct Case {
        const char* name;
        uint8_t low, high;
        int deviceCheck;
        uint32_t flashEnd;
        bool warning;
    } cases[] = {
        {"device 0x20: 256 KiB", 0x20, 0x20, 1, 0x40000, false},
        {"device 0x21: 1 MiB", 0x21, 0x21, 1, 0x100000, false},
        {"codes disagree: warning, the run goes on", 0x20, 0x21, 1, 0x40000, true},
        {"codes disagree without the check", 0x20, 0x21, 0, 0x40000, false},
    };
    for (const Case& c : cases) {
        report_ = RecordingBootReport();
        BootPeerConfig config;
        config.deviceCodeLow = c.low;
        config.deviceCodeHigh = c.high;
        StartPeer(config);
        Boot();
        BootDeviceInfo_st info;
        EXPECT_EQ(RunPhases(info, 1, c.deviceCheck), Phase::None) << c.name;
        EXPECT_EQ(boot_->Engine().flashEnd, c.flashEnd) << c.name;
        std::vector<RecordingBootReport::Box> warnings = report_.BoxesWithIcon(win::MB_ICONWARNING);
        EXPECT_EQ(warnings.size(), c.warning ? 1u : 0u) << c.name;
        if (c.warning && !warnings.empty()) {
            EXPECT_EQ(warnings[0].text, "\r\n" + Text(72) + "\r\n\r\n") << c.name;
        }
        boot_.reset();
        PLN_ClosePort(kPort);
    }
}

TEST_F(BootWinTest, FaultsOfThePeerEndThePhaseWithTheirReport) {
    struct Case {
        const char* name;
        std::vector<FaultRule> faults;
        BootPeerConfig config;
        int ramTest;
        Phase failsIn;
        int message;           // main message id of the error box; 0: success
        std::string tail;      // what the box text ends with
        bool fatal;            // a fatal report: the port is closed
    };
    auto config = [](auto change) {
        BootPeerConfig c;
        change(c);
        return c;
    };
    const BootPeerConfig plain;
    const size_t records = kBoot4.size();
    std::vector<Case> cases = {
        {"silent boot program", {{Exchange::Capture, Fault::NoAnswer}}, plain, 1, Phase::Capture, 24,
         "\n" + Text(31) + " 1 0 0\n", true},
        {"link dropped at the capture", {{Exchange::Capture, Fault::DropLink}}, plain, 1, Phase::Capture, 21,
         " 1 0 0\n", true},
        {"RAM test reports an error", {{Exchange::RamTest, Fault::ErrorReport}}, plain, 1, Phase::Capture, 82,
         "\r\nError Address: 0x4320\r\nPattern: 0xabcd\r\nData: 0x789a ", false},
        {"RAM test gives an unknown answer", {{Exchange::RamTest, Fault::WrongAnswer}}, plain, 1, Phase::Capture, 82,
         "\r\nError Address: 0x0\r\nPattern: 0x0\r\nData: 0x0 ", false},
        {"RAM test busy, then passed", {{Exchange::RamTest, Fault::Refuse, 0, 3}}, plain, 1, Phase::None, 0, "",
         false},
        {"RAM test poll not answered at once", {{Exchange::RamTest, Fault::NoAnswer, 0, 2}}, plain, 1, Phase::None,
         0, "", false},
        {"sync answered wrongly twice", {{Exchange::SyncA, Fault::WrongAnswer, 0, 2}}, plain, 1, Phase::None, 0, "",
         false},
        {"0xAA answered wrongly once", {{Exchange::SyncAA, Fault::WrongAnswer}}, plain, 1, Phase::None, 0, "",
         false},
        {"sync never answered with '3'", {{Exchange::SyncA, Fault::WrongAnswer, 0, bootsim::kForever}}, plain, 1,
         Phase::Synchronise, 36, " 0 0 201\n", true},
        {"identification not of this protocol", {{Exchange::Identification, Fault::WrongAnswer}}, plain, 1,
         Phase::Synchronise, 79, " 0 1 145\n", true},
        {"identification too short", {}, config([](BootPeerConfig& c) { c.identificationCount = 18; }), 1,
         Phase::Synchronise, 79, " 0 18 203\n", true},
        {"identification too long", {}, config([](BootPeerConfig& c) { c.identificationCount = 65; }), 1,
         Phase::Synchronise, 79, " 0 65 203\n", true},
        {"identification reports a failed RAM test", {{Exchange::Identification, Fault::ErrorReport}}, plain, 1,
         Phase::Synchronise, 78, "\r\nError Address: 0x4320\r\nPattern: 0xabcd\r\nData: 0x789a", false},
        {"failed RAM test not asked for", {{Exchange::Identification, Fault::ErrorReport}}, plain, 0, Phase::None, 0,
         "", false},
        {"identification without its closing 0xA0", {{Exchange::Identification, Fault::Refuse}}, plain, 1,
         Phase::Synchronise, 36, "\r\n", false},
        {"Boot_4 record refused", {{Exchange::Boot4Record, Fault::ErrorReport, 1}}, plain, 1, Phase::SendBoot4, 38,
         " 2 11 40\n", true},
        {"Boot_4 record answered wrongly", {{Exchange::Boot4Record, Fault::WrongAnswer}}, plain, 1,
         Phase::SendBoot4, 40, " 1 11 45\n", true},
        {"Boot_4 end record's answer is not examined",
         {{Exchange::Boot4Record, Fault::ErrorReport, static_cast<int>(records) - 1}}, plain, 1, Phase::None, 0, "",
         false},
        {"Boot_4 record not answered", {{Exchange::Boot4Record, Fault::NoAnswer, 2}}, plain, 1, Phase::SendBoot4, 24,
         "\n" + Text(40) + " 1 0 0\n", true},
    };
    for (const Case& c : cases) {
        report_ = RecordingBootReport();
        StartPeer(c.config, c.faults);
        Boot();
        BootDeviceInfo_st info;
        EXPECT_EQ(RunPhases(info, c.ramTest), c.failsIn) << c.name;
        std::vector<RecordingBootReport::Box> errors = ErrorBoxes();
        if (c.message == 0) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0].text);
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.name;
            const std::string& text = errors[0].text;
            EXPECT_EQ(text.rfind(Text(c.message), 0), 0u) << c.name << ": " << text;
            ASSERT_GE(text.size(), c.tail.size()) << c.name;
            EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.name << ": " << text;
        }
        EXPECT_EQ(boot_->Engine().fatal, c.fatal) << c.name;
        if (c.fatal) {
            EXPECT_FALSE(PLN_IsPortOpen(kPort)) << c.name;
        }
        boot_.reset();
        PLN_ClosePort(kPort);
    }
}

TEST_F(BootWinTest, LoaderFiles) {
    struct Case {
        const char* name;
        std::string boot1;
        int result;
        Bytes sent;             // what the drive took of boot1.bin
        int splitReports;       // message-33 lines in the pane
        int errorMessage;       // 0: none
    } cases[] = {
        {"pair split across LF", "0A1\nF2B", 0, {0x0A, 0x1F, 0x2B}, 1, 0},
        {"pair split across CRLF", "1\r\nF", 0, {0x1F}, 1, 0},
        {"line breaks between pairs", "01\r\n02\n\n03", 0, {1, 2, 3}, 0, 0},
        {"lower-case digits", "ab", 0, {0xAB}, 0, 0},
        {"a blank breaks the conversion", "01 02", 1, {}, 0, 19},
        {"an odd number of digits", "010", 1, {}, 0, 19},
    };
    for (const Case& c : cases) {
        report_ = RecordingBootReport();
        WriteLoaders(c.boot1, LoaderText(kBoot12), LoaderText(kBoot2));
        BootPeerConfig config;
        config.loader1Bytes = static_cast<uint32_t>(c.sent.size() + kBoot12.size());
        config.loader2Bytes = static_cast<uint32_t>(kBoot2.size());
        StartPeer(config);
        CBootWin& boot = Boot();
        ASSERT_EQ(boot.OpenPort(kPort, kBaud), 0) << c.name;
        BootDeviceInfo_st info;
        EXPECT_EQ(boot.Capture(&info), c.result) << c.name;
        bootsim::BootPeer peer = server_.Snapshot();
        if (c.result == 0) {
            Bytes expected = c.sent;
            expected.insert(expected.end(), kBoot12.begin(), kBoot12.end());
            EXPECT_EQ(peer.Log().loader1, expected) << c.name;
        } else {
            // A broken loader is refused before any of it is sent.
            EXPECT_TRUE(peer.Log().loader1.empty()) << c.name;
        }
        size_t reports = 0;
        for (size_t at = report_.pane.find(Text(33)); at != std::string::npos;
             at = report_.pane.find(Text(33), at + 1))
            ++reports;
        EXPECT_EQ(reports, static_cast<size_t>(c.splitReports)) << c.name;
        std::vector<RecordingBootReport::Box> errors = ErrorBoxes();
        EXPECT_EQ(errors.size(), c.errorMessage ? 1u : 0u) << c.name;
        if (c.errorMessage && !errors.empty()) {
            EXPECT_EQ(errors[0].text, Text(c.errorMessage) + "\r\n") << c.name;
        }
        boot_.reset();
        PLN_ClosePort(kPort);
    }
    WriteLoaders(LoaderText(kBoot1), LoaderText(kBoot12), LoaderText(kBoot2));
}

TEST_F(BootWinTest, MissingLoaderFileClosesThePort) {
    std::remove((home_ / "boot2.bin").c_str());
    StartPeer();
    CBootWin& boot = Boot();
    ASSERT_EQ(boot.OpenPort(kPort, kBaud), 0);
    BootDeviceInfo_st info;
    EXPECT_EQ(boot.Capture(&info), 1);
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].text, Text(32) + " : " + home_.Path() + "/boot2.bin\r\n");
    EXPECT_FALSE(PLN_IsPortOpen(kPort));
    EXPECT_TRUE(server_.Snapshot().Log().loader1.empty());
}

TEST_F(BootWinTest, BrokenBoot4IsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // empty: no file
        std::string box;                 // the error box's text
        bool fatal;
    } cases[] = {
        {"line without ':'", {kBoot4[0], "020000020000FC"}, Text(33) + " : " + home_.Path() + "/Boot_4.hex\r\n", false},
        {"checksum wrong in line 2", {kBoot4[0], kBoot4[1].substr(0, kBoot4[1].size() - 2) + "00", kBoot4[3]},
         Text(39) + "   2 11 35\n", true},
        {"digit missing", {kBoot4[0], kBoot4[1].substr(0, kBoot4[1].size() - 1)}, Text(19) + "\r\n", false},
        {"byte count of 128", {":80000000" + std::string(258, '0')}, Text(33) + " : " + home_.Path() + "/Boot_4.hex\r\n",
         false},
        {"empty file", {std::string()}, Text(33) + " : " + home_.Path() + "/Boot_4.hex\r\n", false},
        {"no file", {}, "Cannot count the lines of " + home_.Path() + "/Boot_4.hex", false},
    };
    for (const Case& c : cases) {
        report_ = RecordingBootReport();
        report_.groupTexts[{28, 54}] = "Cannot count the lines of ";
        std::remove((home_ / "Boot_4.hex").c_str());
        if (c.lines.size() == 1 && c.lines[0].empty())
            home_.Write("Boot_4.hex", "");
        else if (!c.lines.empty())
            WriteBoot4(c.lines);
        StartPeer();
        CBootWin& boot = Boot();
        ASSERT_EQ(boot.OpenPort(kPort, kBaud), 0) << c.name;
        EXPECT_EQ(boot.SendBoot4(), 1) << c.name;
        std::vector<RecordingBootReport::Box> errors = ErrorBoxes();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].text, c.box) << c.name;
        EXPECT_EQ(boot.Engine().fatal, c.fatal) << c.name;
        EXPECT_EQ(server_.BytesReceived(), 0u) << c.name;
        boot_.reset();
        PLN_ClosePort(kPort);
    }
    WriteBoot4(kBoot4);
}

TEST_F(BootWinTest, Boot4Progress) {
    report_.groupTexts[{28, 50}] = "Sending Boot_4";
    report_.groupTexts[{28, 51}] = "Line ";
    StartPeer();
    BootDeviceInfo_st info;
    ASSERT_EQ(RunPhases(info), Phase::None);
    std::vector<RecordingBootReport::ProgressEvent> boot4;
    bool in = false;
    for (const auto& e : report_.progress) {
        if (e.kind == RecordingBootReport::ProgressEvent::Start)
            in = e.text == "Sending Boot_4";
        if (in)
            boot4.push_back(e);
    }
    ASSERT_EQ(boot4.size(), kBoot4.size() + 2);
    EXPECT_EQ(boot4.front().steps, static_cast<int>(kBoot4.size()));
    // Fewer than 100 lines: every line is a step.
    for (size_t i = 0; i < kBoot4.size(); ++i) {
        EXPECT_EQ(boot4[i + 1].kind, RecordingBootReport::ProgressEvent::Step);
        EXPECT_EQ(boot4[i + 1].text, "Line " + std::to_string(i + 1) + "/" + std::to_string(kBoot4.size()));
    }
    EXPECT_EQ(boot4.back().kind, RecordingBootReport::ProgressEvent::Clear);
}

TEST_F(BootWinTest, DebugLogWithTheDebugFlag) {
    StartPeer();
    Boot(1);
    BootDeviceInfo_st info;
    ASSERT_EQ(RunPhases(info), Phase::None);
    boot_.reset();  // closes the debug log
    std::string log = home_.Read("work/serie.hex");
    EXPECT_TRUE(Contains(log, "ABRIENDO FICHERO\t" + home_.Path() + "/work/serie.hex"));
    EXPECT_TRUE(Contains(log, "Device Code Low = 0x20"));
    EXPECT_TRUE(Contains(log, "boot_4 enviado"));
    EXPECT_TRUE(Contains(report_.pane, "Version Purix = 1"));
}

TEST_F(BootWinTest, OpenPortFailures) {
    StartPeer();
    // serie.hex cannot be created: the working folder does not exist.
    CBootWin& noFolder = Boot(1, home_.Path() + "/missing/");
    EXPECT_EQ(noFolder.OpenPort(kPort, kBaud), 1);
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].text, Text(0) + " " + home_.Path() + "/missing/serie.hex\r\n");
    EXPECT_FALSE(PLN_IsPortOpen(kPort));

    report_ = RecordingBootReport();
    CBootWin& first = Boot();
    EXPECT_EQ(first.OpenPort(kPort, kBaud), 0);
    {
        CBootWin second(&report_, nullptr);
        EXPECT_EQ(second.OpenPort(kPort, kBaud), 1);
        EXPECT_EQ(second.OpenPort(200, kBaud), 1);
    }
    // Deleting a run that did not open the port leaves it to its owner.
    EXPECT_TRUE(PLN_IsPortOpen(kPort));
    ASSERT_EQ(ErrorBoxes().size(), 2u);
    EXPECT_EQ(ErrorBoxes()[0].text, "\r\n\t" + Text(12));
    EXPECT_EQ(ErrorBoxes()[1].text.rfind("\r\n\t" + Text(15), 0), 0u);
    EXPECT_EQ(first.ClosePort(0), 0);
    EXPECT_EQ(first.ClosePort(kPort), 1);
    EXPECT_FALSE(PLN_IsPortOpen(kPort));

    // A run deleted with its port open closes it.
    CBootWin& third = Boot();
    ASSERT_EQ(third.OpenPort(kPort, kBaud), 0);
    boot_.reset();
    EXPECT_FALSE(PLN_IsPortOpen(kPort));
}

}  // namespace
