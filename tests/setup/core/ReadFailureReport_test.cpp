// The failures of one reading of every parameter: a box for the first of
// each code, the later ones counted and named in one box at the end, and
// the user's stop.
#include "setup/core/ReadFailureReport.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/win/messagebox.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using coretest::SimulatedDrive;

struct Failure {
    int code;
    const char* name;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ReadFailureReport, OneBoxPerCodeThenCountedAndNamedAtTheEnd)
{
    SimulatedDrive sim;  // program folder, English, a live main window
    ReadFailureReport report(false);
    const std::vector<Failure> failures = {
        {vcom::kRefusedName, "AP1"}, {vcom::kRefusedName, "AP4.0"}, {vcom::kBadFrame, "CP1"},
        {vcom::kRefusedName, "AP4.1"}, {vcom::kBadFrame, "CP2"},  {vcom::kDriveBusy, "EP1"},
    };
    for (const Failure& f : failures)
        EXPECT_TRUE(report.Add(f.code, f.name)) << f.name;

    const std::vector<win::BoxRecord> boxes = sim.host.Boxes();
    ASSERT_EQ(boxes.size(), 3u) << "one box for each of the three codes";
    const std::string question = LoadResourceString(kStringReadFailureGoOnReading);
    ASSERT_FALSE(question.empty());
    const Failure firsts[] = {{vcom::kRefusedName, "AP1"}, {vcom::kBadFrame, "CP1"}, {vcom::kDriveBusy, "EP1"}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(firsts[i].name);
        const std::string failure = "<ERROR " + std::to_string(firsts[i].code) + "><" + firsts[i].name + ">" +
                                    NvTarvikInfo::GetText(firsts[i].code, 0);
        EXPECT_EQ(boxes[i].text, failure + "\n\n" + question);
        EXPECT_EQ(boxes[i].flags & win::MB_TYPEMASK, win::MB_YESNO);
    }

    EXPECT_EQ(report.Counted(), 3u);
    const std::string summary = report.SummaryText();
    const std::string expected =
        FillTextFields(LoadResourceString(kStringReadFailuresSummary), {"3"}) + "\n\n" +
        FillTextFields(LoadResourceString(kStringReadFailuresOfCode),
                       {"<ERROR 4005>" + NvTarvikInfo::GetText(4005, 0), "2", "AP4.0, AP4.1"}) +
        "\n\n" +
        FillTextFields(LoadResourceString(kStringReadFailuresOfCode),
                       {"<ERROR 4002>" + NvTarvikInfo::GetText(4002, 0), "1", "CP2"});
    EXPECT_EQ(summary, expected) << "a code with only its first failure is not listed again";
    EXPECT_FALSE(Contains(summary, "4013"));

    sim.host.ClearBoxes();
    report.ShowSummary();
    const std::vector<win::BoxRecord> end = sim.host.Boxes();
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].text, expected);
    EXPECT_EQ(end[0].flags & win::MB_TYPEMASK, win::MB_OK);
}

TEST(ReadFailureReport, TheBoxOfAConnectRunAsksAboutTheConnection)
{
    SimulatedDrive sim;
    ReadFailureReport report(true);
    EXPECT_TRUE(report.Add(vcom::kRefusedName, "AP1"));
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    const std::string question = LoadResourceString(kStringReadFailureGoOnConnecting);
    ASSERT_FALSE(question.empty());
    EXPECT_TRUE(Contains(sim.host.Boxes()[0].text, question));
}

TEST(ReadFailureReport, NoStopsAndEscapeStops)
{
    struct Case {
        const char* name;
        int answer;
        bool goOn;
    };
    const Case cases[] = {
        {"Yes", win::IDYES, true},
        {"No", win::IDNO, false},
        // A box closed without a choice, as a cancelled prompt is.
        {"Closed", win::IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDrive sim;
        sim.host.ScriptAnswers({c.answer});
        ReadFailureReport report(false);
        EXPECT_EQ(report.Add(vcom::kBadFrame, "AP1"), c.goOn);
        // The next failure of that code asks nothing, whatever the answer was.
        EXPECT_TRUE(report.Add(vcom::kBadFrame, "AP4"));
        EXPECT_EQ(sim.host.Boxes().size(), 1u);
    }
}

TEST(ReadFailureReport, ManyFailuresNameTheFirstAndCountTheRest)
{
    SimulatedDrive sim;
    ReadFailureReport report(false);
    const int total = 100001;  // the first has its box
    for (int n = 0; n < total; ++n)
        ASSERT_TRUE(report.Add(vcom::kRefusedName, "ZP" + std::to_string(n)));
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(report.Counted(), 100000u);
    std::string names;
    for (size_t n = 1; n <= ReadFailureReport::kMaxNamesListed; ++n)
        names += (n == 1 ? "" : ", ") + ("ZP" + std::to_string(n));
    const std::string listed = FillTextFields(LoadResourceString(kStringMoreNames), {names, "99990"});
    EXPECT_TRUE(Contains(report.SummaryText(), listed)) << report.SummaryText();
    EXPECT_FALSE(Contains(report.SummaryText(), "ZP11"));
}

TEST(ReadFailureReport, NoBoxWhileStoppingOrWithoutAMainWindow)
{
    for (const bool stopping : {true, false}) {
        SCOPED_TRACE(stopping ? "stop flag" : "no main window");
        SimulatedDrive sim;
        if (stopping)
            g_StopRequested = 1;
        else
            NvTarvikInfo::SetMainWindow(0);
        ReadFailureReport report(true);
        EXPECT_TRUE(report.Add(vcom::kRefusedName, "AP1")) << "nobody asked: the reading goes on";
        EXPECT_TRUE(report.Add(vcom::kRefusedName, "AP4"));
        report.ShowSummary();
        EXPECT_TRUE(sim.host.Boxes().empty());
        EXPECT_EQ(report.Counted(), 1u);
        g_StopRequested = 0;
    }
}

TEST(ReadFailureReport, NothingCountedShowsNothingAtTheEnd)
{
    SimulatedDrive sim;
    ReadFailureReport report(false);
    report.ShowSummary();
    EXPECT_TRUE(report.Add(vcom::kRefusedName, "AP1"));
    sim.host.ClearBoxes();
    report.ShowSummary();
    EXPECT_EQ(report.SummaryText(), "");
    EXPECT_TRUE(sim.host.Boxes().empty());
}

}  // namespace
