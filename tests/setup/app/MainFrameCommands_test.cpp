// The main frame's update rules over every command, for the states a
// technician meets; the family's menu resource at the version boundaries;
// the generator and configuration choices.
#include "setup/app/MainFrameCommands.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveFamily.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Scenario {
    const char* name;
    CommandContext context;
    std::set<int> classes;   // the command classes that hold
    std::set<int> enabled;   // commands enabled
    std::set<int> checked;   // commands with a check mark
    std::set<int> unchanged; // commands whose check mark is left alone
};

CommandContext Drive(int status, int family, bool mc, int protocol)
{
    CommandContext c;
    c.hasDrive = true;
    c.connectionStatus = status;
    c.family = family;
    c.isMcFamily = mc;
    c.commProtocol = protocol;
    return c;
}

const std::set<int> kOfflineClasses = {CC_DOC_0, CC_DOC_2, CC_DOC_7, CC_DOC_8, CC_DOC_9, CC_DOC_10, CC_DOC_11,
                                       CC_DISCONNECTED, CC_OFFLINE};
const std::set<int> kOnlineClasses = {CC_DOC_0,     CC_DOC_1,       CC_DOC_2,    CC_DOC_4,      CC_DOC_5,
                                      CC_DOC_7,     CC_DOC_8,       CC_DOC_9,    CC_DOC_10,     CC_DOC_11,
                                      CC_GENERATOR, CC_DAOUTPUT,    CC_WATCH,    CC_COMMANDBAR, CC_HARDSOFT,
                                      CC_FILETRANSFER, CC_STATUSBAR, CC_ONLINE,  CC_DIRECTACCESS};

TEST(MainFrameCommands, UpdateRulesOfEveryCommand)
{
    ASSERT_EQ(MainFrameCommandIds().size(), 30u);

    CommandContext noDrive;
    CommandContext noDriveBooting;
    noDriveBooting.connectionStatus = kBootInProgress;
    noDriveBooting.bootWindowLive = true;

    CommandContext offlineKel = Drive(kDisconnected, FamilyKEL, false, 0);
    offlineKel.docLive[0] = true;

    CommandContext onlineKel = Drive(kConnected, FamilyKEL, false, 0);
    onlineKel.toolLive[kToolSlotWatch] = true;
    onlineKel.commandBarVisible = true;

    CommandContext connectingKel = Drive(kConnecting, FamilyKEL, false, 0);
    CommandContext modbusKel = Drive(kConnected, FamilyKEL, false, 2);
    modbusKel.driveStatusBarVisible = true;
    CommandContext zal = Drive(kConnected, FamilyZAL, false, 2);
    CommandContext pux = Drive(kConnected, FamilyPUX, true, 0);
    pux.docLive[7] = true;
    pux.toolLive[kToolSlotGenerator] = true;
    CommandContext booting = Drive(kBootInProgress, FamilyKEL, false, 0);
    booting.bootWindowLive = true;

    const std::set<int> always = {ID_PREFERENCES, ID_ACCESS_LEVEL, ID_DIRECT_ACCESS};
    auto with = [](std::set<int> a, std::initializer_list<int> b) {
        a.insert(b);
        return a;
    };
    const std::set<int> online = with(always, {ID_SIGNAL_GENERATOR, ID_ANALOG_OUTPUTS, ID_PARAMETER_VIEW, ID_CONNECT,
                                               ID_VARIABLE_VIEW, ID_ERROR_VIEW, ID_TOGGLE_COMMAND_BAR, ID_HARD_SOFT,
                                               ID_WATCH, ID_TOGGLE_DRIVE_STATUS_BAR, ID_PRINT_PARAMETERS,
                                               ID_OSCILLOSCOPE, ID_MEMORY_VIEW, ID_PARAMETER_WIZARD,
                                               ID_AXIS_ADJUSTMENT, ID_CONFIGURATION, ID_CAM_EDITOR});
    const std::set<int> transfers = {ID_UPLOAD, ID_DOWNLOAD, ID_MC_FILES_DOWNLOAD, ID_MC_FILES_UPLOAD};

    const Scenario scenarios[] = {
        {"no drive", noDrive, {}, {ID_PREFERENCES, ID_CONNECT, ID_SELECT_DEVICE, ID_DIRECT_ACCESS, ID_BOOT}, {}, {}},
        {"no drive, boot window open",
         noDriveBooting,
         {},
         {ID_PREFERENCES, ID_SELECT_DEVICE, ID_DIRECT_ACCESS, ID_BOOT},
         {ID_BOOT},
         {ID_CONNECT}},
        {"offline KEL, parameter view open",
         offlineKel,
         kOfflineClasses,
         with(always, {ID_PARAMETER_VIEW, ID_CONNECT, ID_SELECT_DEVICE, ID_PRINT_PARAMETERS, ID_OSCILLOSCOPE, ID_BOOT,
                       ID_CONFIGURATION, ID_CAM_EDITOR, ID_PARAMETER_WIZARD, ID_AXIS_ADJUSTMENT}),
         {ID_PARAMETER_VIEW},
         {}},
        {"connected KEL, watch and command bar shown",
         onlineKel,
         kOnlineClasses,
         [&] {
             std::set<int> s = online;
             s.insert(transfers.begin(), transfers.end());
             return s;
         }(),
         {ID_CONNECT, ID_WATCH, ID_TOGGLE_COMMAND_BAR},
         {}},
        {"connecting", connectingKel, {}, with(always, {ID_CONNECT}), {ID_CONNECT}, {}},
        {"KEL on Modbus: no file transfers", modbusKel, kOnlineClasses, online,
         {ID_CONNECT, ID_TOGGLE_DRIVE_STATUS_BAR}, {}},
        {"ZAL on Modbus: item by item, no configuration",
         zal,
         kOnlineClasses,
         [&] {
             std::set<int> s = online;
             s.erase(ID_CONFIGURATION);
             s.insert(transfers.begin(), transfers.end());
             return s;
         }(),
         {ID_CONNECT},
         {}},
        {"motion controller: item by item, axis configuration open, generator open",
         pux,
         [] {
             std::set<int> s = kOnlineClasses;
             s.erase(CC_FILETRANSFER);
             s.insert(CC_DOC_3);
             return s;
         }(),
         [&] {
             std::set<int> s = online;
             s.insert(transfers.begin(), transfers.end());
             s.insert(ID_DEBUGGER);
             return s;
         }(),
         {ID_CONNECT, ID_CONFIGURATION, ID_SIGNAL_GENERATOR},
         {}},
        {"booting with a drive", booting, {}, always, {ID_BOOT}, {ID_CONNECT}},
    };

    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        CommandContext context = s.context;
        const std::set<int> classes = s.classes;
        context.isEnabled = [classes](int commandClass) { return classes.count(commandClass) != 0; };
        for (int id : MainFrameCommandIds()) {
            SCOPED_TRACE(id);
            const CommandState state = EvaluateCommand(id, context);
            EXPECT_EQ(state.enabled, s.enabled.count(id) != 0);
            if (s.unchanged.count(id)) {
                EXPECT_FALSE(state.checked.has_value());
            } else {
                ASSERT_TRUE(state.checked.has_value());
                EXPECT_EQ(*state.checked, s.checked.count(id) != 0);
            }
        }
    }
}

TEST(MainFrameCommands, FamilyMenuResourceAtTheVersionBoundaries)
{
    struct Case {
        int notified;
        int current;
        int version;
        int id;
    };
    const Case cases[] = {
        {FamilyKEL, FamilyKEL, 601, 407},    {FamilyKEL, FamilyKEL, 602, 128},   {FamilyPUX, FamilyPUX, 602, 402},
        {FamilyPUXi, FamilyPUXi, 100, 402},  {FamilyWUN, FamilyWUN, 602, 404},   {FamilyHOP, FamilyHOP, 1, 404},
        {FamilyBEX, FamilyBEX, 102, 403},    {FamilyBEX, FamilyBEX, 103, 406},   {FamilyBEXi, FamilyBEXi, 100, 403},
        {FamilyBEXi, FamilyBEXi, 101, 406},  {FamilyBEX, FamilyBEXi, 102, 406},  {FamilyBEXi, FamilyBEX, 101, 403},
        {FamilyZAL, FamilyZAL, 602, 405},    {FamilyGRU, FamilyGRU, 100, 405},   {FamilyUJZAL, FamilyUJZAL, 1, 405},
        {FamilyPUXiVa, FamilyPUXiVa, 602, 128}, {FamilyNEVS, FamilyNEVS, 602, 128}, {FamilyNone, FamilyNone, 0, 128},
        {99, 99, 602, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.notified) + " " + std::to_string(c.current) + " " + std::to_string(c.version));
        EXPECT_EQ(FamilyResourceId(c.notified, c.current, c.version), c.id);
    }
}

TEST(MainFrameCommands, GeneratorAndConfigurationChoices)
{
    EXPECT_EQ(ChooseGenerator(false, "V04.00"), GeneratorKind::BelowV401);
    EXPECT_EQ(ChooseGenerator(false, "V04.01"), GeneratorKind::V401);
    EXPECT_EQ(ChooseGenerator(false, "V06.02"), GeneratorKind::V401);
    EXPECT_EQ(ChooseGenerator(false, ""), GeneratorKind::BelowV401);
    EXPECT_EQ(ChooseGenerator(true, "V01.00"), GeneratorKind::V5);

    for (int family : {FamilyKEL, FamilyHOP, FamilyWUN})
        EXPECT_EQ(ConfigurationTemplate(family), 11) << family;
    for (int family : {FamilyPUX, FamilyBEX, FamilyPUXi, FamilyBEXi, FamilyPUXiVa})
        EXPECT_EQ(ConfigurationTemplate(family), 7) << family;
    for (int family : {FamilyZAL, FamilyGRU, FamilyUJZAL, FamilyNEVS, FamilyNone})
        EXPECT_EQ(ConfigurationTemplate(family), -1) << family;
}

}  // namespace
