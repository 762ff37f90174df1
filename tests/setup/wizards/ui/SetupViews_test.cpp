// The axis configuration and axis adjustment views on the two-axis PUX:
// opened by their commands, their pages written through their controls and
// found in the simulated drive, the refresh buttons' reads in order, the
// slot rules, and the texts in every language.
#include "setup/wizards/ui/SetupViews.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

class SetupViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.UseTwoAxisPux();
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
    }
    void TearDown() override { SetMotorDialogService(nullptr); }

    int Drive() const { return NvTarvikInfo::GetCurrentDrive(); }
    template <typename View>
    View* Open(int command, int slot)
    {
        shell.Frame().OnCommand(command);
        testsupport::ProcessEvents(50);
        const NvDriveInfo* drive = g_Drives.GetAt(Drive());
        if (!drive || !win::IsWindow(drive->GetDocWindow(slot)))
            return nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<View*>(widget))
                return view;
        return nullptr;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("pux")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    void SetDriveValue(const std::string& name, const std::string& value)
    {
        shell.Simulators().Get("pux")->With([&](drivesim::DriveModel& model) { model.SetValue(name, value); });
    }
    static void ShowPage(SetupView* view, int index)
    {
        view->Sheet().setCurrentIndex(index);
        testsupport::ProcessEvents();
    }
    template <typename T>
    static T* Control(QWidget* page, int id)
    {
        return page->findChild<T*>(QString::number(id));
    }
    static void Choose(QComboBox* combo, int index)
    {
        combo->setFocus();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        testsupport::ProcessEvents();
    }
    bool Closed(int slot)
    {
        return testsupport::ProcessEventsUntil(
            [&] { return !win::IsWindow(g_Drives.GetAt(Drive())->GetDocWindow(slot)); }, 10000);
    }

    // The names of order the simulated drive heard while the page's
    // refresh button ran, in the order heard.
    std::vector<std::string> ReadsOfRefresh(SetupPage& page, int button, const std::vector<std::string>& names)
    {
        std::mutex lock;
        std::vector<std::string> heard;
        shell.Simulators().Get("pux")->SetLog([&](const std::string& line) {
            const std::lock_guard<std::mutex> hold(lock);
            heard.push_back(line);
        });
        QTest::mouseClick(Control<QPushButton>(&page, button), Qt::LeftButton);
        testsupport::ProcessEvents(50);
        shell.Simulators().Get("pux")->SetLog({});
        std::vector<std::string> read;
        for (const std::string& line : heard)
            for (const std::string& name : names)
                if (line.find(name + " ") != std::string::npos || line.find(name + "\r") != std::string::npos ||
                    line.find(name + "\"") != std::string::npos)
                    read.push_back(name);
        return read;
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
};

TEST_F(SetupViews, TheConfigurationPagesWriteThroughTheirControls)
{
    auto* view = Open<NvAxisCfgView>(ID_CONFIGURATION, 7);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->PageCount(), 6);
    const char* tabs[] = {"Motor", "General", "Feedback", "Limits", "Homing", "Position loop adjustment"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view->Sheet().tabText(i).toStdString(), tabs[i]);
    // Pages not yet shown are not bound.
    EXPECT_FALSE(view->Page(1).IsBound());

    {
        SCOPED_TRACE("general: the third PP76 item sets bits 1, 6 and 7, clears bit 0 and enables LP143");
        ShowPage(view, 1);
        QWidget* page = &view->Page(1);
        EXPECT_TRUE(view->Page(1).IsBound());
        auto* pp76 = Control<QComboBox>(page, 1280);
        ASSERT_EQ(pp76->count(), 3);
        Choose(pp76, 2);
        const int value = std::stoi(DriveValue("PP76"));
        EXPECT_EQ(value & 0xC3, 0xC2) << value;
        EXPECT_TRUE(Control<QComboBox>(page, 1281)->isEnabled());
        EXPECT_TRUE(Control<QWidget>(page, 1101)->isEnabled());
        Choose(pp76, 0);
        EXPECT_EQ(std::stoi(DriveValue("PP76")) & 0xC3, 0x41);
        EXPECT_FALSE(Control<QComboBox>(page, 1281)->isEnabled());
        // LP143 by its value combo.
        Choose(Control<QComboBox>(page, 1281), 1);
        EXPECT_EQ(DriveValue("LP143"), "1");
    }
    {
        SCOPED_TRACE("feedback: AP1 decides the groups and the picture");
        ShowPage(view, 2);
        QWidget* page = &view->Page(2);
        EXPECT_EQ(DriveValue("AP1"), "3");
        EXPECT_TRUE(Control<QWidget>(page, 1304)->isEnabled());
        EXPECT_FALSE(Control<QWidget>(page, 1105)->isEnabled());
        EXPECT_EQ(Control<QLabel>(page, 1315)->property("bitmap").toInt(), 152);
        auto* pp55 = Control<QCheckBox>(page, 1284);
        ASSERT_TRUE(pp55->isEnabled());
        SetDriveValue("PP55", "16");
        NvTarvikInfo::ReadParameterStream(Drive());
        testsupport::ProcessEvents(50);
        pp55->click();
        testsupport::ProcessEvents(50);
        // Bits 0, 2 and 3 set; bit 4, which the box does not name, kept.
        EXPECT_EQ(DriveValue("PP55"), "29");
    }
    {
        SCOPED_TRACE("homing: bit 3 of PP147 chooses the grid of the home position");
        ShowPage(view, 4);
        QWidget* page = &view->Page(4);
        Control<QRadioButton>(page, 1337)->click();
        testsupport::ProcessEvents(50);
        EXPECT_EQ(std::stoi(DriveValue("PP147")) & 8, 8);
        EXPECT_EQ(view->Page(4).Grid(1330)->Name(), "PP54");
        EXPECT_EQ(Control<QLabel>(page, 1326)->text().toStdString(), "Home position (PP54)");
        Control<QRadioButton>(page, 1336)->click();
        testsupport::ProcessEvents(50);
        EXPECT_EQ(std::stoi(DriveValue("PP147")) & 8, 0);
        EXPECT_EQ(view->Page(4).Grid(1330)->Name(), "PP52");
    }

    // A change of the connection closes the view and clears its slot.
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_CONNECTION, 0);
    EXPECT_TRUE(Closed(7));
}

TEST_F(SetupViews, TheAdjustmentViewsRefreshButtonsReadTheirVariablesInOrder)
{
    auto* view = Open<NvAxisAdjustmentView>(ID_AXIS_ADJUSTMENT, 8);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Sheet().tabText(0).toStdString(), "Speed loop PID");
    EXPECT_EQ(view->Sheet().tabText(1).toStdString(), "Current loop PI");

    const struct {
        int page;
        int button;
        std::vector<std::string> order;
    } loops[] = {
        {0, 1235, {"IV1", "SV1", "SV2", "SV6", "SV7", "SV15"}},
        {1, 1348, {"TV2", "TV1", "CV3", "CV2", "CV15", "CV11", "CV10", "CV1"}},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.button);
        ShowPage(view, loop.page);
        EXPECT_EQ(ReadsOfRefresh(view->Page(loop.page), loop.button, loop.order), loop.order);
    }
    ShowPage(view, 0);

    // CP30 lists text 6 first: its first item writes "0".
    ShowPage(view, 1);
    auto* cp30 = Control<QComboBox>(&view->Page(1), 1280);
    ASSERT_EQ(cp30->count(), 2);
    EXPECT_EQ(cp30->itemText(0).toStdString(), "Filter off");
    Choose(cp30, 0);
    EXPECT_EQ(DriveValue("CP30"), "0");

    QPointer<NvAxisAdjustmentView> alive(view);
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_CONNECTION, 0);
    EXPECT_TRUE(Closed(8));
}

TEST_F(SetupViews, OfflineTheRefreshButtonsShowNoValue)
{
    NvTarvikInfo::Disconnect();
    ASSERT_TRUE(shell.WaitDisconnected());
    testsupport::ProcessEvents(50);
    auto* view = Open<NvAxisAdjustmentView>(ID_AXIS_ADJUSTMENT, 8);
    ASSERT_NE(view, nullptr);
    const struct {
        int page;
        int button;
        std::vector<const char*> variables;
    } loops[] = {
        {0, 1235, setup::SpeedLoopVariableOrder()},
        {1, 1348, setup::CurrentLoopVariableOrder()},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.button);
        ShowPage(view, loop.page);
        SetupPage& page = view->Page(loop.page);
        QTest::mouseClick(Control<QPushButton>(&page, loop.button), Qt::LeftButton);
        testsupport::ProcessEvents(50);
        for (const char* name : loop.variables) {
            NvGridPar* grid = nullptr;
            for (const setup::GridBinding& binding : page.Table().grids)
                if (std::string(binding.item) == name)
                    grid = page.Grid(binding.control);
            ASSERT_NE(grid, nullptr) << name;
            EXPECT_EQ(grid->GetCellText(0, grid->ValueColumn()), "-") << name;
        }
    }
}

TEST_F(SetupViews, EveryPageFitsItsViewWithoutScrolling)
{
    const struct {
        int command;
        int slot;
    } views[] = {{ID_CONFIGURATION, 7}, {ID_AXIS_ADJUSTMENT, 8}};
    for (const auto& look : views) {
        SCOPED_TRACE(look.command);
        auto* view = look.command == ID_CONFIGURATION ? static_cast<SetupView*>(Open<NvAxisCfgView>(look.command, look.slot))
                                                      : Open<NvAxisAdjustmentView>(look.command, look.slot);
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < view->PageCount(); ++i) {
            SCOPED_TRACE(i);
            ShowPage(view, i);
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(view->verticalScrollBar()->isVisible());
            // Every control of the page lies inside the page.
            QWidget* page = &view->Page(i);
            for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->isVisible()) {
                    EXPECT_TRUE(page->rect().contains(control->geometry())) << control->objectName().toStdString();
                }
            }
        }
        win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_CONNECTION, 0);
        EXPECT_TRUE(Closed(look.slot));
    }
}

TEST_F(SetupViews, EveryTextIsInEveryLanguageAndWhole)
{
    testsupport::TextList list;
    const std::pair<int, std::vector<int>> groups[] = {
        {31, {0}},
        {32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {33, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 18, 19}},
        {34, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {35, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {36, {0, 1, 2, 3, 4, 5}},
        {38, {1, 2, 3, 4, 5}},
        {39, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& [group, texts] : groups)
        for (int index : texts)
            list.texts.push_back({{group, index}, 0});
    list.dialogs = {{381, {0}}, {380, {0}}, {379, {0}}, {378, {0}}, {377, {0, 1101, 1336, 1337}},
                    {376, {0}}, {372, {0, 1235}}, {373, {0, 1348}}};
    testsupport::ExpectTextsInEveryLanguage(list);

    const struct {
        int command;
        int slot;
        int page;
        const char* name;
    } looks[] = {
        {ID_CONFIGURATION, 7, 1, "axis-config-general"},
        {ID_CONFIGURATION, 7, 2, "axis-config-feedback"},
        {ID_CONFIGURATION, 7, 4, "axis-config-homing"},
        {ID_AXIS_ADJUSTMENT, 8, 1, "axis-adjustment-current"},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        testsupport::WindowInLanguage window;
        window.open = [&]() -> QWidget* {
            shell.Frame().OnCommand(look.command);
            testsupport::ProcessEvents(50);
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* view = dynamic_cast<SetupView*>(widget))
                    return view->window();
            return nullptr;
        };
        window.prepare = [&](QWidget*) {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* view = dynamic_cast<SetupView*>(widget))
                    ShowPage(view, look.page);
        };
        window.close = [&](QWidget*) {
            shell.Frame().OnCommand(look.command);
            Closed(look.slot);
        };
        testsupport::ExpectWholeTextsInEachLanguage(window, look.name);
    }
}

}  // namespace
