// The main status bar's pane texts, one row per rule, with the shipped
// English texts of table 2.
#include "setup/app/StatusTexts.h"

#include "platform/win/paths.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

class StatusTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(testsupport::SourcePath("data"));
        CMMISettings mmi;
        mmi.Language = "ENGLISH";
        NvTarvikInfo::SetMmiSettings(mmi);
        ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
    }
    void TearDown() override { NvTarvikInfo::ResetProcessState(); }
};

StatusInput Online()
{
    StatusInput in;
    in.hasDrive = true;
    in.connectionStatus = kConnected;
    in.node = 2;
    in.accessLevel = 1;
    in.softwareVersion = "V06.02";
    in.identText = "V06.02 AXIS";
    in.hardwareReference = "KEL-10-2";
    in.itemsReadable = true;
    in.mp1 = "AM2040";
    in.dp142 = "L3";
    in.previousVersion = "V05.00";
    in.previousHardware = "OLD-HW";
    return in;
}

TEST_F(StatusTextsTest, PaneTexts)
{
    struct Case {
        const char* name;
        StatusInput input;
        StatusTexts expected;
    };
    auto with = [](auto change) {
        StatusInput in = Online();
        change(in);
        return in;
    };
    const std::string na = NvTarvikInfo::GetText(9, 2);
    ASSERT_EQ(na, "Not available");
    const Case cases[] = {
        {"no drive", StatusInput{}, {"Disconnected", "Device ID: 0", "", "XX.XX", "MotorID...", na, "..."}},
        {"connected", Online(), {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", "AM2040", "KEL-10-2", "L3"}},
        {"a task's text stands for the connection",
         with([](StatusInput& in) { in.taskText = "Reading the parameters..."; }),
         {"Reading the parameters...", "Device ID: 2", "OEM level", "V06.02 AXIS", "AM2040", "KEL-10-2", "L3"}},
        {"offline: version chosen, hardware not available",
         with([](StatusInput& in) { in.connectionStatus = kDisconnected; in.accessLevel = 0; }),
         {"Disconnected", "Device ID: 2", "User level", "V06.02", "AM2040", na, "L3"}},
        {"connecting keeps version and hardware",
         with([](StatusInput& in) { in.connectionStatus = kConnecting; in.accessLevel = 2; }),
         {"Connecting...", "Device ID: 2", "Maker level", "V05.00", "AM2040", "OLD-HW", "L3"}},
        {"booting keeps them too",
         with([](StatusInput& in) { in.connectionStatus = kBootInProgress; in.accessLevel = 3; }),
         {"Loading firmware", "Device ID: 2", "KORED", "V05.00", "AM2040", "OLD-HW", "L3"}},
        {"motor 0", with([](StatusInput& in) { in.mp1 = "0"; }),
         {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", "No motor", "KEL-10-2", "L3"}},
        {"no MP1, no DP142", with([](StatusInput& in) { in.mp1.reset(); in.dp142.reset(); }),
         {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", na, "KEL-10-2", na}},
        {"DP142 without a value", with([](StatusInput& in) { in.dp142 = ""; }),
         {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", "AM2040", "KEL-10-2", na}},
        {"motion controller shows its logic version",
         with([](StatusInput& in) { in.isMcFamily = true; in.hv5Text = "2.1"; }),
         {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", "AM2040", "KEL-10-2", "PLD version: 2.1"}},
        {"motion controller offline: no logic version read",
         with([](StatusInput& in) { in.isMcFamily = true; in.connectionStatus = kDisconnected; }),
         {"Disconnected", "Device ID: 2", "OEM level", "V06.02", "AM2040", na, "PLD version: " + na}},
        {"items being reloaded", with([](StatusInput& in) { in.itemsReadable = false; }),
         {"Connected", "Device ID: 2", "OEM level", "V06.02 AXIS", "MotorID...", "KEL-10-2", "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatusTexts got = ComputeStatusTexts(c.input);
        EXPECT_EQ(got.connection, c.expected.connection);
        EXPECT_EQ(got.deviceId, c.expected.deviceId);
        EXPECT_EQ(got.accessLevel, c.expected.accessLevel);
        EXPECT_EQ(got.softwareVersion, c.expected.softwareVersion);
        EXPECT_EQ(got.motor, c.expected.motor);
        EXPECT_EQ(got.hardware, c.expected.hardware);
        EXPECT_EQ(got.logic, c.expected.logic);
    }
}

TEST_F(StatusTextsTest, ReloadNeverWaitsForTheLock)
{
    NvTarvikInfo::OpenOfflineDevice("0602", 1, 1);
    // The connect worker holds the lock while it reloads.
    std::promise<void> locked;
    std::promise<void> release;
    std::thread worker([&] {
        g_ReloadLock.Lock();
        locked.set_value();
        release.get_future().wait();
        g_ReloadLock.Unlock();
    });
    locked.get_future().wait();
    const StatusInput held = CurrentStatusInput({}, {});
    release.set_value();
    worker.join();
    EXPECT_TRUE(held.hasDrive);
    EXPECT_FALSE(held.itemsReadable);

    g_Reloading = 1;
    EXPECT_FALSE(CurrentStatusInput({}, {}).itemsReadable);
    g_Reloading = 0;
    const StatusInput free = CurrentStatusInput({}, {});
    EXPECT_TRUE(free.itemsReadable);
    EXPECT_TRUE(free.mp1.has_value());
}

}  // namespace
