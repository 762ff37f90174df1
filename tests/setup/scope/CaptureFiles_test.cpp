// Capture files and multi-trace files: what is written, byte for byte; what
// versions 1-4 read back; broken files that leave the capture as it was;
// multi-trace recording that counts only what it wrote.
#include "setup/scope/CaptureFiles.h"

#include "platform/win/numbers.h"
#include "tests/setup/scope/ScopeTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using scope::CaptureFileContent;
using scope::LoadError;

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Hex16(const std::vector<int>& values)
{
    std::string text;
    for (int v : values)
        text += win::FormatHex(static_cast<uint16_t>(v), true, 4);
    return text;
}

class CaptureFilesTest : public ::testing::Test {
protected:
    CaptureFilesTest()
    {
        // SV2: 4 bytes, signed, one decimal; %VEL: 2 bytes signed; CV3 unsigned.
        drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        drive.items["%VEL"] = scopetest::MakeVariable(9, 2, true, 1, "mm/min");
        drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
    }

    // A live capture of 16-bit samples on channels 1 and 2.
    void Capture(const std::string& first, const std::string& second, const std::vector<int>& a,
                 const std::vector<int>& b, double period)
    {
        model.SetChannelItem(0, first);
        model.SetChannelItem(1, second);
        model.EnableChannel(0, !first.empty());
        model.EnableChannel(1, !second.empty());
        model.timeBase.samples = static_cast<int>(a.size());
        model.timeBase.period = period;
        model.timeBase.timePerDivision = a.size() * period / 10;
        model.wideSamples = false;
        model.channels[0].buffer = Hex16(a);
        model.channels[1].buffer = second.empty() ? "" : Hex16(b);
        model.rebuild = true;
        model.ProcessCapture();
    }

    scope::LoadOutcome Parse(const std::vector<std::string>& lines)
    {
        return scope::ParseCaptureFile(lines, [&](const std::string& m) { return model.FindChannelVariable(m); });
    }

    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    scope::ScopeModel model{drive, window};
    testsupport::TempDir folder;
};

TEST_F(CaptureFilesTest, AVersion3FileAsWritten)
{
    Capture("SV2", "%VEL", {10, -25}, {3, -1}, 0.5);
    model.digital[0] = {1, 0, "%VEL", {}, {}, false, true, "Pulse"};
    model.RebuildDigitalChannel(0);
    const std::string expected = Lines({
        "Version=3;", "NBitsPorMuestra=16;", "NSamples=2;", "Period=0.5;", "TDiv=0.1;", "units='ms';",
        "ScaleCH1=2e+08;", "uSV2='rpm'", "SV2=[", "1.000000", "-2.500000", "];",
        "ScaleCH2=2e+09;", "uVEL='mm/min'", "VEL=[", "3.000000", "-1.000000", "];",
        "DCH1=[", "1.000000", "1.000000", "];",
    });
    EXPECT_EQ(scope::CaptureFileText(model, false), expected);
    // The references page writes the references, without digital blocks.
    EXPECT_EQ(scope::CaptureFileText(model, true),
              Lines({"Version=3;", "NBitsPorMuestra=16;", "NSamples=2;", "Period=0.5;", "TDiv=0.1;", "units='ms';",
                     "ScaleCH1=0;", "ScaleCH2=0;"}));
}

TEST_F(CaptureFilesTest, SavedCapturesReadBackAlike)
{
    const struct {
        const char* name;
        const char* first;
        const char* second;
        std::vector<int> a;
        std::vector<int> b;
        bool wide;
        double period;
    } cases[] = {
        {"16-bit, negative samples", "SV2", "CV3", {-1, 7, -30000}, {65535, 0, 12}, false, 1.0},
        {"32-bit", "SV2", "CV3", {}, {}, true, 2.0},
        {"a name with a percent sign", "%VEL", "", {-5, 5}, {}, false, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wide) {
            model.SetChannelItem(0, c.first);
            model.SetChannelItem(1, c.second);
            model.EnableChannel(0, true);
            model.EnableChannel(1, true);
            model.timeBase.samples = 2;
            model.timeBase.period = c.period;
            model.timeBase.timePerDivision = 0.4;
            model.wideSamples = true;
            model.channels[0].buffer = "CDEF89AB" "23450001";  // -1985229329, 0x12345
            model.channels[1].buffer = "FFFFFFFF" "00000000";
            model.rebuild = true;
            model.ProcessCapture();
        } else {
            Capture(c.first, c.second, c.a, c.b, c.period);
        }
        const std::vector<double> first = model.channels[0].raw;
        const std::vector<double> second = model.channels[1].raw;
        const std::string path = folder / "capture.txt";
        ASSERT_TRUE(scope::SaveCapture(model, path, false));
        // Another capture in between, then the file.
        Capture("CV3", "", {9, 9}, {}, 3.0);
        ASSERT_TRUE(scope::LoadCapture(model, path));
        EXPECT_EQ(model.channels[0].mnemonic, c.first);
        EXPECT_EQ(model.channels[0].raw, first);
        EXPECT_EQ(model.channels[1].raw, second);
        EXPECT_EQ(model.wideSamples, c.wide);
        EXPECT_DOUBLE_EQ(model.timeBase.period, c.period);
        EXPECT_EQ(window.statusText, path);
    }
    EXPECT_EQ(model.channels[1].mnemonic, "");
    EXPECT_FALSE(model.channels[1].enabled);
}

TEST_F(CaptureFilesTest, TheTimeBaseOfAFileSelectsItsRowAndOption)
{
    const struct {
        const char* samples;
        const char* period;
        const char* units;
        double periodMs;
        int row;
        int option;
    } cases[] = {
        {"1000", "0.5", "ms", 0.5, 8, 0},
        {"16", "62.5", "\xB5s", 0.0625, 0, 0},
        {"16", "62.5", "\xC2\xB5s", 0.0625, 0, 0},  // the micro sign in UTF-8
        {"16", "0.0625", "ms", 0.0625, 0, 0},
        {"100", "5", "s", 5000, 17, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.samples) + " x " + c.period + " " + c.units);
        std::vector<std::string> lines = {"Version=3;", "NBitsPorMuestra=16;", std::string("NSamples=") + c.samples + ";",
                                          std::string("Period=") + c.period + ";", "TDiv=0;",
                                          std::string("units='") + c.units + "';", "ScaleCH1=1;", "uCV3=''", "CV3=["};
        for (int i = 0; i < std::stoi(c.samples); ++i)
            lines.push_back("1");
        lines.push_back("];");
        const std::string path = folder.Write("timebase.txt", Lines(lines));
        ASSERT_TRUE(scope::LoadCapture(model, path));
        EXPECT_DOUBLE_EQ(model.timeBase.period, c.periodMs);
        EXPECT_DOUBLE_EQ(model.timeBase.timePerDivision, std::stoi(c.samples) * c.periodMs / 10);
        EXPECT_EQ(model.timeBase.timeDivIndex, c.row);
        EXPECT_EQ(model.timeBase.OptionOf(c.row), c.option);
    }
}

TEST_F(CaptureFilesTest, VersionsOneTwoAndFour)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool wide;
        std::vector<double> raw;
        double scale;  // 0: the variable's coarsest
    } cases[] = {
        // Version 1: the first line is the samples line; no scale lines.
        {"version 1", {"NSamples=3;", "Period=1;", "TDiv=0;", "units='ms';", "uCV3='';", "CV3=[", "1", "2.5", "-1", "];"},
         false, {1, 3, 65535}, 0},
        // A 4-byte variable keeps every digit of its samples.
        {"version 1, 4 bytes",
         {"NSamples=2;", "Period=1;", "TDiv=0;", "units='ms';", "uSV2='rpm';", "SV2=[", "100000.5", "-7", "];"},
         true, {1000005, -70}, 0},
        {"version 2 with its scale",
         {"Version=2;", "NSamples=2;", "Period=1;", "TDiv=0;", "units='ms';", "ScaleCH1=50;", "uSV2='rpm';", "SV2=[",
          "1e1", "-0.5", "];"},
         true, {100, -5}, 50},
        {"version 4: integers",
         {"Version=4;", "NBitsPorMuestra=32;", "NSamples=2;", "Period=1;", "TDiv=0;", "units='ms';", "ScaleCH1=1;",
          "uCV3=''", "CV3=[", "70000", "-2", "];"},
         true, {70000, 4294967294.0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("old.txt", Lines(c.lines));
        ASSERT_TRUE(scope::LoadCapture(model, path));
        EXPECT_EQ(model.wideSamples, c.wide);
        EXPECT_EQ(model.channels[0].raw, c.raw);
        if (c.scale != 0) {
            EXPECT_DOUBLE_EQ(model.channels[0].scale, c.scale);
        }
        EXPECT_TRUE(window.boxes.empty());
    }
    // Version 4 reads integers only.
    LoadError error = Parse({"Version=4;", "NBitsPorMuestra=16;", "NSamples=1;", "Period=1;", "TDiv=0;", "units='ms';",
                             "ScaleCH1=1;", "uCV3=''", "CV3=[", "1.5", "];"}).error;
    EXPECT_EQ(error, LoadError::BadSample);
}

TEST_F(CaptureFilesTest, BrokenFilesLeaveTheCaptureAsItWas)
{
    const std::vector<std::string> good = {"Version=3;", "NBitsPorMuestra=16;", "NSamples=2;", "Period=1;", "TDiv=0;",
                                           "units='ms';", "ScaleCH1=1;", "uCV3=''", "CV3=[", "1", "2", "];"};
    auto with = [&](size_t at, const std::string& line) {
        std::vector<std::string> lines = good;
        lines[at] = line;
        return lines;
    };
    const struct {
        const char* name;
        std::vector<std::string> lines;
        LoadError error;
        int badSample;
    } cases[] = {
        {"empty", {}, LoadError::BadHeader, -1},
        {"version without a number", with(0, "Version=x;"), LoadError::BadHeader, -1},
        {"24 bits", with(1, "NBitsPorMuestra=24;"), LoadError::BadHeader, -1},
        {"no samples", with(2, "NSamples=;"), LoadError::BadHeader, -1},
        {"zero samples", with(2, "NSamples=0;"), LoadError::BadHeader, -1},
        {"too many samples", with(2, "NSamples=4000000000;"), LoadError::BadHeader, -1},
        {"no period", with(3, "Period=;"), LoadError::BadHeader, -1},
        {"no time per division", with(4, "TDiv=;"), LoadError::BadHeader, -1},
        {"unknown units", with(5, "units='ns';"), LoadError::BadUnits, -1},
        {"a sample that does not read", with(10, "2 x"), LoadError::BadSample, 1},
        {"an empty sample line", with(9, ""), LoadError::BadSample, 0},
        {"digital blocks only", with(8, "DCH1=["), LoadError::NoChannel, -1},
        {"an unknown variable only", with(8, "XV9=["), LoadError::NoChannel, -1},
        {"cut short", std::vector<std::string>(good.begin(), good.end() - 2), LoadError::NoChannel, -1},
    };
    Capture("SV2", "CV3", {4, 5, 6}, {7, 8, 9}, 1.0);
    const std::vector<double> before = model.channels[0].raw;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.boxes.clear();
        const std::string path = folder.Write("broken.txt", Lines(c.lines));
        const scope::LoadOutcome outcome = Parse(c.lines);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.badSample, c.badSample);
        EXPECT_FALSE(scope::LoadCapture(model, path));
        EXPECT_EQ(model.channels[0].mnemonic, "SV2");
        EXPECT_EQ(model.channels[0].raw, before);
        EXPECT_EQ(model.timeBase.samples, 3);
        if (c.error == LoadError::BadSample) {
            ASSERT_EQ(window.boxes.size(), 1u);
            EXPECT_EQ(window.boxes[0].text, "Dato no v\xE1lido. muestra " + std::to_string(c.badSample));
        } else {
            EXPECT_TRUE(window.boxes.empty());
        }
    }
    EXPECT_FALSE(scope::LoadCapture(model, folder / "missing.txt"));
}

TEST_F(CaptureFilesTest, AChannelWithoutItsUnitLineEndsTheReadingAfterTheLastWholeOne)
{
    // Channel 2's variable is unknown to the drive: written without a unit line.
    Capture("CV3", "XV9", {1, 2}, {3, 4}, 1.0);
    const std::string path = folder / "partial.txt";
    ASSERT_TRUE(scope::SaveCapture(model, path, false));
    ASSERT_TRUE(scope::LoadCapture(model, path));
    EXPECT_EQ(model.channels[0].raw, (std::vector<double>{1, 2}));
    EXPECT_EQ(model.channels[1].mnemonic, "");
    EXPECT_FALSE(model.channels[1].HasRaw());
}

TEST_F(CaptureFilesTest, NamesInFiles)
{
    const struct {
        const char* mnemonic;
        const char* file;
    } names[] = {{"SV2", "SV2"}, {"%VEL", "VEL"}, {"%V2", "V2"}};
    for (const auto& n : names) {
        EXPECT_EQ(scope::FileNameOfChannel(n.mnemonic), n.file);
        EXPECT_EQ(scope::ChannelOfFileName(n.file), n.mnemonic);
    }
    EXPECT_EQ(scope::ChannelOfFileName("VEL2"), "VEL2");
    EXPECT_EQ(scope::FixedSix(-12.5), "-12.500000");
    EXPECT_EQ(scope::FixedSix(1), "1.000000");
}

TEST_F(CaptureFilesTest, MultiTraceRecordingOutsideRollMode)
{
    Capture("SV2", "CV3", {10, 20}, {1, 2}, 1.0);
    scope::TraceRecording recording;
    const std::string path = folder / "traces.txt";
    recording.Start(path, 3);
    for (int capture = 0; capture < 4; ++capture)
        recording.AfterCapture(model);
    EXPECT_FALSE(recording.IsRecording());
    std::string expected = Lines({"NTrazas=3;", "NSamples=2;", "Period=1;", "TDiv=0.2;", "units='\xB5s'"});
    for (int t = 0; t < 3; ++t) {
        if (t == 0)
            expected += Lines({"uSV2='rpm';"});
        expected += Lines({"SV2_" + std::to_string(t) + "=[", "1.000000", "2.000000", "];"});
        if (t == 0)
            expected += Lines({"uCV3='';"});
        expected += Lines({"CV3_" + std::to_string(t) + "=[", "1.000000", "2.000000", "];"});
    }
    EXPECT_EQ(folder.Read("traces.txt"), expected);
    EXPECT_EQ(window.statusText, "");

    // A file that cannot be written is reported and not counted.
    recording.Start(folder / "no/such/folder/traces.txt", 5);
    recording.AfterCapture(model);
    EXPECT_EQ(recording.TracesRecorded(), 0);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text.rfind("S50608 ", 0), 0u);
    recording.Start(path, 0);
    recording.AfterCapture(model);
    EXPECT_FALSE(recording.IsRecording());
}

TEST_F(CaptureFilesTest, RollModeRowsContinueOneBlock)
{
    model.timeBase.SetTimeBaseText("11,0");
    model.timeBase.ApplyTimeBase();
    Capture("SV2", "", {10, 20, 30}, {}, 5.0);
    scope::TraceRecording recording;
    const std::string path = folder / "roll.txt";
    recording.Start(path, -1);
    recording.AfterRollRead(model, 2);
    model.channels[0].raw = {20, 30, 40};
    recording.AfterRollRead(model, 1);
    // One block: the second write went back over the first "];".
    EXPECT_EQ(folder.Read("roll.txt"),
              Lines({"Period=5;", "TDiv=1.5;", "units='ms'", "uSV2='rpm';", "SV2_=[", "2.000000 0.000000 ",
                     "3.000000 0.000000 ", "4.000000 0.000000 ", "];"}));
}

}  // namespace
