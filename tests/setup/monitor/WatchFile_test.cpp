// Watch files: both forms written and read back, and what a damaged or
// foreign file adds (nothing that does not fit), with the lines left out.
#include "setup/monitor/WatchFile.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/WatchSheetModel.h"
#include "tests/setup/monitor/MonitorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using monitortest::Descriptor;
using monitortest::RecordedEffects;
using monitortest::ScriptedDrive;

namespace {

TEST(WatchFileLines, ReadUpToTheFirstEmptyLine)
{
    const std::vector<std::string> lines = {"AV1", "0 1001 0 1", "1 x 0 1", "  AV2", "1 65537 0 1 9", "-1 2 0 1",
                                            "3 5 0 2", "", "AV3"};
    const WatchFileContent numbers = ReadWatchFileLines(lines, true);
    ASSERT_EQ(numbers.lines.size(), 3u);
    EXPECT_EQ(numbers.lines[0].name, "AV1");
    EXPECT_FALSE(numbers.lines[1].isName);
    EXPECT_EQ(numbers.lines[1].number, 1001u);
    EXPECT_EQ(numbers.lines[2].code, 3);
    EXPECT_EQ(numbers.lines[2].axis, 2);
    EXPECT_EQ(numbers.lines[2].lineNumber, 7);
    EXPECT_EQ(numbers.leftOut, (std::vector<int>{3, 4, 5, 6}));
    const WatchFileContent names = ReadWatchFileLines(lines, false);
    ASSERT_EQ(names.lines.size(), 1u);
    EXPECT_EQ(names.leftOut, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(WatchNumberLine(1, "65537", 2), "1 65537 0 2");
}

class WatchFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        facts = monitortest::Facts(descriptor);
        drive.values[{-1, "LV33"}] = "SPEED 0 POSITION 1";
    }

    WatchSheetModel& Open()
    {
        sheet = std::make_unique<WatchSheetModel>(facts, drive, effects.Make());
        sheet->Open();
        return *sheet;
    }

    // A variable, two PLC resources, one motion-controller variable and a typed name.
    void ChooseFive()
    {
        DrivePageModel& page = sheet->DrivePage();
        page.SelectAvailable(0);  // AV1
        page.OnMove();
        for (int line : {0, 34}) {  // I1, iI3
            sheet->PlcPage()->SelectAvailable(line);
            sheet->PlcPage()->OnMove();
        }
        sheet->McPage()->SelectAvailable(1);  // POSITION
        sheet->McPage()->OnMove();
        page.AddTypedItem("XV9");
    }

    struct Picture {
        std::vector<ListLine> drive;
        std::vector<ListLine> plc;
        std::vector<int> plcLines;
        std::vector<ListLine> mc;
        std::vector<int> mcLines;
        std::vector<CMonitorClass> entries;
        bool operator==(const Picture&) const = default;
    };
    Picture Take() const
    {
        return {sheet->DrivePage().Chosen(), sheet->PlcPage()->Chosen(), sheet->PlcPage()->SourceLines(),
                sheet->McPage()->Chosen(),   sheet->McPage()->SourceLines(), sheet->Entries().Entries()};
    }

    // Loads a file of these lines into the open sheet; the result of LoadWatchList.
    int Load(const std::string& text)
    {
        effects.file = dir.Write("list.dwf", text);
        effects.boxes.clear();
        return sheet->LoadWatchList();
    }

    Descriptor descriptor;
    WatchDriveFacts facts;
    ScriptedDrive drive;
    RecordedEffects effects;
    testsupport::TempDir dir;
    std::unique_ptr<WatchSheetModel> sheet;
};

TEST_F(WatchFiles, TheNumberFormRoundTrips)
{
    monitortest::ShippedTexts texts;
    Open();
    ChooseFive();
    const Picture before = Take();
    effects.file = dir / "qtl.dwf";
    ASSERT_EQ(sheet->SaveWatchList(), 1);
    // The typed name has no identifier: it writes no line.
    EXPECT_EQ(dir.Read("qtl.dwf"), "0 1001 0 1\r\n1 65537 0 1\r\n1 131075 0 1\r\n3 262145 0 1\r\n");
    ASSERT_EQ(effects.boxes.size(), 1u);
    EXPECT_EQ(effects.boxes[0].text, MonitorText(kTextFileDone));
    EXPECT_EQ(effects.boxes[0].icon, WatchBoxIcon::Information);
    EXPECT_EQ(effects.chosenFor, (std::vector<bool>{true}));
    EXPECT_EQ(NvTarvikInfo::GetLastFolder(), dir.Path() + "/");

    Open();
    ASSERT_EQ(sheet->LoadWatchList(), 1);
    Picture after = Take();
    Picture expected = before;
    expected.drive.pop_back();
    expected.entries.pop_back();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(effects.boxes.back().text, MonitorText(kTextFileDone));
}

TEST_F(WatchFiles, TheNameFormWritesDriveItemsOnly)
{
    facts.paramReadMode = 1;
    Open();
    ChooseFive();
    effects.file = dir / "names.dwf";
    ASSERT_EQ(sheet->SaveWatchList(), 1);
    EXPECT_EQ(dir.Read("names.dwf"), "AV1\r\nXV9\r\n");

    // Read on a bus of two axes while the selector shows 2. A name's kind
    // is its second letter's: XV9 comes back as a variable.
    facts.maxAxis = 2;
    facts.activeAxis = 1;
    Open();
    sheet->DrivePage().SelectAxis(2);
    ASSERT_EQ(sheet->LoadWatchList(), 1);
    EXPECT_EQ(sheet->DrivePage().Chosen(),
              (std::vector<ListLine>{{"(2)AV1", kLineVariable}, {"(2)XV9", kLineVariable}}));
    EXPECT_EQ(sheet->Entries().At(1)->m_Axis, 2);
}

TEST_F(WatchFiles, WhatALoadTakesAndWhatItLeavesOut)
{
    monitortest::ShippedTexts texts;
    facts.maxAxis = 2;
    facts.activeAxis = 1;
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "AV1\r\n";
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> chosen;  // every page's chosen lines, drive page first
        std::vector<int> leftOut;
    };
    const Case cases[] = {
        {"an empty line ends the list", "AV1\nAC1\n\nAV2\n", {"(1)AV1", "(1)AC1"}, {}},
        {"twelve names give ten", twelve, std::vector<std::string>(10, "(1)AV1"), {11, 12}},
        {"an identifier no item has", "0 4321 0 1\n0 1002 0 2\n", {"(2)AV2"}, {1}},
        {"an item not in the list is a typed name", "0 1004 0 1\n", {"(1)BV5"}, {}},
        {"kind 14", "1 917505 0 1\n1 196612 0 1\n", {"O4"}, {1}},
        {"an element beyond its kind", "1 65569 0 1\n1 65568 0 0\n", {"I32"}, {1}},
        {"a motion-controller line beyond the list", "3 262146 0 1\n3 262145 0 1\n", {"POSITION"}, {1}},
        {"fields that are not numbers", "0 10x1 0 1\n1 65537 0\n1 65537 z 1\n1 65537 0 1\n", {"I1"}, {1, 2, 3}},
        {"an axis the bus does not have", "0 1001 0 3\n0 1001 0 2\n", {"(2)AV1"}, {1}},
        {"memory entries of another axis", "1 65537 0 2\n3 262144 0 0\n", {"SPEED"}, {1}},
        {"a name above the level", "AV3\nAV1\n", {"(1)AV1"}, {1}},
        {"an unknown code", "2 5 0 1\n", {}, {1}},
        {"lines that begin otherwise", " AV1\n(1)AV1\n", {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ASSERT_EQ(Load(c.file), 1);
        std::vector<std::string> chosen;
        for (const SelectionPage* page : std::initializer_list<const SelectionPage*>{
                 &sheet->DrivePage(), sheet->PlcPage(), sheet->McPage()})
            for (const ListLine& line : page->Chosen())
                chosen.push_back(line.text);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(sheet->Entries().Count(), static_cast<int>(c.chosen.size()));
        ASSERT_EQ(effects.boxes.size(), 1u);
        std::string numbers;
        for (int n : c.leftOut)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        const std::string note = c.leftOut.empty() ? std::string()
                                                   : "\n" + FillTextFields(MonitorText(kTextLinesLeftOut), {numbers});
        EXPECT_EQ(effects.boxes[0].text, MonitorText(kTextFileDone) + note);
    }
    // Number lines on a drive that writes names.
    facts.paramReadMode = 0;
    Open();
    ASSERT_EQ(Load("0 1001 0 1\nAV1\n"), 1);
    EXPECT_EQ(sheet->DrivePage().Chosen(), (std::vector<ListLine>{{"(1)AV1", kLineVariable}}));
}

TEST_F(WatchFiles, ACancelledOrFailedFileLeavesTheListWhole)
{
    Open();
    ChooseFive();
    const Picture before = Take();
    effects.file = std::nullopt;
    EXPECT_EQ(sheet->LoadWatchList(), 0);
    EXPECT_EQ(sheet->SaveWatchList(), 0);
    EXPECT_TRUE(effects.boxes.empty());

    effects.file = dir / "missing.dwf";
    EXPECT_EQ(sheet->LoadWatchList(), 0);
    EXPECT_EQ(Take(), before);
    ASSERT_EQ(effects.boxes.size(), 1u);
    EXPECT_EQ(effects.boxes[0].icon, WatchBoxIcon::Error);
    EXPECT_EQ(effects.boxes[0].text, MonitorText(kTextFileFailed));

    effects.file = dir / "no-folder/list.dwf";
    EXPECT_EQ(sheet->SaveWatchList(), 0);
    ASSERT_EQ(effects.boxes.size(), 2u);
    EXPECT_EQ(effects.boxes[1].icon, WatchBoxIcon::Error);
    EXPECT_EQ(Take(), before);
}

// The watch page stops a running watch around a file and starts it again.
TEST_F(WatchFiles, AFileOperationStopsAndRestartsARunningWatch)
{
    Open();
    ChooseFive();
    WatchPresenter& watch = sheet->Watch();
    watch.OnSetActive();
    watch.StartWatch();
    effects.file = dir / "run.dwf";
    watch.OnSaveWatchList();
    EXPECT_TRUE(watch.Running());
    EXPECT_EQ(effects.kills, 1);
    watch.OnLoadWatchList();
    EXPECT_TRUE(watch.Running());
    EXPECT_TRUE(watch.TimerActive());
    EXPECT_EQ(effects.kills, 2);
    EXPECT_EQ(sheet->Entries().Count(), 4);
    watch.StopWatch();
    watch.OnLoadWatchList();
    EXPECT_FALSE(watch.Running());
}

}  // namespace
