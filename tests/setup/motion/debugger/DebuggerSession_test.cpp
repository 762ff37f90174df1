// The debugger's run control over a recorded drive: opening against the
// compiled program, polling one variable a tick, run commands and one-shot
// runs, breakpoint requests and the list, pauses, reloads and the display.
#include "setup/motion/debugger/DebuggerSession.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

namespace {

using testsupport::TempDir;

struct Recorder {
    std::map<std::string, std::string> values;
    std::map<std::string, std::deque<std::string>> replies;  // taken before values
    std::set<std::string> failReads;
    std::set<std::string> failWrites;
    std::vector<std::pair<std::string, std::string>> writes;
    std::vector<std::string> reads;
    std::optional<std::string> uploaded;
    int uploads = 0;
    std::vector<int> texts;
    std::vector<std::pair<int, LineStyle>> styles;
    std::string source;
    std::string title;
    bool timer = false;
    int timerStarts = 0;
    std::optional<RunDisplay> display;
    int toolbarStatus = -1;
    int caret = 1;

    DebuggerServices Services()
    {
        DebuggerServices s;
        s.readVar = [this](const std::string& name, std::string& value) {
            reads.push_back(name);
            if (failReads.count(name))
                return false;
            auto& queue = replies[name];
            if (!queue.empty()) {
                value = queue.front();
                queue.pop_front();
            } else {
                value = values[name];
            }
            return true;
        };
        s.writeVar = [this](const std::string& name, const std::string& value) {
            writes.emplace_back(name, value);
            if (failWrites.count(name))
                return false;
            if (name != "LV29")
                values[name] = value;
            return true;
        };
        s.uploadCompiled = [this] {
            ++uploads;
            return uploaded;
        };
        s.showText = [this](int text) { texts.push_back(text); };
        s.showSource = [this](const std::string& text, const std::string& path) {
            source = text;
            title = path;
        };
        s.styleLine = [this](int index, LineStyle style) { styles.emplace_back(index, style); };
        s.pollTimer = [this](bool running) {
            timer = running;
            timerStarts += running;
        };
        s.showRunStatus = [this](const RunDisplay& d) { display = d; };
        s.updateToolbar = [this](int status) { toolbarStatus = status; };
        s.caretLine = [this] { return caret; };
        return s;
    }

    std::vector<std::pair<std::string, std::string>> WritesTo(const std::string& name) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& w : writes)
            if (w.first == name)
                out.push_back(w);
        return out;
    }
};

std::string FreeList()
{
    return std::string(12 * 9, '0');
}

// A source of n lines beside its compiled program and the drive's copy.
struct Program {
    TempDir dir;
    std::string source;
    std::string compiled;
    std::string driveCopy;

    explicit Program(int lines = 10, const std::string& code = "0A1B2C3D\r\n")
    {
        std::string text;
        for (int n = 1; n <= lines; ++n)
            text += "LINE " + std::to_string(n) + "\r\n";
        source = dir.Write("prog.mc", text);
        compiled = dir.Write("prog.mcc", code);
        driveCopy = dir.Write("tmp.tmp", code);
        namespace fs = std::filesystem;
        fs::last_write_time(source, fs::last_write_time(compiled) - std::chrono::seconds(60));
    }
};

class DebuggerTest : public testing::Test {
protected:
    DebuggerTest() : session(drive.Services()) { session.ResetRunState(); }

    // Opened with every slot free and polling started.
    void Open()
    {
        drive.uploaded = program.driveCopy;
        drive.replies["LV29"].push_back(FreeList());
        session.Open(program.source);
        ASSERT_TRUE(drive.timer);
    }

    // The drive stopped with nothing to report: one whole cycle.
    void StoppedCycle(int line = 3, const char* mode = "0")
    {
        drive.values["LV13"] = "1";
        drive.values["LV14"] = mode;
        drive.values["LV27"] = "0";
        drive.values["LV28"] = "0";
        drive.values["LV30"] = "0";
        drive.values["LV31"] = std::to_string(line);
        for (int i = 0; i < 6; ++i)
            session.Tick();
        ASSERT_EQ(session.Status(), kStatusStopped);
    }

    Recorder drive;
    DebuggerSession session;
    Program program;
};

TEST_F(DebuggerTest, MissingOrOlderCompiledFileUploadsNothing)
{
    std::filesystem::remove(program.compiled);
    session.Open(program.source);
    EXPECT_EQ(drive.texts, std::vector<int>{kTextCompiledMissing});

    Program newer;
    namespace fs = std::filesystem;
    fs::last_write_time(newer.source, fs::last_write_time(newer.compiled) + std::chrono::seconds(60));
    session.Open(newer.source);
    EXPECT_EQ(drive.texts, (std::vector<int>{kTextCompiledMissing, kTextSourceNewer}));
    EXPECT_EQ(drive.uploads, 0);
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_TRUE(drive.source.empty());
    EXPECT_EQ(session.SourcePath(), newer.source);
}

TEST_F(DebuggerTest, FailedUploadAndDifferentProgramStopTheOpening)
{
    session.Open(program.source);  // no upload arrives
    EXPECT_EQ(drive.texts, std::vector<int>{kTextUploadFailed});

    drive.uploaded = program.dir / "not-there.tmp";
    session.Open(program.source);
    EXPECT_EQ(drive.texts.back(), kTextUploadFailed);

    drive.uploaded = program.dir.Write("other.tmp", "0a1b2c3e");
    session.Open(program.source);
    EXPECT_EQ(drive.texts.back(), kTextCompiledDiffers);
    EXPECT_TRUE(drive.source.empty());
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_FALSE(drive.timer);
}

TEST_F(DebuggerTest, MatchingProgramLoadsTheSourceAndStartsPolling)
{
    drive.uploaded = program.dir.Write("drive.tmp", "0a 1b\n2c 3d");  // same digits
    drive.replies["LV29"].push_back(FreeList());
    session.Open(program.source);
    EXPECT_TRUE(drive.texts.empty());
    EXPECT_EQ(drive.source.substr(0, 14), "LINE 1\nLINE 2\n");
    EXPECT_EQ(drive.title, program.source);
    EXPECT_EQ(DebugSourcePath(), program.source);
    EXPECT_EQ(session.LineCount(), 10);
    EXPECT_EQ(drive.WritesTo("LV29"), (std::vector<std::pair<std::string, std::string>>{{"LV29", kListRequest}}));
    EXPECT_TRUE(drive.timer);
    EXPECT_EQ(session.PolledVariable(), "LV13");
}

TEST_F(DebuggerTest, EmptySourceStillStartsPolling)
{
    Program empty(0);
    drive.uploaded = empty.driveCopy;
    drive.replies["LV29"].push_back(FreeList());
    session.Open(empty.source);
    EXPECT_EQ(drive.source, "");
    EXPECT_TRUE(drive.timer);
}

TEST_F(DebuggerTest, PollingCycleWhileStopped)
{
    Open();
    drive.values = {{"LV13", "1"}, {"LV14", "2"}, {"LV27", "0"}, {"LV28", "0"}, {"LV30", "0"}, {"LV31", "4"}};
    for (int i = 0; i < 7; ++i)
        session.Tick();
    EXPECT_EQ(drive.reads, (std::vector<std::string>{"LV29", "LV13", "LV14", "LV27", "LV28", "LV30", "LV31", "LV13"}));
    EXPECT_EQ(session.Lv13State(), 1);
    EXPECT_EQ(session.Mode(), 2);
    EXPECT_EQ(session.PreviousMode(), 2);
    EXPECT_EQ(session.Status(), kStatusStopped);
    EXPECT_EQ(session.CurrentLine(), 4);
    ASSERT_TRUE(drive.display);
    EXPECT_EQ(drive.display->lineText, "4");
    EXPECT_EQ(drive.display->modeText, kTextModeStep);
    EXPECT_EQ(drive.display->stateText, kTextAutomatic);
}

struct PollCase {
    const char* name;
    const char* variable;
    const char* value;
    const char* next;
    int status;  // after the tick, from status 1
    int code;
};

class PollingTable : public DebuggerTest, public testing::WithParamInterface<PollCase> {};

TEST_P(PollingTable, NextVariableStatusAndCode)
{
    const PollCase& c = GetParam();
    Open();
    StoppedCycle();
    // Walk the cycle to the variable of the case.
    drive.values["LV31"] = "3";
    for (int i = 0; i < 6 && session.PolledVariable() != c.variable; ++i)
        session.Tick();
    ASSERT_EQ(session.PolledVariable(), c.variable);
    drive.replies[c.variable].push_back(c.value);
    session.Tick();
    EXPECT_EQ(session.PolledVariable(), c.next);
    EXPECT_EQ(session.Status(), c.status);
    EXPECT_EQ(session.StatusCode(), c.code);
}

const PollCase kPollCases[] = {
    {"Lv13", "LV13", "0", "LV14", kStatusStopped, 0},
    {"Lv13NotANumber", "LV13", "x", "LV14", kStatusStopped, 0},
    {"Lv14", "LV14", "1", "LV27", kStatusStopped, 0},
    {"Lv27Code", "LV27", "77", "LV13", kStatusErrorCode, 77},
    {"Lv27CodeLow16Bits", "LV27", "65537", "LV13", kStatusErrorCode, 1},
    {"Lv27None", "LV27", "0", "LV28", kStatusStopped, 0},
    {"Lv27NotANumber", "LV27", "E5", "LV28", kStatusStopped, 0},
    {"Lv28Code", "LV28", "1410", "LV31", kStatusProgramError, 6},
    {"Lv28CodeBelowOffset", "LV28", "1", "LV31", kStatusProgramError, -1403},
    {"Lv28None", "LV28", "0", "LV30", kStatusStopped, 0},
    {"Lv30Running", "LV30", "1", "LV30", kStatusRunning, 0},
    {"Lv30Stopped", "LV30", "0", "LV31", kStatusStopped, 0},
    {"Lv30Other", "LV30", "2", "LV30", kStatusStopped, 0},
    {"Lv31", "LV31", "5", "LV13", kStatusStopped, 0},
    {"Lv31NotANumber", "LV31", "?", "LV13", kStatusStopped, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PollingTable, testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebuggerTest, WhileRunningOnlyLv30IsRead)
{
    Open();
    drive.values = {{"LV13", "1"}, {"LV14", "0"}, {"LV27", "0"}, {"LV28", "0"}, {"LV30", "1"}};
    for (int i = 0; i < 8; ++i)
        session.Tick();
    EXPECT_EQ(session.Status(), kStatusRunning);
    const std::vector<std::string> tail(drive.reads.end() - 4, drive.reads.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"LV30", "LV30", "LV30", "LV30"}));
    drive.values["LV30"] = "0";
    session.Tick();
    EXPECT_EQ(session.Status(), kStatusStopped);
    EXPECT_EQ(session.PolledVariable(), "LV31");
}

TEST_F(DebuggerTest, CurrentLineIsFollowedAndRecoloured)
{
    Open();
    StoppedCycle(3);
    EXPECT_EQ(drive.styles.back(), (std::pair<int, LineStyle>{2, {kRgbBlue, true}}));
    drive.styles.clear();
    drive.values["LV31"] = "6";
    for (int i = 0; i < 6; ++i)
        session.Tick();
    EXPECT_EQ(drive.styles, (std::vector<std::pair<int, LineStyle>>{{2, {kRgbBlack, false}}, {5, {kRgbBlue, true}}}));
    // A line past the end of the source is followed but never coloured.
    drive.styles.clear();
    drive.values["LV31"] = "500";
    for (int i = 0; i < 6; ++i)
        session.Tick();
    EXPECT_EQ(session.CurrentLine(), 500);
    EXPECT_EQ(drive.styles, (std::vector<std::pair<int, LineStyle>>{{5, {kRgbBlack, false}}}));
}

TEST_F(DebuggerTest, NoCurrentLineIsShownOncePerChange)
{
    Open();
    StoppedCycle(-1);
    for (int i = 0; i < 12; ++i)
        session.Tick();
    EXPECT_EQ(drive.texts, std::vector<int>{kTextNoCurrentLine});
    drive.values["LV31"] = "2";
    for (int i = 0; i < 6; ++i)
        session.Tick();
    drive.values["LV31"] = "-1";
    for (int i = 0; i < 6; ++i)
        session.Tick();
    EXPECT_EQ(drive.texts, (std::vector<int>{kTextNoCurrentLine, kTextNoCurrentLine}));
}

TEST_F(DebuggerTest, CommandBetweenTicksDiscardsTheNextValue)
{
    Open();
    StoppedCycle();
    ASSERT_EQ(session.PolledVariable(), "LV13");
    session.Command(kCommandRun);
    EXPECT_EQ(session.Status(), kStatusRunning);
    EXPECT_EQ(drive.WritesTo("LV15"), (std::vector<std::pair<std::string, std::string>>{{"LV15", "0"}, {"LV15", "1"}}));
    drive.values["LV13"] = "0";
    session.Tick();
    EXPECT_EQ(session.Lv13State(), 1);  // the value read was discarded
    EXPECT_EQ(session.PolledVariable(), "LV30");
    EXPECT_EQ(session.PendingCommand(), 0);
}

TEST_F(DebuggerTest, PendingCommandBlocksTheNext)
{
    Open();
    StoppedCycle();
    session.Command(kCommandRun);
    drive.writes.clear();
    session.Command(kCommandAbort);  // enabled in 2, but a command is pending
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_EQ(session.Status(), kStatusRunning);
}

TEST_F(DebuggerTest, FailedPulseWriteSkipsTheSecond)
{
    Open();
    StoppedCycle();
    drive.failWrites.insert("LV15");
    session.Command(kCommandRun);
    EXPECT_EQ(drive.WritesTo("LV15"), (std::vector<std::pair<std::string, std::string>>{{"LV15", "0"}}));
}

TEST_F(DebuggerTest, DisabledCommandsDoNothing)
{
    Open();
    // Status 0: only open, font and none of the run commands.
    drive.writes.clear();
    for (int command : {kCommandRun, kCommandHalt, kCommandAbort, kCommandResetProgram, kCommandStepLine,
                        kCommandToggleBreakpoint, kCommandReload})
        session.Command(command);
    EXPECT_TRUE(drive.writes.empty());
}

TEST_F(DebuggerTest, OneShotRunSetsAndRestoresTheMode)
{
    Open();
    StoppedCycle();
    ASSERT_EQ(session.Mode(), 0);
    session.Command(kCommandStepLine);
    EXPECT_EQ(drive.WritesTo("LV14"), (std::vector<std::pair<std::string, std::string>>{{"LV14", "1"}}));
    EXPECT_EQ(session.Mode(), 1);
    EXPECT_EQ(session.PreviousMode(), 0);
    EXPECT_TRUE(session.OneShotRun());
    EXPECT_EQ(session.Status(), kStatusRunning);
    // A second one-shot before the stop does nothing.
    session.Command(kCommandStepInstruction);
    EXPECT_EQ(drive.WritesTo("LV14").size(), 1u);

    drive.values["LV30"] = "0";
    drive.values["LV14"] = "1";
    session.Tick();  // discarded, next LV30
    session.Tick();  // stopped: the mode goes back
    EXPECT_EQ(drive.WritesTo("LV14").back(), (std::pair<std::string, std::string>{"LV14", "0"}));
    EXPECT_EQ(session.Mode(), 0);
    EXPECT_FALSE(session.OneShotRun());
    EXPECT_EQ(session.Status(), kStatusStopped);
}

TEST_F(DebuggerTest, OneShotRunInTheSameModeWritesNoMode)
{
    Open();
    StoppedCycle(3, "2");
    session.Command(kCommandStepInstruction);
    EXPECT_TRUE(drive.WritesTo("LV14").empty());
    EXPECT_EQ(drive.WritesTo("LV15").size(), 2u);
}

TEST_F(DebuggerTest, FailedModeWriteStartsNoOneShotRun)
{
    Open();
    StoppedCycle();
    drive.failWrites.insert("LV14");
    session.Command(kCommandStepLine);
    EXPECT_TRUE(drive.WritesTo("LV15").empty());
    EXPECT_EQ(session.Status(), kStatusStopped);
    EXPECT_EQ(session.Mode(), 0);
    EXPECT_FALSE(session.OneShotRun());
    EXPECT_EQ(session.PendingCommand(), 0);
}

TEST_F(DebuggerTest, FailedModeRestoreStopsPolling)
{
    Open();
    StoppedCycle();
    session.Command(kCommandStepLine);
    drive.failWrites.insert("LV14");
    session.Tick();
    session.Tick();
    EXPECT_EQ(session.Status(), kStatusPollingStopped);
    EXPECT_FALSE(drive.timer);
    ASSERT_TRUE(drive.display);
    EXPECT_TRUE(drive.display->greyBackground);
    EXPECT_TRUE(session.OneShotRun());
}

TEST_F(DebuggerTest, FailedPollStopsWithStatus6)
{
    Open();
    StoppedCycle();
    drive.failReads.insert("LV13");
    session.Tick();
    EXPECT_EQ(session.Status(), kStatusPollingStopped);
    EXPECT_FALSE(drive.timer);
    EXPECT_EQ(drive.display->statusText, kTextPollingStopped);
    EXPECT_EQ(drive.display->lineText, "");
    EXPECT_EQ(drive.toolbarStatus, kStatusPollingStopped);
    EXPECT_TRUE(session.CommandEnabled(kCommandReload));
}

TEST_F(DebuggerTest, FailedListRequestStartsNoPolling)
{
    drive.uploaded = program.driveCopy;
    drive.failReads.insert("LV29");
    session.Open(program.source);
    EXPECT_EQ(session.Status(), kStatusPollingStopped);
    EXPECT_EQ(drive.timerStarts, 0);
}

TEST_F(DebuggerTest, ToggleSetsAndClearsAUserBreakpoint)
{
    Open();
    StoppedCycle(3);
    drive.caret = 5;
    drive.replies["LV29"].push_back("000100010005");
    session.Command(kCommandToggleBreakpoint);
    EXPECT_EQ(drive.writes.back(), (std::pair<std::string, std::string>{"LV29", "000100010005"}));
    EXPECT_EQ(session.Slots()[1], 5);
    EXPECT_EQ(drive.styles.back(), (std::pair<int, LineStyle>{4, {kRgbRed, true}}));

    drive.replies["LV29"].push_back("000000010000");
    session.Command(kCommandToggleBreakpoint);
    EXPECT_EQ(drive.writes.back(), (std::pair<std::string, std::string>{"LV29", "000000010005"}));
    EXPECT_EQ(session.Slots()[1], kFreeSlot);
    EXPECT_EQ(drive.styles.back(), (std::pair<int, LineStyle>{4, {kRgbBlack, false}}));
}

TEST_F(DebuggerTest, BreakpointOnTheCurrentLineIsDarkGreen)
{
    Open();
    StoppedCycle(3);
    drive.caret = 3;
    drive.replies["LV29"].push_back("000100010003");
    session.Command(kCommandToggleBreakpoint);
    EXPECT_EQ(drive.styles.back(), (std::pair<int, LineStyle>{2, {kRgbDarkGreen, true}}));
}

TEST_F(DebuggerTest, AllEightTakenShowsTwelveThenThreeAndSendsNothing)
{
    drive.uploaded = program.driveCopy;
    std::string list = "000000000000";
    for (int line = 1; line <= 8; ++line)
        list += *BreakpointCommand(kRequestSet, 0, line);
    drive.replies["LV29"].push_back(list);
    session.Open(program.source);
    StoppedCycle();
    EXPECT_EQ(session.Slots()[8], 8);
    drive.writes.clear();
    drive.caret = 9;
    session.Command(kCommandToggleBreakpoint);
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_EQ(drive.texts, (std::vector<int>{kTextNoFreeSlot, kTextBreakpointNotSet}));
}

TEST_F(DebuggerTest, RefusalsShowTheirTextsAndChangeNoSlot)
{
    Open();
    StoppedCycle();
    const std::pair<const char*, int> refusals[] = {
        {"000200000000", kTextRefused2}, {"000300000000", kTextRefused3},
        {"000400000000", kTextRefused4}, {"00FF00000000", kTextRefusedOther}};
    for (const auto& [reply, text] : refusals) {
        drive.replies["LV29"].push_back(reply);
        session.Command(kCommandToggleBreakpoint);
        EXPECT_EQ(drive.texts.back(), text) << reply;
    }
    for (int line : session.Slots())
        EXPECT_EQ(line, kFreeSlot);
}

TEST_F(DebuggerTest, MalformedRepliesTouchNothing)
{
    Open();
    StoppedCycle();
    const BreakpointSlots before = session.Slots();
    for (const char* reply : {"000100090004", "0001000", "00010001ZZZZ", "000000120000"}) {
        drive.replies["LV29"].push_back(reply);
        session.Command(kCommandToggleBreakpoint);
    }
    EXPECT_EQ(session.Slots(), before);
    EXPECT_TRUE(drive.texts.empty());
    EXPECT_TRUE(drive.styles.size() <= 1u);  // only the current line of the cycle
}

TEST_F(DebuggerTest, RunToLineSetsSlotZeroAndRunsAndTwiceClearsIt)
{
    Open();
    StoppedCycle();
    drive.caret = 7;
    drive.replies["LV29"].push_back("000100000007");
    session.Command(kCommandRunToCaret);
    EXPECT_EQ(drive.WritesTo("LV29").back().second, "000100000007");
    EXPECT_EQ(session.Slots()[0], 7);
    EXPECT_EQ(session.Status(), kStatusRunning);
    EXPECT_EQ(drive.WritesTo("LV15").size(), 2u);

    // Asked again before the program reached it: slot 0 is cleared.
    drive.replies["LV29"].push_back("000000000000");
    const int result = session.RequestBreakpoint(DebuggerSession::BreakpointKind::RunToLine, 7);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(drive.WritesTo("LV29").back().second, "000000000007");
    EXPECT_EQ(session.Slots()[0], kFreeSlot);
}

TEST_F(DebuggerTest, RunToLineOnAUserBreakpointJustRuns)
{
    Open();
    StoppedCycle();
    drive.caret = 4;
    drive.replies["LV29"].push_back("000100010004");
    session.Command(kCommandToggleBreakpoint);
    drive.writes.clear();
    session.Command(kCommandRunToCaret);
    EXPECT_TRUE(drive.WritesTo("LV29").empty());
    EXPECT_EQ(drive.WritesTo("LV15").size(), 2u);
}

TEST_F(DebuggerTest, StopFreesSlotZero)
{
    Open();
    StoppedCycle();
    drive.caret = 7;
    drive.replies["LV29"].push_back("000100000007");
    session.Command(kCommandRunToCaret);
    drive.values["LV30"] = "0";
    session.Tick();
    session.Tick();
    EXPECT_EQ(session.Slots()[0], kFreeSlot);
}

TEST_F(DebuggerTest, ClearAllClearsEachUserSlotInOrder)
{
    drive.uploaded = program.driveCopy;
    std::string list = "000000000000";
    list += *BreakpointCommand(kRequestSet, 0, 2) + "000000000000" + *BreakpointCommand(kRequestSet, 0, 6);
    for (int slot = 4; slot < 9; ++slot)
        list += "000000000000";
    drive.replies["LV29"].push_back(list);
    session.Open(program.source);
    StoppedCycle();
    drive.writes.clear();
    drive.replies["LV29"] = {"000000010000", "000000030000"};
    session.Command(kCommandClearBreakpoints);
    EXPECT_EQ(drive.WritesTo("LV29"),
              (std::vector<std::pair<std::string, std::string>>{{"LV29", "000000010002"}, {"LV29", "000000030006"}}));
    EXPECT_EQ(session.Slots()[1], kFreeSlot);
    EXPECT_EQ(session.Slots()[3], kFreeSlot);
}

TEST_F(DebuggerTest, ListRepliesOnOpening)
{
    drive.uploaded = program.driveCopy;
    drive.replies["LV29"].push_back("000300000000");
    session.Open(program.source);
    EXPECT_EQ(drive.texts, std::vector<int>{kTextRefused3});
    EXPECT_TRUE(drive.timer);

    drive.texts.clear();
    drive.replies["LV29"].push_back("000100010002");  // 12 characters, not 0003
    session.Open(program.source);
    EXPECT_TRUE(drive.texts.empty());
    EXPECT_EQ(session.Slots()[1], kFreeSlot);
    EXPECT_TRUE(drive.timer);

    drive.replies["LV29"].push_back(std::string(12 * 5, '1'));  // short list
    session.Open(program.source);
    for (int line : session.Slots())
        EXPECT_EQ(line, kFreeSlot);
    EXPECT_TRUE(drive.timer);
}

TEST_F(DebuggerTest, PauseAndItsEnd)
{
    // A pause in status 0 leaves it, and its end does nothing.
    Open();
    session.Notify(kNotifyCommandStarted);
    EXPECT_FALSE(drive.timer);
    EXPECT_EQ(session.Status(), kStatusNone);
    drive.reads.clear();
    session.Notify(kNotifyCommandEnded);
    EXPECT_TRUE(drive.reads.empty());
    EXPECT_FALSE(drive.timer);

    // In status 1 the pause stops polling with status 6 and the end reloads.
    drive.replies["LV29"].push_back(FreeList());
    session.Reload();
    StoppedCycle();
    session.Notify(kNotifyCommandStarted);
    EXPECT_EQ(session.Status(), kStatusPollingStopped);
    EXPECT_FALSE(drive.timer);
    drive.writes.clear();
    session.Notify(kNotifyCommandEnded);
    EXPECT_EQ(session.Status(), kStatusNone);
    EXPECT_EQ(drive.WritesTo("LV29").size(), 1u);
    EXPECT_TRUE(drive.timer);
}

TEST_F(DebuggerTest, ReloadWithoutASourceOnlyResets)
{
    DebugSourcePath().clear();
    session.Reload();
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_EQ(drive.toolbarStatus, kStatusNone);
    EXPECT_EQ(session.CurrentLine(), kNoCurrentLine);
}

TEST_F(DebuggerTest, ReloadOfAVanishedSourceShowsNothing)
{
    Open();
    StoppedCycle();
    std::filesystem::remove(program.source);
    drive.texts.clear();
    drive.writes.clear();
    session.Reload();
    EXPECT_TRUE(drive.texts.empty());
    EXPECT_TRUE(drive.writes.empty());
    EXPECT_EQ(session.Status(), kStatusNone);
}

TEST_F(DebuggerTest, ClosingWhileRunningAbortsFirstWhateverIsPending)
{
    Open();
    StoppedCycle();
    EXPECT_FALSE(session.StopBeforeClose());  // stopped: nothing to do
    EXPECT_TRUE(drive.WritesTo("LV18").empty());
    session.Command(kCommandRun);
    ASSERT_EQ(session.PendingCommand(), 1);
    EXPECT_TRUE(session.StopBeforeClose());
    EXPECT_EQ(drive.WritesTo("LV18"), (std::vector<std::pair<std::string, std::string>>{{"LV18", "0"}, {"LV18", "1"}}));
    EXPECT_FALSE(drive.timer);
}

struct DisplayCase {
    const char* name;
    int status;
    int code;
    int state;
    int mode;
    int line;
    RunDisplay display;
};

class RunStatusDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(RunStatusDisplay, Panes)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(RunDisplayOf(c.status, c.code, c.state, c.mode, c.line), c.display);
}

const DisplayCase kDisplayCases[] = {
    {"Nothing", 0, 0, -1, -1, kNoCurrentLine, {0, -1, "", std::nullopt, -1, -1, "", false}},
    {"Stopped", 1, 0, 0, 0, 3, {1, kTextStopped, "", PaneColours{kRgbWhite, kRgbBlue}, kTextManual, kTextModeContinuous, "3", false}},
    {"Running", 2, 0, 1, 1, 4, {2, kTextRunning, "", PaneColours{kRgbBlack, kRgbGreen}, kTextAutomatic, kTextModeLine, "4", false}},
    {"Code", 3, -5, 1, 2, 4, {3, kTextErrorCode, ":-5", PaneColours{kRgbWhite, kRgbRed}, kTextAutomatic, kTextModeStep, "4", false}},
    {"ProgramError", 4, 12, 7, 9, 4, {4, kTextProgramError, ":12", PaneColours{kRgbWhite, kRgbRed}, -1, -1, "4", false}},
    {"PollingStopped", 6, 0, 1, 1, 4, {6, kTextPollingStopped, "", PaneColours{kRgbWhite, kRgbGrey}, -1, -1, "", true}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunStatusDisplay, testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DebuggerCommandRule, EnabledStatuses)
{
    const std::pair<int, std::set<int>> rule[] = {
        {kCommandOpenSource, {0, 1, 3, 4}}, {kCommandRun, {1}},           {kCommandHalt, {2}},
        {kCommandAbort, {1, 2}},            {kCommandResetProgram, {1, 2, 4}}, {kCommandStepInstruction, {1}},
        {kCommandStepLine, {1}},            {kCommandRunToCaret, {1}},     {kCommandToggleBreakpoint, {1}},
        {kCommandClearBreakpoints, {1}},    {kCommandReload, {6}},         {kCommandFont, {0, 1, 2, 3, 4, 6}},
    };
    for (const auto& [command, statuses] : rule)
        for (int status : {0, 1, 2, 3, 4, 6})
            EXPECT_EQ(DebuggerCommandEnabled(command, status), statuses.count(status) == 1)
                << command << " in " << status;
}

}  // namespace
