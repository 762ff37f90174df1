// The monitoring tool windows in the running program against the simulated
// KEL: each opened by its command and closed by it again with its slot
// cleared, driven by control id with its writes found in the simulator and
// its reads shown, closed as its notifications say; screenshots and no cut
// texts in the three languages.
#include "platform/win/qt/QtHost.h"
#include "platform/win/window.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/CHardware.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorWindows.h"
#include "setup/ui/CLEDCtrl.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using apptest::ShellFixture;
using testsupport::FindControl;

// The field loses the focus, as when the user moves on.
void Leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
    testsupport::ProcessEvents(10);
}

struct ToolShell {
    ToolShell()
    {
        RegisterMonitorWindows();
        started = shell.Start() && shell.WaitConnected();
        if (!started)
            return;
        NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
        NvDriveInfo& record = Drive();
        record.m_ToolFlags[0] = 1;
        record.m_ToolFlags[2] = 1;
        record.m_HasGenerator = true;
    }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive()); }
    QWidget* Open(int command, int slot)
    {
        shell.Frame().OnCommand(command);
        if (!ShellFixture::WaitUntil([&] { return win::IsWindow(Drive().GetToolWindow(slot)); }))
            return nullptr;
        return win::qt::QtHost::WidgetOf(Drive().GetToolWindow(slot));
    }
    bool Closed(int slot)
    {
        return ShellFixture::WaitUntil([&] { return Drive().GetToolWindow(slot) == 0; });
    }
    std::string SimValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    void SetSimValue(const std::string& name, const std::string& value)
    {
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.SetValue(name, value); });
    }
    ShellFixture shell;
    bool started = false;
};

struct WindowCase {
    const char* name;
    int command;
    int slot;
    const char* dialog;
};
const WindowCase kWindows[] = {
    {"Generator", ID_SIGNAL_GENERATOR, 2, "285"},  {"AnalogOutputs", ID_ANALOG_OUTPUTS, 3, "109"},
    {"DirectAccess", ID_DIRECT_ACCESS, 5, "190"}, {"DigitalIo", ID_DIGITAL_IO, 7, "253"},
    {"OpStatus", ID_OP_STATUS, 8, "248"},
};

TEST(MonitorToolWindows, EachOpensByItsCommandAndClosesByItAgain)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        QWidget* window = tools.Open(c.command, c.slot);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName().toStdString(), c.dialog);
        EXPECT_TRUE(window->isVisible());
        tools.shell.Frame().OnCommand(c.command);
        EXPECT_TRUE(tools.Closed(c.slot));
        // And again: a new window.
        ASSERT_NE(tools.Open(c.command, c.slot), nullptr);
        win::SendMessage(tools.Drive().GetToolWindow(c.slot), win::WM_CLOSE, 0, 0);
        EXPECT_TRUE(tools.Closed(c.slot));
    }
}

TEST(MonitorToolWindows, HardSoftShowsTheDriveAndFreesTheFrame)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    tools.shell.Frame().OnCommand(ID_HARD_SOFT);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(ShellFixture::WaitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "212" && widget->isVisible())
                dialog = widget;
        return dialog != nullptr;
    }));
    EXPECT_FALSE(tools.shell.Frame().isEnabled());
    EXPECT_EQ(FindControl<QLabel>(dialog, 1140)->text().toStdString(), NvTarvikInfo::GetSoftwareVersion(0));
    EXPECT_EQ(FindControl<QLabel>(dialog, 1148)->text().toStdString(), "MQA22.30A.I0.100");
    const CParametro* pld = NvTarvikInfo::GetGroups(0)->FindItem("DP142");
    ASSERT_NE(pld, nullptr);
    EXPECT_EQ(FindControl<QLabel>(dialog, 1139)->text().toStdString(), pld->GetValueText(true, 0));
    QTest::mouseClick(FindControl<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return tools.shell.Frame().isEnabled(); }));
}

TEST(MonitorToolWindows, DirectAccessWritesAndReadsADoubleAndClosesOnALevelChange)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    QWidget* window = tools.Open(ID_DIRECT_ACCESS, 5);
    ASSERT_NE(window, nullptr);
    auto* mnemonic = FindControl<QLineEdit>(window, 1066);
    auto* value = FindControl<QLineEdit>(window, 1067);
    auto* execute = FindControl<QPushButton>(window, 1029);
    ASSERT_TRUE(mnemonic && value && execute);
    window->activateWindow();
    mnemonic->setFocus();
    mnemonic->setText("%V61");
    value->setFocus();
    testsupport::ProcessEvents(20);
    EXPECT_EQ(execute->property("iconId").toInt(), 184);
    value->setText("1.5");
    QTest::mouseClick(execute, Qt::LeftButton);
    EXPECT_EQ(QString::fromStdString(tools.SimValue("%V61")).toLower().toStdString(), "3ff8000000000000");
    EXPECT_EQ(execute->property("iconId").toInt(), 185);

    // Enter in the value field writes too.
    mnemonic->setText("%V62");
    value->setFocus();
    testsupport::ProcessEvents(20);
    value->setText("-0.25");
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(QString::fromStdString(tools.SimValue("%V62")).toLower().toStdString(), "bfd0000000000000");
    mnemonic->setText("%V61");

    tools.shell.Simulators().Get("kel-axis")->With(
        [](drivesim::DriveModel& model) { model.Write("%V61", "c000000000000000"); });
    mnemonic->setFocus();
    QTest::mouseClick(execute, Qt::LeftButton);
    EXPECT_EQ(value->text().toStdString(), "-2");

    // A special variable shows the symbol button (V06.02 is past V03.03);
    // its right button switches to the second list off families 5, 10, 12.
    auto* pick = FindControl<QPushButton>(window, 1411);
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->isVisible());
    mnemonic->setFocus();
    mnemonic->setText(" %V28");
    value->setFocus();
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(pick->isVisible());
    EXPECT_EQ(mnemonic->text().toStdString(), "%V28");
    QTest::mouseClick(pick, Qt::RightButton);
    EXPECT_EQ(pick->text().toStdString(), "165");
    mnemonic->setFocus();
    testsupport::ProcessEvents(20);
    EXPECT_FALSE(pick->isVisible());

    NvTarvikInfo::Notify(APPN_ACCESSLEVEL, 0);
    EXPECT_TRUE(tools.Closed(5));
}

TEST(MonitorToolWindows, GeneratorWritesTheFieldLeftAndStartsThroughWV8)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    QWidget* window = tools.Open(ID_SIGNAL_GENERATOR, 2);
    ASSERT_NE(window, nullptr);
    auto* amplitude = FindControl<QLineEdit>(window, 1026);
    auto* period = FindControl<QLineEdit>(window, 1027);
    auto* run = FindControl<QPushButton>(window, 1);
    ASSERT_TRUE(amplitude && period && run);
    EXPECT_EQ(amplitude->text().toStdString(), tools.SimValue("WV3"));
    amplitude->setText("5");
    Leave(amplitude);
    EXPECT_EQ(tools.SimValue("WV3"), "5");
    // Out of its range (0-2000): refused, never written.
    testsupport::BoxAnswerer boxes;
    amplitude->setText("2001");
    Leave(amplitude);
    EXPECT_EQ(tools.SimValue("WV3"), "5");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind(NvTarvikInfo::GetText(5, 13), 0), 0u) << boxes.texts[0];
    amplitude->setText("5");
    EXPECT_EQ(run->property("iconId").toInt(), 206);
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("WV8"), "1");
    EXPECT_EQ(run->property("iconId").toInt(), 205);
    EXPECT_FALSE(period->isEnabled());
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("WV8"), "0");
    EXPECT_TRUE(period->isEnabled());
}

// The shell picks the variant by the drive's record: the V5 dialog for a
// motion controller whatever its version, the classic one below V04.01.
TEST(MonitorToolWindows, GeneratorVariantsByFamilyAndVersion)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    struct Case {
        bool mc;
        const char* version;
        const char* dialog;
    };
    const Case cases[] = {{true, "V01.00", "364"}, {false, "V04.00", "104"}, {false, "V04.01", "285"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        tools.Drive().m_IsMcFamily = c.mc;
        tools.Drive().m_SoftwareVersion = c.version;
        QWidget* window = tools.Open(ID_SIGNAL_GENERATOR, 2);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName().toStdString(), c.dialog);
        tools.shell.Frame().OnCommand(ID_SIGNAL_GENERATOR);
        EXPECT_TRUE(tools.Closed(2));
    }
}

TEST(MonitorToolWindows, ClassicGeneratorAppliesTheChangesAndStops)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    tools.Drive().m_SoftwareVersion = "V03.50";
    QWidget* window = tools.Open(ID_SIGNAL_GENERATOR, 2);
    ASSERT_NE(window, nullptr);
    auto* frequency = FindControl<QLineEdit>(window, 1026);
    auto* target = FindControl<QComboBox>(window, 1161);
    auto* apply = FindControl<QPushButton>(window, 1178);
    auto* stop = FindControl<QPushButton>(window, 1177);
    ASSERT_TRUE(frequency && target && apply && stop);
    frequency->setText("50");
    target->setCurrentIndex(2);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("WV3"), "50");
    EXPECT_EQ(tools.SimValue("WV4"), target->itemData(2).toString().toStdString());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(apply->property("iconId").toInt(), 184);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("WV4"), "0");
    EXPECT_EQ(frequency->text().toStdString(), "0");
    EXPECT_FALSE(stop->isVisible());
}

TEST(MonitorToolWindows, V5GeneratorStopWritesTheOffTarget)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    tools.Drive().m_IsMcFamily = true;
    tools.SetSimValue("WV4", "2");
    QWidget* window = tools.Open(ID_SIGNAL_GENERATOR, 2);
    ASSERT_NE(window, nullptr);
    auto* target = FindControl<QComboBox>(window, 1161);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->currentData().toInt(), 2);
    QTest::mouseClick(FindControl<QPushButton>(window, 1045), Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("WV4"), "0");
    EXPECT_EQ(target->currentData().toInt(), 0);
}

TEST(MonitorToolWindows, AnalogOutputsApplyTheChangedNumber)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    QWidget* window = tools.Open(ID_ANALOG_OUTPUTS, 3);
    ASSERT_NE(window, nullptr);
    auto* number = FindControl<QLineEdit>(window, 1035);
    ASSERT_NE(number, nullptr);
    const std::string before = tools.SimValue("OP4");
    number->setText("7");
    QTest::mouseClick(FindControl<QPushButton>(window, 1030), Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("OP3"), "7");
    EXPECT_EQ(tools.SimValue("OP4"), before);

    // A number that is no whole number applies nothing.
    testsupport::BoxAnswerer boxes;
    number->setText("-");
    FindControl<QLineEdit>(window, 1037)->setText("8");
    QTest::mouseClick(FindControl<QPushButton>(window, 1030), Qt::LeftButton);
    EXPECT_EQ(tools.SimValue("OP4"), before);
    EXPECT_EQ(boxes.texts.size(), 1u);

    tools.SetSimValue("OP3", "9");
    QTest::mouseClick(FindControl<QPushButton>(window, 1029), Qt::LeftButton);
    EXPECT_EQ(number->text().toStdString(), "9");
}

TEST(MonitorToolWindows, OpStatusShowsDV10AndClosesWhenItsClassGoes)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    tools.SetSimValue("DV10", "129");
    QWidget* window = tools.Open(ID_OP_STATUS, 8);
    ASSERT_NE(window, nullptr);
    auto* bit0 = FindControl<CLEDCtrl>(window, 1263);
    auto* bit7 = FindControl<CLEDCtrl>(window, 1257);
    auto* bit1 = FindControl<CLEDCtrl>(window, 1260);
    ASSERT_TRUE(bit0 && bit7 && bit1);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return bit0->GetState() == 1 && bit7->GetState() == 1; }));
    EXPECT_EQ(bit1->GetState(), 0);

    NvTarvikInfo::Notify(APPN_CONNECTION, 0);  // the class still holds
    testsupport::ProcessEvents(50);
    EXPECT_TRUE(win::IsWindow(tools.Drive().GetToolWindow(8)));
    // The status bar's close: WM_CLOSE from the core.
    NvTarvikInfo::Notify(APPN_CLOSEOPSTATUS, 0);
    EXPECT_TRUE(tools.Closed(8));
    ASSERT_NE(tools.Open(ID_OP_STATUS, 8), nullptr);
    tools.Drive().m_ToolFlags[2] = 0;
    NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    EXPECT_TRUE(tools.Closed(8));
}

TEST(MonitorToolWindows, DigitalIoShowsInputsAndSwitchesAFreeOutput)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    tools.SetSimValue("IV10", "5");
    QWidget* window = tools.Open(ID_DIGITAL_IO, 7);
    ASSERT_NE(window, nullptr);
    auto* input1 = FindControl<CLEDCtrl>(window, 1325);
    auto* input2 = FindControl<CLEDCtrl>(window, 1326);
    auto* input3 = FindControl<CLEDCtrl>(window, 1327);
    ASSERT_TRUE(input1 && input2 && input3);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return input1->GetState() == 1 && input3->GetState() == 1; }));
    EXPECT_EQ(input2->GetState(), 0);
    EXPECT_TRUE(FindControl<QLabel>(window, 1311)->text().startsWith("I1 = "));
    // This drive's hardware value 5 is 0: no outputs 3 and 4.
    if (NvTarvikInfo::GetHardware(0)->GetValue(4) == 0) {
        for (int id : {1335, 1336, 1331, 1332, 1317, 1318})
            EXPECT_FALSE(FindControl(window, id)->isVisible()) << id;
    }
    EXPECT_TRUE(FindControl(window, 1333)->isVisible());

    // Pausing while GV11 runs: no read until it is done.
    NvTarvikInfo::Notify(APPN_GV11STARTED, 0);
    testsupport::ProcessEvents(50);
    tools.SetSimValue("IV10", "0");
    testsupport::ProcessEvents(1500);
    EXPECT_EQ(input1->GetState(), 1);
    NvTarvikInfo::Notify(APPN_GV11DONE, 0);
    EXPECT_TRUE(ShellFixture::WaitUntil([&] { return input1->GetState() == 0; }));

    for (int button = 1333; button <= 1336; ++button) {
        auto* output = FindControl<QPushButton>(window, button);
        if (!output || !output->isEnabled() || !output->isVisible())
            continue;
        const std::string before = tools.SimValue("OV10");
        QTest::mouseClick(output, Qt::LeftButton);
        EXPECT_NE(tools.SimValue("OV10"), before) << button;
        break;
    }
}

TEST(MonitorToolWindows, ShippedLanguagesHoldEveryText)
{
    testsupport::TextList list;
    for (const ToolTableTexts& table : MonitorToolTableTexts())
        for (int index : table.indexes)
            list.texts.push_back({TextRef{table.table, index}, 0});
    for (const ToolDialogTips& dialog : MonitorToolDialogTips()) {
        std::vector<int> controls = dialog.controls;
        controls.push_back(0);
        list.dialogs.push_back({dialog.dialog, controls});
    }
    for (int dialog : {kDialogHardSoft, kDialogOpStatus, kDialogDigitalIo})
        list.dialogs.push_back({dialog, {0}});
    testsupport::ExpectTextsInEveryLanguage(list);
}

TEST(MonitorToolWindows, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    ToolShell tools;
    ASSERT_TRUE(tools.started);
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        testsupport::ExpectWholeTextsInEachLanguage(
            {[&]() -> QWidget* { return tools.Open(c.command, c.slot); },
             {},
             [&](QWidget*) {
                 tools.shell.Frame().OnCommand(c.command);
                 EXPECT_TRUE(tools.Closed(c.slot));
             }},
            std::string("MonitorTool") + c.name);
    }
    testsupport::ExpectWholeTextsInEachLanguage(
        {[&]() -> QWidget* {
             tools.shell.Frame().OnCommand(ID_HARD_SOFT);
             QWidget* dialog = nullptr;
             ShellFixture::WaitUntil([&] {
                 for (QWidget* widget : QApplication::topLevelWidgets())
                     if (widget->objectName() == "212" && widget->isVisible())
                         dialog = widget;
                 return dialog != nullptr;
             });
             return dialog;
         },
         {},
         [&](QWidget* dialog) {
             QTest::keyClick(dialog, Qt::Key_Escape);
             EXPECT_TRUE(ShellFixture::WaitUntil([&] { return tools.shell.Frame().isEnabled(); }));
         }},
        "MonitorToolHardSoft");
}

}  // namespace
