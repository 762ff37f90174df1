// The digital channel set-up without its dialog: the source list, the change
// mask, switching channels, and the names remembered in DESCRIP\ALIAS.TXT.
#include "setup/scope/DigitalSetup.h"

#include "platform/win/profile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scope::DigitalEntry;
using scope::DigitalSetup;

class DigitalSetupTest : public ::testing::Test {
protected:
    DigitalSetupTest()
    {
        folder.Write("DESCRIP/ALIAS.TXT", "[ALIAS]\r\nSV2[3]=Enable\r\nCV3[0]=A name longer than fifteen\r\n");
        setup.SetAliasFolder(folder.Path());
        setup.SetAnalogNames({"SV2", "CV3"});
        std::vector<DigitalEntry> entries(8);
        entries[2] = {0, 3, "SV2", true, "", 0x00FF00, 0};
        entries[4] = {1, 5, "XV9", true, "Old", 0, 0};  // its variable is gone
        setup.SetEntries(2, entries);
        setup.Init();
    }

    std::string Alias(const std::string& key)
    {
        return win::GetPrivateProfileString("ALIAS", key.c_str(), "", folder.Path() + "/DESCRIP/ALIAS.TXT");
    }

    testsupport::TempDir folder;
    DigitalSetup setup;
};

TEST_F(DigitalSetupTest, TheSourceListAndTheShownEntry)
{
    ASSERT_EQ(setup.Sources().size(), 33u);
    EXPECT_EQ(setup.Sources()[0].text, "NONE");
    EXPECT_EQ(setup.Sources()[4].text, "SV2[3]");
    EXPECT_EQ(setup.Sources()[4].data, 3);
    EXPECT_EQ(setup.Sources()[17].text, "CV3[0]");
    EXPECT_EQ(setup.Sources()[17].data, 100);
    EXPECT_EQ(setup.ChannelTexts().front(), "DCHANNEL 1");
    // Entry 3 has no name: its alias is shown.
    EXPECT_EQ(setup.sourceIndex, 4);
    EXPECT_EQ(setup.nameText, "Enable");
    EXPECT_TRUE(setup.enabledCheck);
    // An entry whose source is no longer in the list shows as NONE, off.
    setup.SelectChannel(4);
    EXPECT_EQ(setup.sourceIndex, 0);
    EXPECT_FALSE(setup.enabledCheck);
    EXPECT_EQ(setup.nameText, "Old");

    // With one analogue channel unused: NONE and 16 entries.
    DigitalSetup single;
    single.SetAnalogNames({"", "CV3"});
    single.SetEntries(0, std::vector<DigitalEntry>(8));
    single.Init();
    EXPECT_EQ(single.Sources().size(), 17u);
    EXPECT_EQ(single.Sources()[1].data, 100);
}

TEST_F(DigitalSetupTest, ChangesAreMarkedAndKeptAcrossChannels)
{
    // Entry 3 shown: a new name; then channel 1, a source and the check.
    setup.nameText = "Drive on";
    setup.SelectChannel(0);
    EXPECT_EQ(setup.GetEntries()[2].name, "Drive on");
    EXPECT_EQ(setup.GetEntries()[2].changeMask, scope::kChangedName);
    setup.SelectSource(17);  // CV3[0]: its alias fills the name, cut to 15
    EXPECT_EQ(setup.nameText, "A name longer t");
    setup.enabledCheck = true;
    setup.SetColour(0x0000FF);
    setup.SetColour(0x0000FF);
    setup.SelectChannel(2);
    const DigitalEntry& first = setup.GetEntries()[0];
    EXPECT_EQ(first.sourceChannel, 1);
    EXPECT_EQ(first.bit, 0);
    EXPECT_EQ(first.sourceMnemonic, "CV3");
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.changeMask, scope::kChangedSource | scope::kChangedBit | scope::kChangedName |
                                    scope::kChangedEnabled | scope::kChangedColour);
    // Back on entry 3, the edit made there is still shown.
    EXPECT_EQ(setup.nameText, "Drive on");
    // The same colour again marks nothing.
    setup.SetColour(0x00FF00);
    EXPECT_EQ(setup.GetEntries()[2].changeMask & scope::kChangedColour, 0);

    // A source with no alias leaves the name.
    setup.SelectSource(5);
    EXPECT_EQ(setup.nameText, "Drive on");
}

TEST_F(DigitalSetupTest, ConfirmingWritesTheAliasesOfEntriesWithASource)
{
    setup.nameText = "Brake";
    setup.SelectChannel(6);
    setup.SelectSource(0);  // NONE
    setup.enabledCheck = true;
    ASSERT_TRUE(setup.Confirm());
    EXPECT_EQ(Alias("SV2[3]"), "Brake");
    const DigitalEntry& none = setup.GetEntries()[6];
    EXPECT_EQ(none.sourceChannel, -1);
    EXPECT_EQ(none.bit, -1);
    EXPECT_FALSE(none.enabled);
    // Entry 5 keeps source 1, bit 5: its name goes under CV3[5].
    EXPECT_EQ(Alias("CV3[5]"), "Old");
    EXPECT_EQ(Alias("CV3[0]"), "A name longer than fifteen");

    // A folder that cannot be written is said.
    DigitalSetup unwritable;
    unwritable.SetAliasFolder(folder.Path() + "/missing");
    unwritable.SetAnalogNames({"SV2"});
    unwritable.SetEntries(0, {DigitalEntry{0, 1, "SV2", true, "X", 0, 0}});
    unwritable.Init();
    EXPECT_FALSE(unwritable.Confirm());
}

}  // namespace
