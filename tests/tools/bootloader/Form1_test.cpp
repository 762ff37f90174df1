// The window under offscreen Qt, driven through its controls, against the
// LF240x peer on a pseudo-terminal mapped as COM1.
#include "tools/bootloader/Form1.h"

#include "platform/win/paths.h"
#include "sim/lf240x/Lf240xPeerServer.h"
#include "tests/support/TempDir.h"
#include "tests/tools/bootloader/HexWordFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using bootloader::Form1;
using lf240xsim::PeerFaults;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "form1_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr int kRunWaitMs = 60000;
constexpr int kGenerousReplyMs = 30000;

// Runs the event loop until the condition holds. The loop sleeps until an
// event comes (a byte on the line, a timer), never in fixed steps, so a
// byte-by-byte exchange runs at the speed of the line; the tick bounds each
// sleep for conditions that change in the peer's thread.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = kRunWaitMs)
{
    QTimer tick;
    tick.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The build folder: the nearest folder up from the test's own that holds
// the CMake cache.
std::filesystem::path BuildFolder()
{
    std::error_code ec;
    for (std::filesystem::path p = std::filesystem::current_path(ec); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "CMakeCache.txt", ec))
            return p;
        if (p == p.parent_path())
            break;
    }
    return std::filesystem::current_path(ec);
}

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(server_.Start(), serial::SerialError::Ok);
        bootloaderfixtures::WriteAlgorithmFiles(dir_, "tool");
        dir_.Write("tool/Config/ports.ini",
                   "[PORTS]\r\n1=" + server_.PortPath() + "\r\n2=" + (dir_ / "no-such-tty") + "\r\n9=" + (dir_ / "no-such-tty") +
                       "\r\n");
        win::SetProgramFolder(dir_ / "tool");
        userFile_ = dir_.Write("work/axis.hex", bootloaderfixtures::HexWordText(bootloaderfixtures::UserSegments()));

        options_.settingsFile = dir_ / "config/VeltoBootLoader/DspSerialBoot.cfg";
        options_.toolFolder = dir_ / "tool";
        options_.chooseFile = [this](QWidget*, const std::string& initial) {
            dialogShowed_ = initial;
            return nextChoice_;
        };
        // The tool's own limits, far beyond what a loaded machine takes: a run
        // meant to pass never meets them. The autobaud gives up after its
        // 31st carriage return, so its interval bounds the peer's answer too.
        options_.timeouts = {kGenerousReplyMs, kGenerousReplyMs};
        options_.autobaudIntervalMs = bootloader::kAutobaudIntervalMs;
    }
    void TearDown() override { win::SetProgramFolder(""); }

    void WriteSettings(const std::string& text) { dir_.Write("config/VeltoBootLoader/DspSerialBoot.cfg", text); }
    std::string Settings() const { return dir_.Read("config/VeltoBootLoader/DspSerialBoot.cfg"); }

    template <typename T>
    static T* Control(Form1& window, const char* name)
    {
        T* control = window.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static std::string Log(Form1& window)
    {
        return Control<QPlainTextEdit>(window, "txtInfo")->toPlainText().toStdString();
    }
    static bool RunControlsEnabled(Form1& window)
    {
        return Control<QPushButton>(window, "Program")->isEnabled() &&
               Control<QPushButton>(window, "LoadProgram")->isEnabled() &&
               Control<QComboBox>(window, "Combopuerto")->isEnabled();
    }

    void Choose(Form1& window, const std::string& path)
    {
        nextChoice_ = path;
        QTest::mouseClick(Control<QPushButton>(window, "LoadProgram"), Qt::LeftButton);
    }
    // Presses Program and waits for the run to end; false when it did not.
    bool Program(Form1& window)
    {
        QTest::mouseClick(Control<QPushButton>(window, "Program"), Qt::LeftButton);
        return WaitFor([&] { return !window.Download().Running(); }, kRunWaitMs);
    }

    testsupport::TempDir dir_;
    lf240xsim::Lf240xPeerServer server_;
    std::string userFile_;
    bootloader::Form1Options options_;
    std::optional<std::string> nextChoice_;
    std::string dialogShowed_;
};

TEST_F(Form1Test, FirstStartShowsTheControlsAndCreatesTheSettings)
{
    Form1 window(options_);
    EXPECT_EQ(window.windowTitle().toStdString(), "Velto Automation Serial Flash Download Utility for LF240X");
    struct Row {
        const char* name;
        const char* text;
    };
    const Row labels[] = {{"Label2", "File To be Programmed"}, {"ComPort", "CommPort"}, {"Label1", "Program Status"}};
    for (const Row& row : labels)
        EXPECT_EQ(Control<QLabel>(window, row.name)->text().toStdString(), row.text) << row.name;
    const Row buttons[] = {{"LoadProgram", "Select   .HEX  File"}, {"Program", "Program"}};
    for (const Row& row : buttons)
        EXPECT_EQ(Control<QPushButton>(window, row.name)->text().toStdString(), row.text) << row.name;

    QComboBox* ports = Control<QComboBox>(window, "Combopuerto");
    ASSERT_EQ(ports->count(), 8);
    EXPECT_EQ(ports->itemText(0).toStdString(), "1");
    EXPECT_EQ(ports->itemText(7).toStdString(), "8");
    EXPECT_EQ(ports->currentText().toStdString(), "1");
    EXPECT_TRUE(Control<QPlainTextEdit>(window, "txtInfo")->isReadOnly());

    EXPECT_FALSE(Control<QPushButton>(window, "Program")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(window, "fileText")->text().isEmpty());
    EXPECT_EQ(Settings(), "\"" + options_.toolFolder + "\"\r\n1\r\n");
    EXPECT_EQ(window.PortDevice(), server_.PortPath());
}

TEST_F(Form1Test, TheNextStartEnablesProgramOnlyForAFile)
{
    struct Row {
        const char* name;
        std::string settings;
        bool programEnabled;
        std::string logged;  // empty: nothing
    };
    const Row rows[] = {
        {"the tool's folder from the first start", "\"" + options_.toolFolder + "\"\r\n1\r\n", false, ""},
        {"a file", "\"" + userFile_ + "\"\r\n\"1\"\r\n", true, "\n" + userFile_ + "    ======> Ready to Program!!! "},
        {"a file that is gone", "\"" + (dir_ / "gone.hex") + "\"\r\n\"1\"\r\n", false,
         "\n------ " + (dir_ / "gone.hex") + " cannot be found. Select the .HEX file to program."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings(row.settings);
        Form1 window(options_);
        EXPECT_EQ(Control<QPushButton>(window, "Program")->isEnabled(), row.programEnabled);
        EXPECT_EQ(Log(window), row.logged);
        EXPECT_EQ(Control<QLineEdit>(window, "fileText")->text().toStdString(), window.UserFile());
    }
}

TEST_F(Form1Test, ASavedPortThatCannotOpenLeavesTheToolUsable)
{
    struct Row {
        const char* name;
        const char* port;
        const char* shown;
        const char* logged;
    };
    const Row rows[] = {
        {"mapped to a missing device", "2", "2", "COM2 ("},
        {"no port number", "abc", "1", "The saved port 'abc' is no port number; port 1 is used."},
        {"beyond the list", "9", "9", "COM9 ("},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings("\"" + userFile_ + "\"\r\n\"" + row.port + "\"\r\n");
        Form1 window(options_);
        QComboBox* ports = Control<QComboBox>(window, "Combopuerto");
        EXPECT_EQ(ports->currentText().toStdString(), row.shown);
        EXPECT_NE(Log(window).find(row.logged), std::string::npos) << Log(window);

        // Picking port 1 opens the peer at once; the choice is saved on closing.
        ports->setCurrentIndex(0);
        emit ports->activated(0);
        EXPECT_EQ(window.PortDevice(), server_.PortPath());
        window.close();
        EXPECT_EQ(Settings(), "\"" + userFile_ + "\"\r\n\"1\"\r\n");
    }
}

TEST_F(Form1Test, ProgramsTheChosenFileThroughTheControls)
{
    Form1 window(options_);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Choose(window, userFile_);
    EXPECT_EQ(dialogShowed_, options_.toolFolder);
    EXPECT_EQ(Log(window), "\n" + userFile_ + "    ======> Loaded!!! ");
    EXPECT_EQ(Control<QLineEdit>(window, "fileText")->text().toStdString(), userFile_);
    EXPECT_TRUE(Control<QPushButton>(window, "Program")->isEnabled());
    EXPECT_EQ(Settings(), "\"" + userFile_ + "\"\r\n\"1\"\r\n");

    QTest::mouseClick(Control<QPushButton>(window, "Program"), Qt::LeftButton);
    EXPECT_FALSE(Control<QPushButton>(window, "Program")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(window, "LoadProgram")->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(window, "Combopuerto")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return !window.Download().Running(); }));

    const std::string log = Log(window);
    EXPECT_NE(log.find("\n------ DSP programmed in "), std::string::npos) << log;
    EXPECT_NE(log.find("\n------ Downloading " + userFile_ + "\nDownloaded!\n"), std::string::npos);
    EXPECT_TRUE(RunControlsEnabled(window));
    EXPECT_TRUE(window.PortOpen());

    // The tool is done when its last byte is sent; the peer when it took it.
    ASSERT_TRUE(WaitFor([&] { return server_.Snapshot().Programmed(); }));
    lf240xsim::Lf240xPeer peer = server_.Snapshot();
    size_t words = 0;
    for (const bootloader::HexWordSegment& segment : bootloaderfixtures::UserSegments()) {
        for (size_t i = 0; i < segment.words.size(); ++i, ++words)
            EXPECT_EQ(peer.ProgramWord(static_cast<uint16_t>(segment.address + i)), segment.words[i]);
    }
    EXPECT_EQ(peer.ProgramMemory().size(), words);

    const std::filesystem::path shots = BuildFolder() / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string shot = (shots / "VeltoBootLoader.png").string();
    EXPECT_TRUE(window.grab().save(QString::fromStdString(shot)));
    std::printf("screenshot: %s\n", shot.c_str());
}

TEST_F(Form1Test, EachFaultEndsWithItsMessageAndTheWindowIsReadyForTheNextRun)
{
    struct Row {
        const char* name;
        PeerFaults faults;
        int echoMs;  // 0: the fixture's
        const char* says;
    };
    const Row rows[] = {
        {"wrong echo", {.wrongEchoAt = 40}, 0, "------ Serial Communications Error at  40\nReceived "},
        {"silence", {.silentAfter = 20}, 3000,
         "------ No reply from DSP within 3000 ms to the echo of byte 20. Exiting"},
        {"no lock byte", {.lockAtCarriageReturn = 0}, 0, "Baud Did not Match. Exiting..."},
        {"block refused", {.refuseBlock = 4}, 0, "------ Did Not receive Acknowledge for Algo/Block 4 Exiting"},
        {"bad handshake", {.badHandshakeBefore = 5}, 0, "------ Failed at WAIT_FOR_MORE_BLOCKS. Ending"},
        {"two bytes at once", {.lockAtCarriageReturn = 2, .echoBeforeLock = true}, 0, "------ DSP programmed in "},
    };
    WriteSettings("\"" + userFile_ + "\"\r\n\"1\"\r\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the silence waits for the tool's time-out: the peer keeps
        // quiet however long it takes, so a short one is safe there.
        bootloader::Form1Options options = options_;
        if (row.echoMs > 0)
            options.timeouts.echoMs = row.echoMs;
        Form1 window(options);
        server_.Reset(row.faults);
        ASSERT_TRUE(Program(window));
        EXPECT_NE(Log(window).find(row.says), std::string::npos) << Log(window);
        EXPECT_TRUE(RunControlsEnabled(window));
        EXPECT_TRUE(window.PortOpen());

        server_.Reset();
        ASSERT_TRUE(Program(window));
        EXPECT_NE(Log(window).find("------ DSP programmed in "), std::string::npos) << Log(window);
        EXPECT_TRUE(WaitFor([&] { return server_.Snapshot().Programmed(); }));
    }
}

TEST_F(Form1Test, APeerThatHangsUpEndsTheRunAndClosesThePort)
{
    WriteSettings("\"" + userFile_ + "\"\r\n\"1\"\r\n");
    Form1 window(options_);
    server_.Reset(PeerFaults{.silentAfter = 20});
    QTest::mouseClick(Control<QPushButton>(window, "Program"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor(
        [&] { return server_.Snapshot().CurrentStage() == lf240xsim::Lf240xPeer::Stage::Silent; }));
    server_.Stop();
    ASSERT_TRUE(WaitFor([&] { return !window.Download().Running(); }));
    EXPECT_NE(Log(window).find("------ The serial line failed: "), std::string::npos) << Log(window);
    EXPECT_FALSE(window.PortOpen());
    EXPECT_TRUE(RunControlsEnabled(window));

    // Program with the port gone says so and gives the controls back.
    ASSERT_TRUE(Program(window));
    EXPECT_NE(Log(window).find("No serial line to the DSP"), std::string::npos) << Log(window);
    EXPECT_TRUE(RunControlsEnabled(window));
}

TEST_F(Form1Test, AFileThatIsGoneEndsTheRunBeforeAnythingIsSent)
{
    Form1 window(options_);
    Choose(window, userFile_);
    std::filesystem::remove(userFile_);
    ASSERT_TRUE(Program(window));
    EXPECT_NE(Log(window).find(userFile_ + " cannot be opened"), std::string::npos) << Log(window);
    EXPECT_TRUE(RunControlsEnabled(window));
    EXPECT_EQ(server_.BytesReceived(), 0u);
}

TEST_F(Form1Test, ACancelledDialogKeepsTheFile)
{
    WriteSettings("\"" + userFile_ + "\"\r\n\"3\"\r\n");
    Form1 window(options_);
    nextChoice_.reset();
    QTest::mouseClick(Control<QPushButton>(window, "LoadProgram"), Qt::LeftButton);
    EXPECT_EQ(dialogShowed_, userFile_);
    EXPECT_EQ(window.UserFile(), userFile_);
    EXPECT_TRUE(Control<QPushButton>(window, "Program")->isEnabled());
    EXPECT_EQ(Settings(), "\"" + userFile_ + "\"\r\n\"3\"\r\n");
}

TEST_F(Form1Test, ClosingDuringARunStopsItAndSavesTheSettings)
{
    WriteSettings("\"" + userFile_ + "\"\r\n\"1\"\r\n");
    auto window = std::make_unique<Form1>(options_);
    server_.Reset(PeerFaults{.silentAfter = 20});
    QTest::mouseClick(Control<QPushButton>(*window, "Program"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor(
        [&] { return server_.Snapshot().CurrentStage() == lf240xsim::Lf240xPeer::Stage::Silent; }));
    ASSERT_TRUE(window->Download().Running());
    window->close();
    EXPECT_FALSE(window->Download().Running());
    EXPECT_FALSE(window->PortOpen());
    EXPECT_NE(Log(*window).find("------ The window was closed. Exiting"), std::string::npos);
    window.reset();
    EXPECT_EQ(Settings(), "\"" + userFile_ + "\"\r\n\"1\"\r\n");
}

}  // namespace
