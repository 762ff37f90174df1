// One boot run against a scripted dialog, drive link and engine: the order
// of its steps, what is written back and when, the bounded GC1 poll, the
// memory range, the working folder's limit, the change log, the choice at
// level BASIC, the checks of the loader and the image, the stop.
#include "setup/boot/presenter/BootRun.h"

#include "platform/win/paths.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/rules/BootRunRules.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/boot/presenter/BootRunFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using boot::BootRun;
using boot::BootRunInput;
using boot::BootRunOutcome;
using boottest::EngineScript;
using boottest::ScriptedEngines;
using boottest::ScriptedLink;
using boottest::ScriptedRunHost;
using Strings = std::vector<std::string>;

constexpr const char* kServiceWord = "KRESTOLWINDBEAM";  // the built-in default of ServiceModeWord

class BootRunTest : public ::testing::Test {
protected:
    BootRunTest()
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(home.Path());
        home.MakeFolder("TMP");
        working = home.MakeFolder("work") + "/";
        input.workingFolder = working;
        input.settings.port = 11;
        input.settings.baudRate = 115200;
        input.linkPort = 1;
        input.linkBaud = 57600;
        engine = DefaultEngine();
    }
    ~BootRunTest() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }

    static EngineScript DefaultEngine()
    {
        EngineScript script;
        script.device.loaderVersion = 2;
        script.device.driveType = 1;
        script.device.firmwareVersion = 0x602;
        return script;
    }
    // A new dialog and drive link, as for the next case of a table.
    void Fresh()
    {
        host = std::make_unique<ScriptedRunHost>();
        link = std::make_unique<ScriptedLink>();
    }
    BootRunOutcome Run()
    {
        BootRun run(*host, *link, ScriptedEngines(engine), input);
        return run.Run();
    }
    bool Boxed(const std::string& text) const
    {
        const Strings texts = host->BoxTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    testsupport::TempDir home;
    std::string working;
    BootRunInput input;
    std::unique_ptr<ScriptedRunHost> host = std::make_unique<ScriptedRunHost>();
    std::unique_ptr<ScriptedLink> link = std::make_unique<ScriptedLink>();
    EngineScript engine;
};

TEST_F(BootRunTest, ProgrammingRunSavesProgramsWritesBackAndRestarts)
{
    home.Write("work/mqb_mqa_25.mot", "motor\r\n");
    const BootRunOutcome outcome = Run();
    ASSERT_EQ(outcome.end, BootRunOutcome::End::Finished) << testing::PrintToString(host->BoxTexts());
    EXPECT_TRUE(outcome.tableSaved);
    EXPECT_TRUE(outcome.restarted);
    EXPECT_TRUE(outcome.WritesSettings());

    const std::string tmp = home.Path() + "/TMP/";
    EXPECT_EQ(link->Calls(), (Strings{
        // The speed search, then the table save, at the rate found.
        "Open 1 57600 p0", "ReadVar GV2", "Close",
        "Open 1 57600 p0", "ReadTab 1.PAR TMP.TMP", "Close",
        // After the engine: the drive again, the table and its GC1 poll,
        // the motor file (found whatever its case), GV11.
        "Open 1 57600 p0", "ReadVar GV2", "Close",
        "Open 1 57600 p0", "WriteTab " + tmp + " TMP.TMP 1.PAR", "WriteVar GC1 3", "ReadVar GC1", "ReadVar GC1", "Close",
        "Open 1 57600 p0", "ReadVar GV9", "WriteTab " + working + " mqb_mqa_25.mot 1.MOT", "Close",
        "Open 1 57600 p0", "WriteVar GV11 3", "Close",
    }));
    EXPECT_EQ(engine.calls, (Strings{"OpenPort 11 115200", "Capture", "Synchronise 1 1", "Analyse 1 0", "SendBoot4",
                                     "Program 1"}));
    EXPECT_EQ(engine.options.params.workingFolder, working);
    EXPECT_EQ(engine.request.imageVersion, 0x805u);
    EXPECT_EQ(engine.request.loaderType, 2u);
    EXPECT_EQ(engine.request.programming, 1);

    ASSERT_EQ(host->boxes.size(), 4u);
    EXPECT_EQ(host->boxes[0].text, "T30\nT31\nT32\nT33\nT34\nT35\nT36\n");
    EXPECT_EQ(host->boxes[0].caption, "T29");
    EXPECT_EQ(host->boxes[0].flags, win::MB_OKCANCEL | win::MB_ICONINFORMATION);
    EXPECT_EQ(host->BoxTexts(), (Strings{host->boxes[0].text, "T42", "T67", "T46"}));
    EXPECT_EQ(host->boxes[3].caption, "Boot");
    EXPECT_EQ(host->waits, (std::vector<uint32_t>{1000, 10000, 200, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}));
    // The identification summary went to the device pane; the run's traces to the engine pane.
    EXPECT_NE(host->devicePane.find("Version Purix\t\t2\r\n"), std::string::npos);
    EXPECT_NE(host->enginePane.find("\nGV2: V06.02 AXIS"), std::string::npos);
    EXPECT_NE(host->enginePane.find("\nm_bStoreMot: 1\nnumVersion: 602"), std::string::npos);
    // The count-down.
    const auto countdown = std::find(host->progress.begin(), host->progress.end(), "start T37 6");
    ASSERT_NE(countdown, host->progress.end());
    EXPECT_EQ(Strings(countdown, countdown + 9),
              (Strings{"start T37 6", "text T387 [s]", "step T386 [s]", "step T385 [s]", "step T384 [s]",
                       "step T383 [s]", "step T382 [s]", "step T381 [s]", "clear"}));
}

TEST_F(BootRunTest, WriteBackOnlyOfATableSavedInThisRun)
{
    struct Case {
        const char* name;
        int saveTab, writeTab, writeMot;
        bool saveFails;
        int answerToWriteBack;  // IDOK or IDCANCEL
        bool offered, restored, restarted;
        int restartWaits;       // 10 s waits after the run
    };
    const Case cases[] = {
        {"NoSaveNoWriteBack", 0, 1, 0, false, win::IDOK, false, false, false, 0},
        {"FailedSaveNoWriteBack", 1, 1, 0, true, win::IDOK, false, false, false, 0},
        {"SavedIsWrittenBack", 1, 1, 0, false, win::IDOK, true, true, true, 1},
        {"WriteBackDeclinedStillRestarts", 1, 1, 0, false, win::IDCANCEL, true, false, true, 1},
        {"FailedSaveMotorOnly", 1, 1, 1, true, win::IDOK, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        link->readTabFails = c.saveFails;
        // A copy left by an earlier run must never be offered.
        home.Write("TMP/TMP.TMP", "PP1 5\r\n");
        input.settings.saveTab = c.saveTab;
        input.settings.writeTab = c.writeTab;
        input.settings.writeMot = c.writeMot;
        host->boxAnswers = {win::IDOK, c.answerToWriteBack};
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.end, BootRunOutcome::End::Finished);
        EXPECT_EQ(outcome.tableWriteOffered, c.offered);
        EXPECT_EQ(Boxed("T42"), c.offered);
        EXPECT_EQ(link->Count("WriteTab") > 0 && link->Count("WriteVar GC1") > 0, c.restored);
        EXPECT_EQ(outcome.restarted, c.restarted);
        EXPECT_EQ(link->Count("WriteVar GV11"), c.restarted ? 1 : 0);
        EXPECT_EQ(Boxed("T41"), c.saveFails);
        EXPECT_EQ(host->WaitsOf(boot::kRestartWaitMs), c.restartWaits);
    }
}

TEST_F(BootRunTest, Gc1PollPausesAndIsBounded)
{
    input.settings.writeMot = 0;
    link->gc1Reads = {"4"};  // the drive never reports the table stored
    const BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.end, BootRunOutcome::End::Early);
    EXPECT_FALSE(outcome.restarted);
    EXPECT_EQ(link->Count("ReadVar GC1"), boot::kGc1PollMaxReads);
    EXPECT_EQ(host->WaitsOf(boot::kGc1PollPauseMs), boot::kGc1PollMaxReads - 1);
    EXPECT_EQ(host->BoxTexts().back(), "T45");
    EXPECT_EQ(link->Calls().back(), "Close");

    // A read that fails ends the poll; the write-back counts as done.
    Fresh();
    link->gc1Reads.clear();
    EXPECT_EQ(Run().end, BootRunOutcome::End::Finished);
    EXPECT_EQ(link->Count("ReadVar GC1"), 1);

    // Read mode 2 writes the table without GC1.
    Fresh();
    link->readMode = 2;
    EXPECT_EQ(Run().end, BootRunOutcome::End::Finished);
    EXPECT_EQ(link->Count("WriteVar GC1"), 0);
}

TEST_F(BootRunTest, MemoryRangeOfOperation5)
{
    input.levelWord = "VELTO";
    input.operationIndex = 4;
    struct Case {
        const char* name;
        std::optional<std::pair<std::string, std::string>> answer;
        BootRunOutcome::End end;
        bool refused;
        int engines;
        uint32_t from, to;
    };
    const Case cases[] = {
        {"EqualRefused", std::pair<std::string, std::string>{"0x100", "0x100"}, BootRunOutcome::End::NoRun, true, 0, 0, 0},
        {"Cancelled", std::nullopt, BootRunOutcome::End::Early, false, 0, 0, 0},
        {"HexAndDecimal", std::pair<std::string, std::string>{"0x10", "255"}, BootRunOutcome::End::Finished, false, 1, 16, 255},
        {"TextIsZero", std::pair<std::string, std::string>{"abc", "0X20"}, BootRunOutcome::End::Finished, false, 1, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine = DefaultEngine();
        host->twoTexts = c.answer;
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(host->asked, (Strings{"two MEMORY From to"}));
        EXPECT_EQ(Boxed("T39"), c.refused);
        EXPECT_EQ(engine.made, c.engines);
        if (c.engines != 0) {
            EXPECT_EQ(engine.request.operation, 5);
            EXPECT_EQ(engine.request.fromAddress, c.from);
            EXPECT_EQ(engine.request.toAddress, c.to);
            EXPECT_EQ(engine.request.programming, 0);
        }
        // Operation 5 keeps no drive table: the link is never opened.
        EXPECT_EQ(link->Count("Open"), 0);
    }
}

TEST_F(BootRunTest, WorkingFolderTooLongIsRefusedBeforeAnythingIsSent)
{
    input.workingFolder = "/" + std::string(boot::kMaxWorkingFolder, 'w');
    const BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.end, BootRunOutcome::End::Early);
    EXPECT_EQ(host->BoxTexts(), (Strings{"S50011:" + input.workingFolder}));
    EXPECT_TRUE(link->Calls().empty());
    EXPECT_EQ(engine.made, 0);

    // The longest folder that fits goes on.
    Fresh();
    input.workingFolder = input.workingFolder.substr(1);
    EXPECT_EQ(Run().end, BootRunOutcome::End::Finished);
    EXPECT_EQ(engine.options.params.workingFolder.size(), boot::kMaxWorkingFolder);
}

TEST_F(BootRunTest, ChangeLogOpenedByItsPathWhenPresent)
{
    input.settings.saveTab = 0;
    input.settings.writeMot = 0;
    Run();
    EXPECT_TRUE(host->documents.empty());
    home.Write("work/changelog.html", "<html></html>");
    Run();
    EXPECT_EQ(host->documents, (Strings{working + "changelog.html"}));
}

TEST_F(BootRunTest, OperationChosenAtLevelBasic)
{
    input.settings.saveTab = 0;
    input.settings.writeMot = 0;
    engine.device.driveType = 0;  // the drive does not say
    struct Case {
        const char* name;
        bool serviceMode;
        std::optional<std::string> code;
        std::optional<int> choice;
        int result;
        Strings boxes;   // after the confirmation
        Strings asked;
        int operation;   // 0: none programmed
    };
    const Case cases[] = {
        {"PromptCancelled", false, std::nullopt, 1, -1, {}, {"code T1"}, 0},
        {"WrongWord", false, std::string("guess"), 1, -1, {"S50001"}, {"code T1"}, 0},
        {"RightWordSpindle", false, std::string(kServiceWord), 0, 0, {"T46"},
         {"code T1", "list selecciona tipo asincrono sincrono"}, 2},
        {"ServiceModeAxis", true, std::nullopt, 1, 0, {"T46"}, {"list selecciona tipo asincrono sincrono"}, 1},
        {"ChoiceCancelled", true, std::nullopt, std::nullopt, -1, {}, {"list selecciona tipo asincrono sincrono"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        if (c.serviceMode)
            NvTarvikInfo::CheckServiceWord(kServiceWord);
        Fresh();
        engine = DefaultEngine();
        engine.device.driveType = 0;
        host->code = c.code;
        host->listChoice = c.choice;
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.runResult, c.result);
        Strings boxes = host->BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(Strings(boxes.begin() + 1, boxes.end()), c.boxes);
        EXPECT_EQ(host->asked, c.asked);
        if (c.operation != 0) {
            EXPECT_EQ(engine.request.operation, c.operation);
            EXPECT_EQ(engine.analysis.moduleNumber, c.operation);
        } else {
            EXPECT_EQ(engine.calls.back(), "ClosePort 11");
            EXPECT_EQ(std::count(engine.calls.begin(), engine.calls.end(), "SendBoot4"), 0);
        }
        // The word typed is never shown.
        for (const std::string& text : host->BoxTexts())
            EXPECT_EQ(text.find(kServiceWord), std::string::npos);
        EXPECT_EQ(host->enginePane.find(kServiceWord), std::string::npos);
    }
    // A drive that says its type needs no choice; loader 17 is always module 1.
    NvTarvikInfo::ResetProcessState();
    Fresh();
    engine.device.driveType = 2;
    Run();
    EXPECT_TRUE(host->asked.empty());
    EXPECT_EQ(engine.request.operation, 2);
}

TEST_F(BootRunTest, LoaderAndImageChecksEndTheRun)
{
    input.settings.saveTab = 0;
    input.settings.writeMot = 0;
    struct Case {
        const char* name;
        int hlox2;
        uint32_t loader;
        int imageType, imageVersion;
        int result;
        std::string box;  // "" none beyond the confirmation and the end
        uint32_t icon;
    };
    const Case cases[] = {
        {"LoaderNeedsHlox2", 0, 17, 16, 0x805, -1, "S50006", 0},
        {"LoaderNotHlox2", 1, 2, 16, 0x805, -1, "S50007", 0},
        {"UnknownLoader", 0, 3, 16, 0x805, -1, "S50008. (0x3)", 0},
        {"ImageNeedsLoader", 1, 17, 16, 0x805, -1, "S50009", 0},
        {"ImageNeedsHlox2", 0, 2, 17, 0x805, -1, "S50010", 0},
        {"TooOld", 0, 1, 16, 0x303, 1, "T55304\nT56303", win::MB_ICONINFORMATION},
        {"WrongFamily", 0, 1, 16, 0x805, boot::kRunWrongFamily, "T63", win::MB_ICONERROR},
        {"Hlox2SkipsVersionChecks", 1, 17, 17, 0x100, 0, "T46", win::MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine = DefaultEngine();
        input.hlox2 = c.hlox2;
        engine.device.loaderVersion = c.loader;
        engine.device.driveType = 1;
        engine.imageType = c.imageType;
        engine.imageVersion = c.imageVersion;
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.runResult, c.result);
        ASSERT_EQ(host->boxes.size(), 2u);
        EXPECT_EQ(host->boxes[1].text, c.box);
        EXPECT_EQ(host->boxes[1].flags & win::MB_ICONMASK, c.icon);
        if (c.result != 0) {
            EXPECT_EQ(engine.calls.back(), "ClosePort 11");
        }
        EXPECT_EQ(engine.options.hlox2, c.hlox2);
    }
}

TEST_F(BootRunTest, EnginePhaseFailures)
{
    input.levelWord = "KORED";
    struct Case {
        const char* phase;
        int result;
        bool portClosed;
    };
    const Case cases[] = {
        {"OpenPort", -1, true}, {"Capture", -2, true},  {"Synchronise", -3, true},
        {"Analyse", -6, false},  // the engine's fatal report closed it
        {"SendBoot4", -4, true}, {"Program", -4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        Fresh();
        engine = DefaultEngine();
        engine.device.loaderVersion = 2;
        engine.results[c.phase] = 1;
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.runResult, c.result);
        EXPECT_EQ(outcome.end, BootRunOutcome::End::Early);
        EXPECT_EQ(engine.calls.back() == "ClosePort 11", c.portClosed);
        EXPECT_FALSE(outcome.restarted);
    }
    // A confirmation answered Cancel closes the port before anything is sent.
    Fresh();
    engine = DefaultEngine();
    host->boxAnswers = {win::IDCANCEL};
    EXPECT_EQ(Run().runResult, -1);
    EXPECT_EQ(engine.calls, (Strings{"OpenPort 11 115200", "ClosePort 11"}));
}

TEST_F(BootRunTest, Operation9RelaxesLaterChecks)
{
    input.levelWord = "KORED";
    input.settings.saveTab = 0;
    input.operationIndex = 8;
    engine.imageVersion = 0;
    BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.runResult, 0);
    EXPECT_EQ(outcome.settings.chkTest, 1);
    EXPECT_EQ(engine.analysis.skipVersion, 1);
    EXPECT_EQ(engine.request.checksumTest, 1);

    // Operation 1 in the same dialog: an image without a version passes.
    input.settings = outcome.settings;
    input.operationIndex = 0;
    Fresh();
    outcome = Run();
    EXPECT_EQ(outcome.runResult, 0);
    EXPECT_EQ(engine.request.checksumTest, 1);
    // Without it the same image is refused as too old.
    input.settings.chkTest = 0;
    EXPECT_EQ(Run().runResult, 1);
}

TEST_F(BootRunTest, Hlox2NeverKeepsTheTable)
{
    input.hlox2 = 1;
    engine.device.loaderVersion = 17;
    engine.imageType = 17;
    const BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.end, BootRunOutcome::End::Finished);
    EXPECT_EQ(outcome.settings.saveTab, 0);
    EXPECT_EQ(outcome.settings.writeTab, 0);
    EXPECT_EQ(outcome.settings.writeMot, 0);
    EXPECT_TRUE(link->Calls().empty());
    EXPECT_EQ(engine.request.imageVersion, 0x800u);
}

TEST_F(BootRunTest, MotorFileNames)
{
    input.settings.writeTab = 0;
    struct Case {
        const char* name;
        std::string gv2, gv9;
        std::string file;     // "" when no file is written
        bool offered;
        bool fails;
    };
    const Case cases[] = {
        {"Axis", "V06.02 AXIS", "MQB.25-A", "MQB_MQA_25.MOT", true, false},
        {"SpindleCatalogue", "V06.50 SPINDLE", "X.12-Y", "DQ3_LHT_DQ5_DW2_12.MOT", true, false},
        {"SpindleFixed", "V07.50 SPINDLE", "X.12-Y", "DQ3.MOT", true, false},
        {"NotANumber", "V06.02 AXIS", "ABC-123.X", "", true, true},
        {"Version600", "V06.00 AXIS", "MQB.25-A", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        link->values = {{"GV2", c.gv2}, {"GV9", c.gv9}};
        const BootRunOutcome outcome = Run();
        EXPECT_EQ(outcome.motorWriteOffered, c.offered);
        EXPECT_EQ(link->Count("WriteTab " + working + " " + c.file + " 1.MOT"), c.file.empty() ? 0 : 1);
        EXPECT_EQ(outcome.end, c.fails ? BootRunOutcome::End::Early : BootRunOutcome::End::Finished);
        EXPECT_EQ(Boxed("T45"), c.fails);
    }
}

TEST_F(BootRunTest, SpeedSearchTriesEachRateOnceFromTheLinkRate)
{
    link->baud = 19200;
    input.settings.writeTab = 0;
    input.settings.writeMot = 0;
    Run();
    Strings opens;
    for (const std::string& call : link->Calls())
        if (call.rfind("Open", 0) == 0)
            opens.push_back(call);
    EXPECT_EQ(Strings(opens.begin(), opens.begin() + 5),
              (Strings{"Open 1 57600 p0", "Open 1 115200 p0", "Open 1 256000 p0", "Open 1 9600 p0", "Open 1 19200 p0"}));
    EXPECT_EQ(opens[5], "Open 1 19200 p0");  // the table at the rate found
    // A drive that answers nowhere: six tries, text 40, nothing run.
    Fresh();
    engine = DefaultEngine();
    link->baud = 4800;
    const BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.end, BootRunOutcome::End::Early);
    EXPECT_EQ(host->BoxTexts(), (Strings{"T40"}));
    EXPECT_EQ(engine.made, 0);
    EXPECT_NE(std::find(host->progress.begin(), host->progress.end(), "text T2738400 bps"), host->progress.end());
}

TEST_F(BootRunTest, StopDuringTheWaitEndsTheRun)
{
    host->onWait = [&](uint32_t ms) {
        if (ms == boot::kRestartWaitMs)
            host->stop = true;
    };
    const BootRunOutcome outcome = Run();
    EXPECT_EQ(outcome.end, BootRunOutcome::End::Early);
    EXPECT_FALSE(outcome.restarted);
    EXPECT_FALSE(Boxed("T46"));
    EXPECT_EQ(link->Count("Open"), 2);  // the search and the save before the run only
}

}  // namespace
