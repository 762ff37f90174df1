// Direct access: the %V6n codec, reads and writes by the field that had the
// focus, the all-sets write and the symbol button.
#include "setup/monitor/DirectAccessRules.h"

#include "tests/setup/monitor/MonitorToolFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

using monitortooltest::Call;
using monitortooltest::R;
using monitortooltest::ScriptDrive;
using monitortooltest::W;

namespace {

TEST(DirectAccessCodec, TypedValuesBecomeTheDoublesBits)
{
    struct Case {
        const char* typed;
        std::optional<std::string> sent;
    };
    const Case cases[] = {
        {"1.5", "3ff8000000000000"},
        {"-2", "c000000000000000"},
        {"0", "0000000000000000"},
        {"4.9406564584124654e-324", "0000000000000001"},  // the smallest subnormal
        {" 1.5 ", "3ff8000000000000"},
        {"abc", std::nullopt},
        {"1.5x", std::nullopt},
        {"", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeDoubleSlotInput(c.typed), c.sent) << c.typed;
}

TEST(DirectAccessCodec, DriveTextsShowAsDoublesOrEmpty)
{
    struct Case {
        const char* answer;
        const char* shown;
    };
    const Case cases[] = {
        {"3ff8000000000000", "1.5"},
        {"c000000000000000", "-2"},
        {"0000000000000001", "4.94066e-324"},
        {"xyz", ""},
        {"3ff8g00000000000", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDoubleSlotAnswer(c.answer), c.shown) << c.answer;
}

struct Dialog {
    ScriptDrive drive;
    DirectAccessPresenter presenter{5, "V01.00"};
    int refusals = 0;

    void Write(const std::string& mnemonic, const std::string& value)
    {
        presenter.FocusValue(mnemonic, value);
        presenter.Execute(mnemonic, value, drive.Io(), [this] { ++refusals; });
    }
    void Read(const std::string& mnemonic)
    {
        presenter.FocusMnemonic();
        presenter.Execute(mnemonic, presenter.View().value, drive.Io(), [this] { ++refusals; });
    }
};

TEST(DirectAccess, DoubleSlotsRoundTripAndRefuseNonNumbers)
{
    Dialog dialog;
    dialog.Write("%V61", "1.5");
    EXPECT_EQ(dialog.drive.values["%V61"], "3ff8000000000000");
    dialog.drive.values["%V61"] = "bff8000000000000";
    dialog.Read("%V61");
    EXPECT_EQ(dialog.presenter.View().value, "-1.5");

    dialog.drive.calls.clear();
    dialog.Write("%V62", "abc");
    EXPECT_EQ(dialog.refusals, 1);
    EXPECT_TRUE(dialog.drive.calls.empty());
    EXPECT_EQ(dialog.presenter.View().value, "abc");  // the typed text stays

    // Other special variables are written as typed.
    dialog.Write("%V28", "abc");
    EXPECT_EQ(dialog.drive.values["%V28"], "abc");
    EXPECT_EQ(dialog.refusals, 1);
}

TEST(DirectAccess, AllSetsAreWrittenInOrderAndStopAtAFailure)
{
    Dialog dialog;
    dialog.Write("PP159.*", "12");
    std::vector<Call> expected;
    for (int set = 0; set < 8; ++set)
        expected.push_back(W("PP159." + std::to_string(set), "12"));
    EXPECT_EQ(dialog.drive.Writes(), expected);
    EXPECT_EQ(dialog.presenter.View().mnemonic, "PP159.7");

    Dialog failing;
    failing.drive.failing = {"PP159.3"};
    failing.Write("PP159.*", "12");
    EXPECT_EQ(failing.drive.Writes(), (std::vector<Call>{W("PP159.0", "12"), W("PP159.1", "12"),
                                                         W("PP159.2", "12"), W("PP159.3", "12")}));
    EXPECT_EQ(failing.presenter.View().mnemonic, "PP159.3");
}

TEST(DirectAccess, ReadsDomainsByExactNameAndKeepTheValueOnFailure)
{
    Dialog dialog;
    dialog.drive.values = {{"QV17", "domain text"}, {"qv17", "variable"}, {"GV7", "V03.10"}};
    struct Case {
        const char* mnemonic;
        char kind;
        const char* shown;
    };
    const Case cases[] = {
        {"QV17", 'd', "domain text"},
        {"qv17", 'r', "variable"},
        {"GV7", 'r', "V03.10"},
        {"PP1", 'r', "V03.10"},  // a failed read leaves the value
    };
    for (const Case& c : cases) {
        dialog.drive.calls.clear();
        dialog.Read(c.mnemonic);
        ASSERT_EQ(dialog.drive.calls.size(), 1u) << c.mnemonic;
        EXPECT_EQ(dialog.drive.calls[0].kind, c.kind) << c.mnemonic;
        EXPECT_EQ(dialog.presenter.View().value, c.shown) << c.mnemonic;
    }
}

TEST(DirectAccess, ModeFollowsTheFocusAndGoesBackToReadAfterExecute)
{
    Dialog dialog;
    EXPECT_EQ(dialog.presenter.View().mode, ExecuteMode::Read);
    EXPECT_EQ(dialog.presenter.View().executeIcon, 185);
    dialog.presenter.FocusValue("  GV7", "");
    EXPECT_EQ(dialog.presenter.View().mode, ExecuteMode::Write);
    EXPECT_EQ(dialog.presenter.View().executeIcon, 184);
    EXPECT_EQ(dialog.presenter.View().mnemonic, "GV7");
    dialog.presenter.Execute("GV7", "1", dialog.drive.Io(), {});
    EXPECT_EQ(dialog.drive.Writes(), (std::vector<Call>{W("GV7", "1")}));
    EXPECT_EQ(dialog.presenter.View().mode, ExecuteMode::Read);
    dialog.drive.calls.clear();
    dialog.presenter.Execute("GV7", "1", dialog.drive.Io(), {});
    EXPECT_EQ(dialog.drive.calls, (std::vector<Call>{R("GV7")}));
}

TEST(DirectAccess, SymbolButtonByMnemonicFamilyAndVersion)
{
    struct Case {
        int family;
        const char* version;
        const char* mnemonic;
        bool shown;
    };
    const Case cases[] = {
        {5, "V01.00", "%V28", true},  {10, "V01.00", " %V28", true}, {12, "V01.00", "%V28", true},
        {3, "V03.02", "%V28", false}, {3, "V03.03", "%V28", true},   {3, "V10.00", "%V28", true},
        {5, "V01.00", "GV7", false},  {3, "V03.03", "", false},      {3, "V03.03", "   ", false},
    };
    for (const Case& c : cases) {
        DirectAccessPresenter presenter(c.family, c.version);
        presenter.FocusValue(c.mnemonic, "");
        EXPECT_EQ(presenter.View().pickShown, c.shown) << c.family << " " << c.version << " '" << c.mnemonic << "'";
        presenter.FocusMnemonic();
        EXPECT_FALSE(presenter.View().pickShown);
    }
}

TEST(DirectAccess, TheSecondSymbolListOnlyOffTheSingleListFamilies)
{
    DirectAccessPresenter single(10, "V05.00");
    single.ToggleList();
    EXPECT_EQ(single.View().listSelector, 1);
    EXPECT_EQ(single.View().pickCaption, "Dsp");

    DirectAccessPresenter two(3, "V05.00");
    two.ToggleList();
    EXPECT_EQ(two.View().listSelector, 0);
    EXPECT_EQ(two.View().pickCaption, "165");
    two.ToggleList();
    EXPECT_EQ(two.View().pickCaption, "Dsp");

    two.PickAddress(32768);
    EXPECT_EQ(two.View().value, "32768");
}

}  // namespace
