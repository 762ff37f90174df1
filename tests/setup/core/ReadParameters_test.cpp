// Reading all parameters: parameter text files, the %V30 stream (the
// simulated drive's own, and scripted ones through a peer in front of it),
// one read per parameter against the simulated drive, the parameter table
// and the identifier parameter files.
#include "tests/setup/core/SimulatedDrive.h"

#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "platform/win/textfile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/DescriptorMessages.h"
#include "setup/core/ParameterFileCheck.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <random>
#include <string>
#include <vector>

namespace {

using coretest::SimulatedDrive;

// The kel-axis drive's descriptor into a drive record.
void LoadKelDescriptor(NvDriveInfo& drive)
{
    drive.m_VersionFolder = "0602";
    ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
}

std::string Value(int drive, const std::string& mnemonic, int set = 0)
{
    const CParametro* item = g_Drives.GetAt(drive)->m_Groups.FindItem(mnemonic);
    return item ? item->GetValueText(false, set) : "<none>";
}

std::string SecondValue(int drive, const std::string& mnemonic, int set = 0)
{
    const CParametro* item = g_Drives.GetAt(drive)->m_Groups.FindItem(mnemonic);
    return item ? item->GetSecondValueText(false, set) : "<none>";
}

int CountOf(const std::vector<uint32_t>& codes, uint32_t code)
{
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

// Every (name, set) of the drive's parameters as the drive names them.
struct ParameterSet {
    std::string name;
    std::string mnemonic;
    int set;
};
std::vector<ParameterSet> AllParameterSets(const NvDriveInfo& drive)
{
    std::vector<ParameterSet> all;
    for (int g = 0; const CGrupo* group = drive.m_Groups.GetGroupAt(g); ++g)
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i) {
            const std::string mnemonic = p->GetMnemonic(group->GetLetter(), -1);
            if (!p->HasSets())
                all.push_back({mnemonic, mnemonic, 0});
            else
                for (int set = 0; set < CParametro::kMaxSets; ++set)
                    all.push_back({p->GetMnemonic(group->GetLetter(), set), mnemonic, set});
        }
    return all;
}

// The drive's text of one (name, set) as the model keeps it, through a
// scratch record with the same descriptor: the drive answers some numbers
// in its own form (GP5 "0602" is kept as 602).
std::string SimValue(SimulatedDrive& sim, NvDriveInfo& scratch, const ParameterSet& p)
{
    std::string text;
    sim.Simulator().With([&](drivesim::DriveModel& model) { model.Read(p.name, text); });
    CParametro* item = scratch.m_Groups.FindItem(p.mnemonic);
    if (!item)
        return "<none>";
    item->SetValueText(text, false, p.set);
    return item->GetValueText(false, p.set);
}

// ---- Parameter text files and lines -----------------------------------------------

class ParameterTextFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Drives.SetSize(2);
        LoadKelDescriptor(*g_Drives.GetAt(0));
        LoadKelDescriptor(*g_Drives.GetAt(1));
        g_Drives.SetCurrentIndex(0);
    }

    SimulatedDrive sim;  // the program folder with TMP
};

TEST_F(ParameterTextFiles, ApplyParameterLinesTakesWholeLinesOnTheCurrentDrive)
{
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, std::string> expected;  // mnemonic -> raw value of drive 0, set 0 unless named
    };
    const Case cases[] = {
        {"LastPartWithoutLineFeedIsNotApplied", "PP1 10\nPP3 20", {{"PP1", "10"}, {"PP3", "-"}}},
        {"CrLfAndSets", "PP1 11\r\nPP2.3 33\r\n", {{"PP1", "11"}, {"PP2.3", "33"}}},
        {"UnknownAndEmptyLinesIgnored", "\nZZ9 1\nPP7 5\n\n", {{"PP7", "5"}}},
        {"NoLineFeedAtAll", "PP1 12", {{"PP1", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        NvTarvikInfo::ApplyParameterLines(c.text);
        for (const auto& [name, value] : c.expected) {
            std::string mnemonic = name;
            int set = 0;
            if (const size_t point = name.find('.'); point != std::string::npos) {
                mnemonic = name.substr(0, point);
                set = name[point + 1] - '0';
            }
            EXPECT_EQ(Value(0, mnemonic, set), value) << name;
        }
        EXPECT_EQ(Value(1, "PP1"), "-") << "only the current drive takes the lines";
    }
}

TEST_F(ParameterTextFiles, LoadSkipsCommentsAndBlankLinesAndReadsLinesWhole)
{
    const std::string longComment = "PP3 5" + std::string(3000, ' ') + "; not a value";
    sim.home.Write("TMP/TMP.TMP", ";; Drive Version: V06.02\r\n"
                                  "\r\n"
                                  "   \t \r\n"
                                  "  PP1 1234  \r\n"
                                  "PP7 9 ; a comment makes the line a comment\r\n" +
                                      longComment +
                                      "\r\n"
                                      "PP2.4 44\r\n"
                                      "ZZ1 7\r\n"
                                      "PP10.9 3\n"
                                      "PP112.7 77");
    ASSERT_EQ(NvTarvikInfo::LoadParameterTextFile(0, "", 0), 1);
    EXPECT_EQ(Value(0, "PP1"), "1234");
    EXPECT_EQ(Value(0, "PP7"), "-");
    EXPECT_EQ(Value(0, "PP3"), "-") << "a long line is one line";
    EXPECT_EQ(Value(0, "PP2", 4), "44");
    EXPECT_EQ(Value(0, "PP112", 7), "77") << "a last line without its line end";
    EXPECT_EQ(Value(1, "PP1"), "-") << "the drive named, not the current one";
}

TEST_F(ParameterTextFiles, LoadFillsTheValuesWhichNames)
{
    struct Case {
        int which;
        std::string value;
        std::string second;
    };
    for (const Case& c : {Case{0, "321", "-"}, Case{1, "-", "321"}, Case{2, "321", "321"}, Case{7, "-", "-"}}) {
        SCOPED_TRACE(c.which);
        SetUp();
        sim.home.Write("TMP/params.par", "PP1 321\r\n");
        ASSERT_EQ(NvTarvikInfo::LoadParameterTextFile(1, sim.home / "TMP/params.par", c.which), 1);
        EXPECT_EQ(Value(1, "PP1"), c.value);
        EXPECT_EQ(SecondValue(1, "PP1"), c.second);
    }
}

TEST_F(ParameterTextFiles, LoadOfAFileThatCannotBeOpenedChangesNothing)
{
    EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(0, "", 2), 0) << "no TMP.TMP";
    EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(0, sim.home / "TMP", 2), 0) << "a folder";
    sim.home.Write("TMP/TMP.TMP", "PP1 5\r\n");
    EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(5, "", 2), 0) << "no such drive";
    EXPECT_EQ(Value(0, "PP1"), "-");
}

// A file with a line of no parameter form, or a value its parameter cannot
// hold, is not taken at all; the faults name the first bad line, the count
// and the refused values.
TEST_F(ParameterTextFiles, LoadTakesNothingFromADamagedFileAndSaysWhy)
{
    std::string noise(200 * 1024, '\0');
    std::mt19937 random(24);
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string text;
        int badLines;        // -1: some
        int firstBadLine;    // -1: any
        std::string firstBadText;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {"random bytes", noise, -1, -1, "", {}},
        {"a damaged line midway", "PP1 10\r\nPP2.4 44\r\n\x01\x02garbage here\r\nPP7 9\r\nPP 3\r\n", 2, 3,
         "??garbage here", {}},
        {"a number without its value", "PP1 10\r\nPP2\r\n", 0, 0, "", {"PP2"}},
        {"values out of range",
         "PP1 10\r\nAP4 1099511627775\r\nAP3 150\r\nAP3 -\r\nAP4 255\r\nAP1 70000\r\nZZ1 5\r\n", 0, 0, "",
         {"AP4 1099511627775", "AP3 150", "AP1 70000"}},
        {"a long damaged line is cut", "PP1 10\r\n" + std::string(500, 'x') + "\r\n", 1, 2,
         std::string(kMessageLineChars, 'x') + "...", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_Drives.GetAt(0)->m_Groups.FindItem("PP1")->SetValueText("4711", false, 0);
        sim.home.Write("TMP/damaged.par", c.text);
        ParameterFileFaults faults;
        EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(0, sim.home / "TMP/damaged.par", 0, &faults), 0);
        EXPECT_EQ(Value(0, "PP1"), "4711") << "nothing of the file was taken";
        EXPECT_EQ(Value(0, "PP2", 4), "-");
        EXPECT_TRUE(faults.opened);
        if (c.badLines >= 0) {
            EXPECT_EQ(faults.badLines, c.badLines);
        } else {
            EXPECT_GT(faults.badLines, 0);
        }
        if (c.firstBadLine >= 0) {
            EXPECT_EQ(faults.firstBadLine, c.firstBadLine);
        }
        if (!c.firstBadText.empty()) {
            EXPECT_EQ(faults.firstBadText, c.firstBadText);
        }
        for (char ch : faults.firstBadText)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << "no control bytes in a message";
        EXPECT_EQ(faults.refused, c.refused);
        EXPECT_EQ(faults.refusedValues, static_cast<int>(c.refused.size()));
        const std::string message = ParameterFileMessage("damaged.par", faults);
        EXPECT_NE(message.find("damaged.par"), std::string::npos) << message;
        const std::string named = c.refused.empty() ? std::to_string(faults.firstBadLine) : c.refused.front();
        EXPECT_NE(message.find(named), std::string::npos) << message;
    }
    // Lines every load skips stay skipped, and a clean file is taken.
    sim.home.Write("TMP/clean.par", ";; header\r\n\r\n[TABLE]\r\nPP1 10\r\nAP3 100\r\nAP4 255\r\nPP10.9 3\r\nZZ1 7\r\n");
    ParameterFileFaults faults;
    EXPECT_EQ(NvTarvikInfo::LoadParameterTextFile(0, sim.home / "TMP/clean.par", 0, &faults), 1);
    EXPECT_TRUE(faults.Clean());
    EXPECT_EQ(ParameterFileMessage("clean.par", faults), "");
    EXPECT_EQ(Value(0, "PP1"), "10");
    EXPECT_EQ(Value(0, "AP4"), "255");
}

// A file the user loads may be in either form; an identifier file that turns
// into mnemonic lines part-way is damaged there.
TEST_F(ParameterTextFiles, CheckOfEitherForm)
{
    struct Case {
        const char* name;
        const char* text;
        int badLines;
        int firstBadLine;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {"identifier lines", "[PARAMETERS]\n; comment\n33858=12345\n50353=7\n12345=1\n", 0, 0, {}},
        {"broken part-way", "[PARAMETERS]\n33858=5\n50353=7\nPP1 10\nPP2 3\n", 2, 4, {}},
        {"no equals sign", "33858=5\n33858\n", 1, 2, {}},
        {"identifier value out of range", "33858=99999999999\n32933=32997\n", 0, 0, {"PP1 99999999999"}},
        {"mnemonic lines", "; header\nPP1 10\nAP3 101\n", 0, 0, {"AP3 101"}},
    };
    const CGroupList& groups = g_Drives.GetAt(0)->m_Groups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.home.Write("TMP/ID.DP", c.text);
        const ParameterFileFaults faults = CheckParameterFile(groups, sim.home / "TMP/ID.DP", ParameterFileForms::Either);
        EXPECT_TRUE(faults.opened);
        EXPECT_EQ(faults.badLines, c.badLines);
        EXPECT_EQ(faults.firstBadLine, c.firstBadLine);
        EXPECT_EQ(faults.refused, c.refused);
    }
    EXPECT_FALSE(CheckParameterFile(groups, sim.home / "TMP/none.dp", ParameterFileForms::Either).opened);
}

TEST_F(ParameterTextFiles, WrittenTableReadsBackIntoAnotherDrive)
{
    NvDriveInfo& source = *g_Drives.GetAt(0);
    source.m_DriveKind = NvDriveInfo::kKindAxis;
    source.m_Groups.FindItem("MP50")->SetValueText("0", false, 0);  // synchronous motor
    source.m_Groups.FindItem("PP1")->SetValueText("4711", false, 0);
    for (int set = 0; set < CParametro::kMaxSets; ++set)
        source.m_Groups.FindItem("PP112")->SetValueText(std::to_string(100 + set), false, set);

    const std::string path = sim.home / "TMP/TABLE.PAR";
    {
        win::TextWriter file;
        ASSERT_TRUE(file.Open(path));
        NvTarvikInfo::WriteParameterTable(file);
        ASSERT_TRUE(file.Close());
    }
    const std::string text = win::ReadFileBytes(path).value_or("");
    EXPECT_EQ(text.find('['), std::string::npos) << "no group headers";
    EXPECT_EQ(text.find("FP1 "), std::string::npos) << "asynchronous-motor items left out";
    EXPECT_NE(text.find("PP112.7 107\r\n"), std::string::npos);

    ASSERT_EQ(NvTarvikInfo::LoadParameterTextFile(1, path, 0), 1);
    EXPECT_EQ(Value(1, "PP1"), "4711");
    for (int set = 0; set < CParametro::kMaxSets; ++set)
        EXPECT_EQ(Value(1, "PP112", set), std::to_string(100 + set));
}

// ---- Identifier parameter files ----------------------------------------------------

TEST_F(ParameterTextFiles, ConvertIdParameterFile)
{
    // PP1 is 33858 (no sets; 46146 is its "set 3"), PP112 33969 (with sets;
    // set 4 is 33969 + 0x4000), OP10 32933 holds an identifier, XV1 is 32997,
    // SV2 (a variable) 40, 12345 is nothing.
    struct Case {
        const char* name;
        std::optional<std::string> source;  // none: no source file
        int result;
        std::string target;  // what the target holds afterwards
        bool mnemonicForm = false;
    };
    const std::string old = "OLD TARGET\r\n";
    const Case cases[] = {
        {"IdnLines", "[PARAMETERS]\n; comment\n\n  33858 = 12345  \n50353=7\n", 1, "PP1 12345\r\nPP112.4 7\r\n"},
        {"IdnValues", "32933=32997\n32933=99999\n", 1, "OP10 XV1\r\n"},
        {"LinesNamingNoParameterSkipped", "12345=1\n40=3\n46146=9\n33858\n33858=4\n", 1, "PP1 4\r\n"},
        // A conversion that stops leaves no work file: neither its first
        // lines nor the old file could stand for the source.
        {"LetterLineEndsTheConversion", "33858=1\nPP1 10\n50353=2\n", 0, "<none>"},
        {"FirstDataLineInMnemonicForm", "; header\nPP1 10\n", 0, "<none>", true},
        {"NoSource", std::nullopt, 0, "<none>"},
    };
    const std::string source = sim.home / "TMP/ID.DP";
    const std::string target = sim.home / "TMP/CONVER.TMP";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(source);
        if (c.source)
            sim.home.Write("TMP/ID.DP", *c.source);
        sim.home.Write("TMP/CONVER.TMP", old);
        bool mnemonicForm = !c.mnemonicForm;
        EXPECT_EQ(NvTarvikInfo::ConvertIdParameterFile(source, target, &mnemonicForm), c.result);
        EXPECT_EQ(win::ReadFileBytes(target).value_or("<none>"), c.target);
        EXPECT_EQ(mnemonicForm, c.mnemonicForm);
    }
}

TEST_F(ParameterTextFiles, ConvertIdParameterFileNeverLosesTheSourceOrTheTarget)
{
    const std::string source = sim.home / "TMP/ID.DP";
    // In place: a whole conversion replaces the file, a stopped one keeps it.
    sim.home.Write("TMP/ID.DP", "33858=5\n");
    EXPECT_EQ(NvTarvikInfo::ConvertIdParameterFile(source, source), 1);
    EXPECT_EQ(win::ReadFileBytes(source).value_or(""), "PP1 5\r\n");
    EXPECT_EQ(NvTarvikInfo::ConvertIdParameterFile(source, source), 0);
    EXPECT_EQ(win::ReadFileBytes(source).value_or(""), "PP1 5\r\n");

    // Without a current drive nothing can be looked up: no work file stays.
    const std::string target = sim.home / "TMP/TMP.TMP";
    sim.home.Write("TMP/ID.DP", "33858=5\n");
    sim.home.Write("TMP/TMP.TMP", "OLD\r\n");
    g_Drives.SetCurrentIndex(-1);
    EXPECT_EQ(NvTarvikInfo::ConvertIdParameterFile(source, target), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(win::ReadFileBytes(source).value_or(""), "33858=5\n");
}

// ---- The %V30 stream ---------------------------------------------------------------

// The simulated drive with its %V30 answers taken from a script: read n (0
// the first) gives script(n), or fails as an unknown name when that is
// empty. Every other request goes to the drive.
class ScriptedStreamPeer : public vcom::Peer {
public:
    using Script = std::function<std::optional<std::string>(int read)>;
    ScriptedStreamPeer(std::shared_ptr<vcom::Peer> drive, Script script, std::atomic<int>& reads)
        : drive_(std::move(drive)), script_(std::move(script)), reads_(reads)
    {
    }

    void LineOpened(uint32_t baud, const serial::SerialSettings& settings, vcom::PeerLink& link) override
    {
        drive_->LineOpened(baud, settings, link);
    }
    void LineChanged(uint32_t baud) override { drive_->LineChanged(baud); }
    void LineClosed() override { drive_->LineClosed(); }
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        namespace native = vcom::native;
        native::FrameDecoder decoder(native::FrameKind::Request);
        decoder.Feed(bytes);
        std::optional<native::Frame> request = decoder.Take();
        std::optional<native::DriveRequest> parsed;
        if (request && !decoder.HasFrame() && decoder.Pending() == 0)
            parsed = native::ParseRequest(request->function, request->payload);
        if (!parsed || parsed->function != native::Function::ReadVar || parsed->name != "%V30") {
            drive_->Received(bytes, link);
            return;
        }
        native::Frame answer;
        answer.kind = native::FrameKind::Answer;
        answer.node = request->node;
        answer.function = request->function;
        answer.sequence = request->sequence;
        const std::optional<std::string> text = script_(reads_++);
        if (text)
            answer.payload = native::ReadVarAnswer(*text).value_or(native::Bytes{});
        else
            answer.status = static_cast<uint8_t>(native::DriveStatus::UnknownName);
        link.Send(native::EncodeFrame(answer));
    }

private:
    std::shared_ptr<vcom::Peer> drive_;
    Script script_;
    std::atomic<int>& reads_;
};

class ParameterStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        g_Drives.SetSize(2);
        LoadKelDescriptor(sim.Drive());
        LoadKelDescriptor(*g_Drives.GetAt(1));
        LoadKelDescriptor(scratch);
    }

    // The drive behind port 1 answers %V30 from the script.
    void Script(ScriptedStreamPeer::Script script)
    {
        std::shared_ptr<drivesim::DriveSimulator> drive = sim.SimulatorPtr();
        vcom::SetSimulatorPeerFactory([this, drive, script](const std::string&) -> std::shared_ptr<vcom::Peer> {
            return std::make_shared<ScriptedStreamPeer>(std::make_shared<drivesim::DrivePeer>(drive), script,
                                                        streamReads);
        });
    }

    void Connect()
    {
        ASSERT_EQ(sim.Open(), 0);
        g_ConnStatus = kConnected;
    }

    int ValuesReadPosts()
    {
        sim.Pump();
        return CountOf(sim.MainWindow().Notifications(), APPN_VALUESREAD);
    }

    // The pauses between reads move this clock instead of taking time. It
    // outlives the drive, whose end stops the task ticker that reads it.
    win::FakeClock clock;
    win::ScopedClock useClock{clock};
    SimulatedDrive sim;
    NvDriveInfo scratch;
    std::atomic<int> streamReads{0};
};

TEST_F(ParameterStream, TheSimulatedDrivesStreamFillsEveryValue)
{
    sim.Simulator().With([](drivesim::DriveModel& model) {
        model.SetValue("PP1", "24680");
        model.SetValue("PP112.5", "5555");
        model.SetValue("MP1.2", "SIM-MOTOR");
    });
    Connect();
    // The stream is read for drive 0 while drive 1 is current.
    g_Drives.SetCurrentIndex(1);
    NvTarvikInfo::ReadParameterStream(0);

    for (const ParameterSet& p : AllParameterSets(sim.Drive()))
        EXPECT_EQ(Value(0, p.mnemonic, p.set), SimValue(sim, scratch, p)) << p.name;
    EXPECT_EQ(Value(0, "PP112", 5), "5555");
    EXPECT_EQ(Value(0, "MP1", 2), "SIM-MOTOR");
    EXPECT_EQ(Value(1, "PP1"), "-") << "the current drive is not the one read";
    EXPECT_EQ(ValuesReadPosts(), 1);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(ParameterStream, ScriptedStreams)
{
    constexpr int kEndless = -1;
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> texts;  // read n; beyond the list: "PP1 <n>\n", new each time
        int stopAt;        // the read that sets the stop flag (-1 none)
        int disconnectAt;  // the read after which the status is 0 (-1 none)
        int reads;         // %V30 reads made (kEndless: the bound)
        std::map<std::string, std::string> values;  // raw values of drive 0 afterwards
        bool notified;
        bool box;
    };
    const std::optional<std::string> fail;
    const Case cases[] = {
        {"SecondReadEqualsTheFirst", {"PP1 1\n", "PP1 1\n", "PP3 3\n"}, -1, -1, 2,
         {{"PP1", "1"}, {"PP3", "-"}}, true, false},
        {"EndsAtTheSecondEmptyReadInAll", {"PP1 11\n", "PP3 22\n", "", "PP7 33\n", "", "PP10 44\n"}, -1, -1, 5,
         {{"PP1", "11"}, {"PP3", "22"}, {"PP7", "33"}, {"PP10", "-"}}, true, false},
        {"FirstReadEmptyEndsAtTheNextEmptyRead", {"", "PP3 5\n", ""}, -1, -1, 3, {{"PP3", "5"}}, true, false},
        {"FirstReadEmptyThenEmpty", {"", "", "PP3 5\n"}, -1, -1, 2, {{"PP3", "-"}}, true, false},
        {"FailedFirstRead", {fail}, -1, -1, 1, {{"PP1", "-"}}, false, true},
        {"FailedLaterRead", {"PP1 7\n", "PP3 8\n", fail}, -1, -1, 3, {{"PP1", "7"}, {"PP3", "8"}}, false, true},
        {"NeverEndingStreamIsBounded", {}, -1, -1, kEndless, {}, false, false},
        {"StopRequestEndsIt", {}, 3, -1, 4, {}, false, false},
        {"DisconnectEndsIt", {}, -1, 3, 4, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadKelDescriptor(sim.Drive());
        g_ConnStatus = kConnected;
        sim.MainWindow().Clear();
        sim.host.ClearBoxes();
        streamReads = 0;
        g_StopRequested = 0;
        Script([&c](int n) -> std::optional<std::string> {
            if (n == c.stopAt)
                g_StopRequested = 1;
            if (n == c.disconnectAt)
                g_ConnStatus = kDisconnected;
            if (static_cast<size_t>(n) < c.texts.size())
                return c.texts[static_cast<size_t>(n)];
            return "PP1 " + std::to_string(n + 1) + "\n";
        });
        Connect();
        NvTarvikInfo::ReadParameterStream(0);

        EXPECT_EQ(streamReads.load(), c.reads == kEndless ? NvTarvikInfo::kMaxStreamReads : c.reads);
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(Value(0, name), value) << name;
        EXPECT_EQ(ValuesReadPosts(), c.notified ? 1 : 0);
        EXPECT_EQ(sim.host.Boxes().size(), c.box ? 1u : 0u);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
        EXPECT_EQ(NvTarvikInfo::CloseDrive(0), 0);
        sim.Drive().m_Handle = 0;
    }
}

TEST_F(ParameterStream, NothingIsReadWhileDisconnectedOrStopped)
{
    Script([](int) { return std::optional<std::string>("PP1 1\n"); });
    ASSERT_EQ(sim.Open(), 0);
    for (int stop : {0, 1}) {
        g_StopRequested = stop;
        g_ConnStatus = stop ? kConnected : kDisconnected;
        NvTarvikInfo::ReadParameterStream(0);
    }
    EXPECT_EQ(streamReads.load(), 0);
    EXPECT_EQ(Value(0, "PP1"), "-");
    EXPECT_EQ(ValuesReadPosts(), 0);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

// ---- One read per parameter ----------------------------------------------------------

class ReadAllParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        LoadKelDescriptor(sim.Drive());
        LoadKelDescriptor(scratch);
        // Values the start values cannot be, every set its own.
        sim.Simulator().With([](drivesim::DriveModel& model) {
            model.SetValue("PP1", "13579");
            for (int set = 0; set < CParametro::kMaxSets; ++set)
                model.SetValue("PP112." + std::to_string(set), std::to_string(9000 + set));
            model.SetValue("MP1.3", "SET3-MOTOR");
        });
        ASSERT_EQ(sim.Open(), 0);
        g_ConnStatus = kConnected;
        expectedReads = static_cast<uint64_t>(AllParameterSets(sim.Drive()).size());
        sim.Simulator().ResetCounters();
    }

    int ValuesReadPosts()
    {
        sim.Pump();
        return CountOf(sim.MainWindow().Notifications(), APPN_VALUESREAD);
    }

    uint64_t Requests() { return sim.Simulator().Counters().requests; }

    SimulatedDrive sim;
    NvDriveInfo scratch;
    uint64_t expectedReads = 0;
};

TEST_F(ReadAllParameters, EveryValueIsTheDrivesInTheValuesWhichNames)
{
    struct Case {
        int which;
        bool first;
        bool second;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.which);
        LoadKelDescriptor(sim.Drive());
        const std::vector<ParameterSet> all = AllParameterSets(sim.Drive());
        std::vector<std::string> before;
        std::vector<std::string> secondBefore;
        for (const ParameterSet& p : all) {
            before.push_back(Value(0, p.mnemonic, p.set));
            secondBefore.push_back(SecondValue(0, p.mnemonic, p.set));
        }
        sim.Simulator().ResetCounters();
        sim.MainWindow().Clear();

        NvTarvikInfo::ReadAllParameters(0, c.which);

        EXPECT_EQ(Requests(), expectedReads) << "every set of every parameter, once";
        for (size_t n = 0; n < all.size(); ++n) {
            const std::string drive = SimValue(sim, scratch, all[n]);
            EXPECT_EQ(Value(0, all[n].mnemonic, all[n].set), c.first ? drive : before[n]) << all[n].name;
            EXPECT_EQ(SecondValue(0, all[n].mnemonic, all[n].set), c.second ? drive : secondBefore[n])
                << all[n].name;
        }
        const int set = 5;
        EXPECT_EQ(c.first ? Value(0, "PP112", set) : SecondValue(0, "PP112", set), "9005") << "PP112.5";
        EXPECT_EQ(ValuesReadPosts(), 1);
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(ReadAllParameters, AVariableKeptInTheParameterTableIsReadAsItself)
{
    // As an items file holds it: XV1 saved in the parameter table sits among
    // group X's parameters, with its own letter V.
    ItemRecord record;
    record.Mnemonic = "XV1";
    record.Vis = 1;
    record.ReadAccessLevel = 0;
    record.WriteAccessLevel = 0;
    record.Length = "F2";
    record.MaxValue = 1;
    record.SeGuardaEnPar = 1;
    ASSERT_EQ(sim.Drive().m_Groups.AddItem(record), 0);
    ASSERT_NE(sim.Drive().m_Groups.FindItem("XV1"), nullptr);
    sim.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("XV1", "1"); });

    NvTarvikInfo::ReadAllParameters(0, 0);
    EXPECT_EQ(Value(0, "XV1"), "1");
    EXPECT_EQ(Requests(), expectedReads + 1);
    EXPECT_TRUE(sim.host.Boxes().empty()) << "no read of XP1, which the drive does not have";
}

TEST_F(ReadAllParameters, FailedReadsGiveADashOneBoxPerCodeAndOneReportAtTheEnd)
{
    drivesim::DriveFaults faults;
    faults.refusedNames = {"PP1", "PP112.6", "PP112.7"};
    sim.Simulator().SetFaults(faults);
    EXPECT_TRUE(NvTarvikInfo::ReadAllParameters(0, 2));
    EXPECT_EQ(Value(0, "PP1"), "-");
    EXPECT_EQ(SecondValue(0, "PP1"), "-");
    EXPECT_EQ(Value(0, "PP112", 6), "-");
    EXPECT_EQ(Value(0, "PP112", 7), "-");
    EXPECT_EQ(Value(0, "PP112", 5), "9005");
    EXPECT_EQ(Requests(), expectedReads) << "every read is made";

    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.rfind("<ERROR 4005><PP1>", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO) << "it asks whether to go on";
    EXPECT_EQ(boxes[1].flags & win::MB_TYPEMASK, win::MB_OK);
    EXPECT_NE(boxes[1].text.find("PP112.6, PP112.7"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(ValuesReadPosts(), 1);
}

TEST_F(ReadAllParameters, NoAtTheFirstFailureStopsTheRead)
{
    drivesim::DriveFaults faults;
    faults.refusedNames = {"AP2", "PP1"};
    sim.Simulator().SetFaults(faults);
    sim.host.ScriptAnswers({win::IDNO});
    EXPECT_FALSE(NvTarvikInfo::ReadAllParameters(0, 0));
    const std::vector<ParameterSet> all = AllParameterSets(sim.Drive());
    const auto ap1 = std::count_if(all.begin(), all.end(), [](const ParameterSet& p) { return p.mnemonic == "AP1"; });
    EXPECT_EQ(Requests(), static_cast<uint64_t>(ap1) + 1u) << "AP1, then AP2 and no more";
    EXPECT_EQ(Value(0, "AP2"), "-");
    EXPECT_EQ(Value(0, "PP1"), "-") << "not read";
    ASSERT_EQ(sim.host.Boxes().size(), 1u) << "no report after a stop";
    EXPECT_EQ(ValuesReadPosts(), 1) << "the values read so far, as after a stop request";
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

TEST_F(ReadAllParameters, DamagedAnswersShowOneBoxForTheWholeRead)
{
    // Groups A and C alone: a damaged answer costs its time-outs, and a few
    // dozen reads show the rule.
    namespace fs = std::filesystem;
    fs::copy(sim.home / "DESCRIP/0602", sim.home / "DESCRIP/0602AC", fs::copy_options::recursive);
    std::string table;
    std::istringstream lines(sim.home.Read("DESCRIP/0602/PAR.DSC"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("AP", 0) == 0 || line.rfind("CP", 0) == 0)
            table += line + "\n";
    sim.home.Write("DESCRIP/0602AC/PAR.DSC", table);
    sim.Drive().m_VersionFolder = "0602AC";
    ASSERT_TRUE(sim.Drive().LoadDescriptor("ENGLISH").Succeeded());
    const std::vector<ParameterSet> all = AllParameterSets(sim.Drive());
    ASSERT_GT(all.size(), 40u);

    // One byte in twenty damaged: a read fails when every attempt is
    // damaged, and none meets a line so damaged that the drive seems gone
    // (which would end the read at once).
    drivesim::DriveFaults faults;
    faults.corruptRate = 0.05;
    sim.Simulator().SetFaults(faults);
    sim.Simulator().ResetCounters();
    EXPECT_TRUE(NvTarvikInfo::ReadAllParameters(0, 0));
    EXPECT_GE(Requests(), all.size()) << "every parameter is read";
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << (boxes.empty() ? "" : boxes.back().text);
    EXPECT_EQ(boxes[0].text.rfind("<ERROR 4002><", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].flags & win::MB_TYPEMASK, win::MB_YESNO);
    EXPECT_NE(boxes[1].text.find("<ERROR 4002>"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(boxes[1].text.find("<ERROR 4001>"), std::string::npos) << boxes[1].text;
    int dashes = 0;
    for (const ParameterSet& p : all)
        dashes += Value(0, p.mnemonic, p.set) == "-" ? 1 : 0;
    EXPECT_GE(dashes, 2) << "the failed reads, the first and the counted ones";
    EXPECT_EQ(ValuesReadPosts(), 1);
}

TEST_F(ReadAllParameters, ADriveThatStopsAnsweringEndsTheReadAtItsFirstSilence)
{
    // Every later read would wait out its time-out and show its box too.
    drivesim::DriveFaults faults;
    faults.silentAfterFrames = 5;
    sim.Simulator().SetFaults(faults);
    NvTarvikInfo::ReadAllParameters(0, 0);
    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("<ERROR 4001>", 0), 0u) << boxes[0].text;
    EXPECT_LE(Requests(), 5u + 3u) << "five answered reads, then the attempts of one";
    EXPECT_EQ(ValuesReadPosts(), 0) << "the values were not read";
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

TEST_F(ReadAllParameters, DisconnectAndStopEndTheReadMidWay)
{
    struct Case {
        const char* name;
        bool disconnect;  // else a stop request
        bool notified;
    };
    for (const Case& c : {Case{"Disconnect", true, false}, Case{"StopRequest", false, true}}) {
        SCOPED_TRACE(c.name);
        LoadKelDescriptor(sim.Drive());
        g_ConnStatus = kConnected;
        g_StopRequested = 0;
        sim.MainWindow().Clear();
        sim.Simulator().ResetCounters();
        std::atomic<int> heard{0};
        sim.Simulator().SetLog([&heard, &c](const std::string&) {
            if (++heard == 40) {
                if (c.disconnect)
                    g_ConnStatus = kDisconnected;
                else
                    g_StopRequested = 1;
            }
        });
        NvTarvikInfo::ReadAllParameters(0, 0);
        sim.Simulator().SetLog({});

        // The parameter under way is read whole (up to its eight sets).
        EXPECT_GE(Requests(), 40u);
        EXPECT_LT(Requests(), 40u + CParametro::kMaxSets);
        EXPECT_EQ(Value(0, "PP1"), "-") << "group P is not reached";
        EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
        EXPECT_EQ(ValuesReadPosts(), c.notified ? 1 : 0);
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(ReadAllParameters, NothingIsReadWhileDisconnected)
{
    g_ConnStatus = kDisconnected;
    NvTarvikInfo::ReadAllParameters(0, 0);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(ValuesReadPosts(), 0);
    EXPECT_EQ(NvTarvikInfo::GetTaskCount(), 0);
}

}  // namespace
