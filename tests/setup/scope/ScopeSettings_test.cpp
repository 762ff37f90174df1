// The settings file: each key's value read as the window reads it, a file
// loaded into the model, a save that reads back the same, and a save that
// fails said once.
#include "setup/scope/ScopeSettings.h"

#include "setup/scope/Acquisition.h"
#include "tests/setup/scope/ScopeTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scope::AnalogSetting;
using scope::DigitalSetting;

TEST(ScopeSettingsValues, AnalogChannels)
{
    const struct {
        const char* value;
        bool enabled;
        int step;
        const char* mnemonic;
    } cases[] = {
        {"1,5,SV2", true, 5, "SV2"},   {"1,SV2", true, 0, "SV2"},  {"1,2,3,SV2", false, 0, ""},
        {"0,0,0", false, 0, ""},       {"1,40,SV2", true, 28, "SV2"}, {"1,-3,SV2", true, 0, "SV2"},
        {"1,5,", false, 5, ""},        {"", false, 0, ""},          {"1,5, SV2 x", true, 5, "SV2"},
    };
    for (const auto& c : cases) {
        const AnalogSetting setting = scope::ParseAnalogSetting(c.value);
        EXPECT_EQ(setting.enabled, c.enabled) << c.value;
        EXPECT_EQ(setting.scaleStep, c.step) << c.value;
        EXPECT_EQ(setting.mnemonic, c.mnemonic) << c.value;
    }
}

TEST(ScopeSettingsValues, DigitalChannelsKeepNamesWithBlanksAndCommas)
{
    const struct {
        const char* value;
        int source;
        int bit;
        bool enabled;
        const char* name;
        const char* mnemonic;
    } cases[] = {
        {"102,1,Brake,SV2", 1, 2, true, "Brake", "SV2"},
        {"102,1,Brake pad,SV2", 1, 2, true, "Brake pad", "SV2"},
        {"102,1,Brake pad, left,SV2", 1, 2, true, "Brake pad, left", "SV2"},
        {"-101,1,Brake,SV2", -1, -1, false, "Brake", "SV2"},
        {"0,0,,", 0, 0, false, "", ""},
        {"15,1,,CV3", 0, 15, true, "", "CV3"},
        // Only a bit of live channel 1 or 2 is a source.
        {"305,1,Brake,SV2", -1, -1, false, "Brake", "SV2"},
        {"16,1,Brake,SV2", -1, -1, false, "Brake", "SV2"},
        {"-1,1,Brake,SV2", -1, -1, false, "Brake", "SV2"},
        {"102,1,NoComma", 1, 2, true, "NoComma", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const DigitalSetting setting = scope::ParseDigitalSetting(c.value);
        EXPECT_EQ(setting.sourceChannel, c.source);
        EXPECT_EQ(setting.bit, c.bit);
        EXPECT_EQ(setting.enabled, c.enabled);
        EXPECT_EQ(setting.name, c.name);
        EXPECT_EQ(setting.sourceMnemonic, c.mnemonic);
        if (setting.sourceChannel != -1) {
            EXPECT_EQ(scope::ParseDigitalSetting(scope::DigitalSettingText(setting)).name, c.name);
        }
    }
}

class ScopeSettingsTest : public ::testing::Test {
protected:
    ScopeSettingsTest()
    {
        drive.items["SV2"] = scopetest::MakeVariable(2, 4, true, -10, "rpm");
        drive.items["CV3"] = scopetest::MakeVariable(3, 2, false);
    }

    scopetest::ScriptedDrive drive;
    scopetest::RecordingWindow window;
    scope::ScopeModel model{drive, window};
    scope::Acquisition acquisition{model};
    testsupport::TempDir folder;
};

TEST_F(ScopeSettingsTest, AFileLoadsIntoTheModel)
{
    const std::string path = folder.Write("oscilo.ocg",
                                          "[ANALOG]\r\nAnalog1Data=1,20,SV2\r\nAnalog2Data=1,CV3\r\n"
                                          "[DIGITAL]\r\nDigital3Data=102,1,Brake pad,CV3\r\nDigital4Data=-101,1,,\r\n"
                                          "[T/DIV]\r\nTByD=9,4\r\n"
                                          "[TRIGGER]\r\nTrigger=ACH2\r\nTriggerPosition=150\r\nTriggerLevel=-40\r\n"
                                          "TriggerEdge=1\r\n"
                                          "[SHIFT]\r\nBuffer1=3\r\nBuffer2=16\r\n"
                                          "[PARAMETERS]\r\nP0=SP1.3\r\nP1=CP20\r\n");
    scope::LoadSettings(model, acquisition, path);
    EXPECT_EQ(window.colorsLoadedFrom, path);
    const scope::ChannelRecord& first = model.channels[0];
    EXPECT_EQ(first.mnemonic, "SV2");
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.scaleStep, 20);
    // The stored step in the variable's units: 500 raw per division is 50 rpm.
    EXPECT_DOUBLE_EQ(first.scale, 50);
    EXPECT_EQ(model.channels[1].scaleStep, 0);
    EXPECT_DOUBLE_EQ(model.channels[1].scale, 2e9);
    EXPECT_EQ(model.digital[2].sourceChannel, 1);
    EXPECT_EQ(model.digital[2].bit, 2);
    EXPECT_EQ(model.digital[2].name, "Brake pad");
    EXPECT_TRUE(model.digital[2].enabled);
    EXPECT_EQ(model.DigitalLabel(2), "Brake pad ( CV3[2] )");
    EXPECT_FALSE(model.digital[3].enabled);
    // Missing keys: source 0, bit 0, off.
    EXPECT_EQ(model.digital[0].sourceChannel, 0);
    EXPECT_FALSE(model.digital[0].enabled);
    EXPECT_EQ(model.timeBase.timeDivIndex, 9);
    EXPECT_EQ(model.timeBase.OptionOf(9), 4);
    EXPECT_EQ(model.triggerList[static_cast<size_t>(model.triggerSelected)].text, "ACH2");
    EXPECT_EQ(model.triggerSource, 2);
    EXPECT_EQ(model.TriggerPercent(), 99);
    EXPECT_EQ(model.triggerLevelText, "-40");
    EXPECT_EQ(model.triggerMode, 1);
    EXPECT_EQ(model.triggerEdge, 1);
    EXPECT_EQ(acquisition.triggerButtons, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(model.channelWords[0], 3);
    EXPECT_EQ(model.channelWords[1], 16);
    EXPECT_EQ(window.gridRows[0].first, "SP1.3");
    EXPECT_EQ(window.gridRows[0].second, 3);
    EXPECT_EQ(window.gridRows[1].first, "CP20");
    EXPECT_EQ(window.gridRows[14].first, "");
}

TEST_F(ScopeSettingsTest, AMissingFileGivesTheDefaults)
{
    model.timeBase.timeDivIndex = 7;
    scope::LoadSettings(model, acquisition, folder / "none.ocg");
    EXPECT_EQ(model.channels[0].mnemonic, "");
    EXPECT_FALSE(model.channels[0].enabled);
    EXPECT_EQ(model.timeBase.timeDivIndex, 0);
    EXPECT_EQ(model.timeBase.OptionOf(0), 1);
    EXPECT_EQ(model.TriggerPercent(), 10);
    EXPECT_EQ(model.triggerLevelText, "0");
    EXPECT_EQ(model.triggerMode, 2);
    EXPECT_EQ(model.triggerSelected, -1);
}

TEST_F(ScopeSettingsTest, ASaveReadsBackTheSame)
{
    model.SetChannelItem(0, "SV2");
    model.EnableChannel(0, true);
    model.SetChannelItem(1, "CV3");
    model.EnableChannel(1, false);
    model.StepScale(0, false, true);
    model.StepScale(0, false, true);
    model.digital[5] = {0, 7, "SV2", {}, {}, false, true, "Limit, upper side"};
    model.EnableDigitalChannel(5, true);
    model.timeBase.SetTimeBaseText("12,3");
    model.SelectTrigger("DCH6");
    model.SetTriggerPosition("35");
    model.triggerLevelText = "12.0000";
    model.triggerMode = 1;
    model.channelWords = {4, 9};
    window.gridRows[2] = {"PP5.2", 2};
    const std::string path = folder / "saved.ocg";
    ASSERT_TRUE(scope::SaveSettings(model, acquisition, path));
    EXPECT_EQ(window.colorsSavedTo, path);
    EXPECT_TRUE(window.boxes.empty());

    scopetest::RecordingWindow otherWindow;
    scope::ScopeModel other(drive, otherWindow);
    scope::Acquisition otherAcquisition(other);
    scope::LoadSettings(other, otherAcquisition, path);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(other.channels[i].mnemonic, model.channels[i].mnemonic) << i;
        EXPECT_EQ(other.channels[i].enabled, model.channels[i].enabled) << i;
        EXPECT_EQ(other.channels[i].scaleStep, model.channels[i].scaleStep) << i;
        EXPECT_DOUBLE_EQ(other.channels[i].scale, model.channels[i].scale) << i;
    }
    EXPECT_EQ(other.digital[5].name, "Limit, upper side");
    EXPECT_EQ(other.digital[5].sourceMnemonic, "SV2");
    EXPECT_EQ(other.digital[5].bit, 7);
    EXPECT_TRUE(other.digital[5].enabled);
    EXPECT_EQ(other.timeBase.TimeBaseText(), "12,3");
    EXPECT_EQ(other.triggerList[static_cast<size_t>(other.triggerSelected)].text, "DCH6");
    EXPECT_EQ(other.TriggerPercent(), 35);
    EXPECT_EQ(other.triggerLevelText, "12.0000");
    EXPECT_EQ(other.triggerMode, 1);
    EXPECT_EQ(other.channelWords, (std::array<int, 2>{4, 9}));
    EXPECT_EQ(otherWindow.gridRows[2].first, "PP5.2");
    // Written, never read: empty outside a roll-mode single capture.
    EXPECT_NE(folder.Read("saved.ocg").find("AnalogBuffer1=\r\n"), std::string::npos);
}

TEST_F(ScopeSettingsTest, AFailedSaveIsSaidOnce)
{
    const std::string path = folder / "no/such/folder/oscilo.ocg";
    EXPECT_FALSE(scope::SaveSettings(model, acquisition, path));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "S50606 " + path + " ");
    window.boxes.clear();
    window.saveColorsWorks = false;
    EXPECT_FALSE(scope::SaveSettings(model, acquisition, folder / "colours.ocg"));
    EXPECT_EQ(window.boxes.size(), 1u);
}

TEST_F(ScopeSettingsTest, RollBuffersAreKeptForASingleRollCapture)
{
    model.SetChannelItem(0, "SV2");
    model.EnableChannel(0, true);
    model.channels[0].buffer = "00010002";
    model.rollBuffers[0] = "0003";
    acquisition.single = true;
    model.timeBase.timeDivIndex = 11;
    const std::string path = folder / "roll.ocg";
    ASSERT_TRUE(scope::SaveSettings(model, acquisition, path));
    EXPECT_NE(folder.Read("roll.ocg").find("AnalogBuffer1=000100020003\r\n"), std::string::npos);
    model.timeBase.timeDivIndex = 10;
    ASSERT_TRUE(scope::SaveSettings(model, acquisition, path));
    EXPECT_NE(folder.Read("roll.ocg").find("AnalogBuffer1=\r\n"), std::string::npos);
}

}  // namespace
