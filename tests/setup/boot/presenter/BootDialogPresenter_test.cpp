// The boot dialog's presenter with a scripted engine and drive link: the
// boot slot and status while it lives, section BOOT, the level change, the
// serial settings, the module table, the progress display from the worker,
// and which ends of a run write the settings.
#include "tests/setup/boot/presenter/BootDialogRig.h"

#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/core/LanguageLibrary.h"
#include "tests/setup/boot/presenter/BootRunFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using boottest::BootDialogRig;
using boottest::EngineScript;
using boottest::ScriptedEngines;
using boottest::ScriptedLink;
using Strings = std::vector<std::string>;

constexpr const char* kServiceWord = "KRESTOLWINDBEAM";

class BootDialogPresenterTest : public ::testing::Test {
public:
    BootDialogPresenterTest()
    {
        engine.device.loaderVersion = 2;
        engine.device.driveType = 1;
        engine.device.firmwareVersion = 0x602;
    }
    void Make(boot::BootDialogArgs args = {1, 57600, 0})
    {
        boot::BootDialogOptions options;
        options.engines = ScriptedEngines(engine);
        options.link = link;
        rig.MakePresenter(args, options);
        rig.presenter->Open(rig.DialogWindow());
    }
    bool RunToItsEnd()
    {
        rig.presenter->OnOK();
        return rig.PumpUntil([&] { return !rig.presenter->Running(); });
    }
    std::string Boot(const char* key)
    {
        return win::GetPrivateProfileString("BOOT", key, "-", rig.home / "Config/Tarvik.ini");
    }
    static std::string Text(int index) { return NvTarvikInfo::GetText(index, boot::kBootTextTable); }

    BootDialogRig rig;
    EngineScript engine;
    std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
};

TEST_F(BootDialogPresenterTest, HoldsTheBootSlotFromOpenToClose)
{
    rig.WriteBoot("Port", "4");
    rig.WriteBoot("BaudRate", "38400");
    rig.WriteBoot("SaveTab", "0");
    rig.WriteBoot("VersionFolder", "/srv/fw/");
    rig.WriteBoot("FlashTest", "1");
    Make();
    const boot::BootDialogView& view = rig.presenter->View();
    EXPECT_EQ(g_hBootWnd.load(), rig.DialogWindow());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_EQ(view.title, LoadResourceString(boot::kStringBootTitle));
    EXPECT_EQ(view.moduleTableLabel, Text(13));
    EXPECT_EQ(view.folderLabel, Text(14));
    EXPECT_EQ(view.operationLabel, Text(25));
    EXPECT_EQ(view.levelWord, "BASIC");
    EXPECT_EQ(view.operations, Strings{"Load soft"});
    EXPECT_FALSE(view.debugVisible);
    EXPECT_EQ(view.workingFolder, "/srv/fw/");
    EXPECT_TRUE(view.panes.devicePane);  // FlashTest
    EXPECT_FALSE(view.panes.enginePane);
    EXPECT_EQ(rig.presenter->Settings().port, 4);
    EXPECT_EQ(rig.presenter->Settings().saveTab, 0);

    rig.presenter->Close();
    EXPECT_TRUE(rig.presenter->Closed());
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(rig.ConnectionNotices(), std::vector<win::LPARAM>{0});
    EXPECT_FALSE(rig.presenter->View().runEnabled);
    // Close wrote the settings; FlashTest stays the file's.
    EXPECT_EQ(Boot("Port"), "4");
    EXPECT_EQ(Boot("BaudRate"), "38400");
    EXPECT_EQ(Boot("SaveTab"), "0");
    EXPECT_EQ(Boot("WriteTab"), "1");
    EXPECT_EQ(Boot("VersionFolder"), "/srv/fw/");
    EXPECT_EQ(Boot("FlashTest"), "1");
    // Once only; nothing runs after it.
    rig.presenter->Close();
    rig.presenter->OnOK();
    EXPECT_EQ(rig.ConnectionNotices(), std::vector<win::LPARAM>{0});
    EXPECT_EQ(engine.made, 0);
    EXPECT_TRUE(rig.presenter->OnCancel());
}

TEST_F(BootDialogPresenterTest, ABootWindowThatIsNoLongerTheSlotsLeavesItAlone)
{
    Make();
    NvTarvikInfo::SetToolWindow(0, 11, 0);
    coretest::RecordingWindow other;
    NvTarvikInfo::SetToolWindow(0, 11, other.Id());
    NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    EXPECT_TRUE(rig.presenter->OnCancel());
    EXPECT_EQ(g_hBootWnd.load(), other.Id());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_TRUE(rig.ConnectionNotices().empty());
    NvTarvikInfo::SetToolWindow(0, 11, 0);
}

TEST_F(BootDialogPresenterTest, LevelChangeAsksTheServiceWordOnce)
{
    Make();
    // A wrong word: string 50001, the level stays.
    rig.ui.code = "guess";
    rig.presenter->OnLevel();
    EXPECT_EQ(rig.ui.asked, (Strings{"code " + Text(1)}));
    EXPECT_EQ(rig.ui.BoxTexts(), (Strings{LoadResourceString(boot::kStringWrongCode)}));
    EXPECT_EQ(rig.presenter->View().levelWord, "BASIC");

    // The right word, then the level dialog.
    rig.ui.asked.clear();
    rig.ui.code = kServiceWord;
    rig.ui.level = "KORED";
    rig.presenter->OnLevel();
    EXPECT_EQ(rig.ui.asked, (Strings{"code " + Text(1), "level BASIC"}));
    const boot::BootDialogView& view = rig.presenter->View();
    EXPECT_EQ(view.levelWord, "KORED");
    ASSERT_EQ(view.operations.size(), 9u);
    EXPECT_EQ(view.operations[4], Text(10));
    EXPECT_EQ(view.operations[8], Text(12));
    EXPECT_TRUE(view.debugVisible);

    // The service mode lasts: no word asked again. The selection is kept
    // where the new list has it; a hidden Debug box keeps its state.
    rig.presenter->SelectOperation(3);
    rig.presenter->SetDebug(true);
    EXPECT_TRUE(rig.presenter->View().panes.enginePane);
    rig.ui.asked.clear();
    rig.ui.level = "VELTO";
    rig.presenter->OnLevel();
    EXPECT_EQ(rig.ui.asked, (Strings{"level KORED"}));
    EXPECT_EQ(view.operations.size(), 5u);
    EXPECT_EQ(view.operation, 3);
    EXPECT_FALSE(view.debugVisible);
    EXPECT_TRUE(view.debugChecked);
    EXPECT_FALSE(view.panes.enginePane);
    // Cancel in the level dialog changes nothing.
    rig.ui.level.reset();
    rig.presenter->OnLevel();
    EXPECT_EQ(view.levelWord, "VELTO");

    // The hidden, checked Debug box still reaches the run; VELTO 3 is operation 4.
    ASSERT_TRUE(RunToItsEnd());
    EXPECT_EQ(engine.options.params.debug, 1);
    EXPECT_EQ(engine.request.operation, 4);
    // The word typed is shown nowhere.
    for (const std::string& text : rig.ui.BoxTexts())
        EXPECT_EQ(text.find(kServiceWord), std::string::npos);
    EXPECT_EQ(rig.ui.enginePane.find(kServiceWord), std::string::npos);
}

TEST_F(BootDialogPresenterTest, SerialSettingsChangeBothPortsAndTheOptions)
{
    rig.WriteBoot("Port", "3");
    rig.WriteBoot("BaudRate", "19200");
    Make({2, 57600, 0});
    rig.ui.serial.reset();
    rig.presenter->OnSerialSettings();
    // Opened with the link's port and the engine's rate.
    EXPECT_EQ(rig.ui.asked, (Strings{"serial 2 19200"}));
    EXPECT_EQ(rig.ui.editedRecord.saveTable, 1);
    EXPECT_EQ(rig.presenter->Settings().port, 3);  // Cancel changes nothing

    boot::CommSettingsRecord chosen{5, 115200, 8, 1, 0, 1, 0, 0};
    rig.ui.serial = chosen;
    rig.presenter->OnSerialSettings();
    EXPECT_EQ(rig.presenter->Settings().port, 5);
    EXPECT_EQ(rig.presenter->Settings().baudRate, 115200);
    EXPECT_EQ(rig.presenter->LinkPort(), 5);
    EXPECT_EQ(rig.presenter->Settings().writeTab, 0);
    EXPECT_EQ(rig.presenter->Settings().writeMot, 0);

    ASSERT_TRUE(RunToItsEnd());
    EXPECT_EQ(engine.calls.front(), "OpenPort 5 115200");
    // The link keeps its own rate: the search starts at 57600, on the new port.
    EXPECT_EQ(link->Calls().front(), "Open 5 57600 p0");
    EXPECT_EQ(Boot("Port"), "5");
    EXPECT_EQ(Boot("WriteTab"), "0");
}

TEST_F(BootDialogPresenterTest, ModuleTableSetsTheWorkingFolder)
{
    struct Case {
        int hlox2;
        std::string filter;
    };
    rig.WriteBoot("VersionFolder", rig.working);
    for (const Case& c : {Case{0, "Modulos.cfg|modulos.cfg"}, Case{1, "hlox2.cfg|hlox2.cfg"}}) {
        SCOPED_TRACE(c.hlox2);
        rig.ui.asked.clear();
        rig.ui.file = "/srv/firmware 2/V08/" + std::string(c.hlox2 ? "hlox2.cfg" : "modulos.cfg");
        Make({1, 57600, c.hlox2});
        rig.presenter->OnChooseModuleTable();
        EXPECT_EQ(rig.ui.asked, (Strings{"file " + Text(14) + "|" + rig.working + "|" + c.filter}));
        EXPECT_EQ(rig.presenter->View().workingFolder, "/srv/firmware 2/V08/");
        rig.ui.file.reset();
        rig.presenter->OnChooseModuleTable();
        EXPECT_EQ(rig.presenter->View().workingFolder, "/srv/firmware 2/V08/");
        rig.presenter->Close();
        EXPECT_EQ(Boot("VersionFolder"), "/srv/firmware 2/V08/");
        rig.WriteBoot("VersionFolder", rig.working);
    }
}

TEST_F(BootDialogPresenterTest, ProgressFromTheWorker)
{
    std::vector<boot::ProgressState> seen;
    engine.onPhase = [&](const std::string& phase, boot::BootReport& report) {
        if (phase != "Capture")
            return;
        // An engine phase over an empty file: 0 steps still moves the bar once.
        report.StartProgress("Empty", 0);
        report.StepProgress("one");
        win::RunOnUiThread([&] { seen.push_back(rig.presenter->View().progress); });
        report.ClearProgress();
        report.StartProgress("Six", 6);
        for (int i = 0; i < 6; ++i)
            report.StepProgress("s");
        win::RunOnUiThread([&] { seen.push_back(rig.presenter->View().progress); });
        report.AppendEnginePane("engine says\r\n");
    };
    Make();
    ASSERT_TRUE(RunToItsEnd());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Empty");
    EXPECT_EQ(seen[0].step, 100);
    EXPECT_EQ(seen[0].position, 100);
    EXPECT_EQ(seen[1].step, 16);
    EXPECT_EQ(seen[1].position, 96);
    EXPECT_NE(rig.ui.enginePane.find("engine says\r\n"), std::string::npos);
    EXPECT_EQ(rig.ui.enginePane, rig.presenter->View().enginePane);
    // The run's end cleared it.
    EXPECT_EQ(rig.presenter->View().progress.position, 0);
    EXPECT_EQ(rig.presenter->View().progress.caption, "");
}

TEST_F(BootDialogPresenterTest, WhichEndsOfARunWriteTheSettings)
{
    struct Case {
        const char* name;
        int hlox2;
        std::function<void(BootDialogPresenterTest&)> arrange;
        bool written;
        const char* saveTab;  // in the file after the run
    };
    const Case cases[] = {
        {"Finished", 0, [](BootDialogPresenterTest&) {}, true, "1"},
        {"DriveNotFound", 0, [](BootDialogPresenterTest& t) { t.link->openFails = true; }, false, "-"},
        {"EngineFailed", 0, [](BootDialogPresenterTest& t) { t.engine.results["Capture"] = 1; }, false, "-"},
        {"MemoryRangeRefused", 0,
         [](BootDialogPresenterTest& t) {
             NvTarvikInfo::CheckServiceWord(kServiceWord);
             t.rig.ui.level = "VELTO";
             t.rig.presenter->OnLevel();
             t.rig.presenter->SelectOperation(4);
             t.rig.ui.twoTexts = std::pair<std::string, std::string>{"0x100", "0x100"};
         },
         true, "1"},
        // The HLox2 variant clears the three options for good.
        {"Hlox2", 1, [](BootDialogPresenterTest& t) { t.engine.device.loaderVersion = 17; t.engine.imageType = 17; },
         true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        NvTarvikInfo::LoadSettings();
        win::WritePrivateProfileString("BOOT", nullptr, nullptr, rig.home / "Config/Tarvik.ini");
        rig.WriteBoot("VersionFolder", rig.working);
        link = std::make_shared<ScriptedLink>();
        engine = {};
        engine.device.loaderVersion = 2;
        engine.device.driveType = 1;
        engine.device.firmwareVersion = 0x602;
        rig.ui = {};
        Make({1, 57600, c.hlox2});
        c.arrange(*this);
        ASSERT_TRUE(RunToItsEnd());
        EXPECT_EQ(Boot("Port") != "-", c.written);
        EXPECT_EQ(Boot("SaveTab"), c.saveTab);
        rig.presenter->Close();
        EXPECT_EQ(Boot("SaveTab"), c.hlox2 ? "0" : "1");
        EXPECT_EQ(Boot("ChkTest"), "-");
    }
}

}  // namespace
