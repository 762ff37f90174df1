// The serial settings form of the boot: the rule of the two table options,
// values outside the lists and what OK gives back.
#include "setup/boot/rules/CommSettingsRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using boot::CommSettingsForm;
using boot::CommSettingsRecord;

std::vector<win::PortInfo> Ports(std::vector<int> numbers)
{
    std::vector<win::PortInfo> ports;
    for (int n : numbers) {
        win::PortInfo port;
        port.number = n;
        port.label = "COM" + std::to_string(n) + " (/dev/ttyUSB" + std::to_string(n - 1) + ")";
        ports.push_back(port);
    }
    return ports;
}

TEST(CommSettingsForm, SaveOptionGovernsWriteOptionOutsideServiceMode)
{
    struct Case {
        const char* name;
        bool serviceMode;
        int save, write;     // the record at opening
        bool openEnabled;    // 1006 enabled at opening
        std::vector<bool> clicks;  // 1005 clicked to these states in turn
        bool enabledAfter, writeAfter;
    };
    const Case cases[] = {
        {"SavingClearedTakesWriteAlong", false, 1, 1, true, {false}, false, false},
        {"SavingSetAgainFreesWriteUnchecked", false, 1, 1, true, {false, true}, true, false},
        {"OpenedWithoutSavingShowsWriteLocked", false, 0, 1, false, {}, false, true},
        {"SavingSetFreesWriteAsStored", false, 0, 1, false, {true}, true, true},
        {"ServiceModeKeepsWriteAndItsState", true, 1, 1, true, {false}, true, true},
        {"ServiceModeFreesWriteWithoutSaving", true, 0, 0, true, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommSettingsRecord record;
        record.saveTable = c.save;
        record.writeTable = c.write;
        CommSettingsForm form(record, Ports({1}), c.serviceMode);
        EXPECT_EQ(form.GetView().writeTableEnabled, c.openEnabled);
        for (bool click : c.clicks)
            form.SetSaveTable(click);
        EXPECT_EQ(form.GetView().writeTableEnabled, c.enabledAfter);
        EXPECT_EQ(form.GetView().writeTable, c.writeAfter);
        EXPECT_EQ(form.Accept().writeTable, c.writeAfter ? 1 : 0);
    }
    // A locked 1006 takes no click.
    CommSettingsRecord record;
    record.saveTable = 0;
    record.writeTable = 0;
    CommSettingsForm form(record, Ports({1}), false);
    form.SetWriteTable(true);
    EXPECT_EQ(form.Accept().writeTable, 0);
}

TEST(CommSettingsForm, ValuesOutsideTheirListsSelectNothingAndOkKeepsThem)
{
    CommSettingsRecord record;
    record.port = 3;        // not present
    record.baudRate = 4800; // not listed
    record.dataBits = 9;
    record.stopBits = 3;
    record.parity = 7;
    CommSettingsForm form(record, Ports({1, 2}), false);
    const CommSettingsForm::View& view = form.GetView();
    EXPECT_EQ(view.portIndex, -1);
    EXPECT_EQ(view.baudIndex, -1);
    EXPECT_EQ(view.dataBitsIndex, -1);
    EXPECT_EQ(view.stopBitsIndex, -1);
    EXPECT_EQ(view.parityIndex, -1);
    EXPECT_FALSE(view.frameListsEnabled);
    EXPECT_EQ(form.Accept(), record);

    // The user's choice goes through; a list choice outside the list selects nothing.
    form.SelectPort(1);
    form.SelectBaud(5);
    CommSettingsRecord chosen = form.Accept();
    EXPECT_EQ(chosen.port, 2);
    EXPECT_EQ(chosen.baudRate, 256000);
    form.SelectBaud(6);
    EXPECT_EQ(form.GetView().baudIndex, -1);
    EXPECT_EQ(form.Accept().baudRate, 4800);
}

TEST(CommSettingsForm, ListsAndSelections)
{
    CommSettingsRecord record;
    record.port = 2;
    record.baudRate = 115200;
    record.parity = 2;
    CommSettingsForm form(record, Ports({1, 2, 5}), false);
    const CommSettingsForm::View& view = form.GetView();
    EXPECT_EQ(view.ports, (std::vector<std::string>{"COM1 (/dev/ttyUSB0)", "COM2 (/dev/ttyUSB1)", "COM5 (/dev/ttyUSB4)"}));
    EXPECT_EQ(view.bauds, (std::vector<std::string>{"9600", "19200", "38400", "57600", "115200", "256000"}));
    EXPECT_EQ(view.dataBits, (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(view.stopBits, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(view.parities, (std::vector<std::string>{"none", "odd", "even"}));
    EXPECT_EQ(view.portIndex, 1);
    EXPECT_EQ(view.baudIndex, 4);
    EXPECT_EQ(view.dataBitsIndex, 3);
    EXPECT_EQ(view.stopBitsIndex, 0);
    EXPECT_EQ(view.parityIndex, 2);
}

TEST(CommSettingsForm, DefaultButton)
{
    CommSettingsRecord record{3, 57600, 7, 2, 1, 0, 0, 0};
    {
        CommSettingsForm form(record, Ports({1, 3}), false);
        form.Default();
        EXPECT_EQ(form.Accept(), (CommSettingsRecord{1, 9600, 8, 1, 0, 1, 1, 1}));
        EXPECT_TRUE(form.GetView().writeTableEnabled);
    }
    {
        // Without COM1 the port selection stays as it was.
        CommSettingsForm form(record, Ports({2, 3}), false);
        form.Default();
        EXPECT_EQ(form.GetView().portIndex, 1);
        EXPECT_EQ(form.Accept().port, 3);
    }
    {
        // A machine without serial ports: an empty list, OK keeps the port.
        CommSettingsForm form(record, {}, false);
        EXPECT_TRUE(form.GetView().ports.empty());
        form.Default();
        EXPECT_EQ(form.Accept().port, 3);
    }
}

}  // namespace
