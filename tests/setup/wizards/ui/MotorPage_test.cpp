// The motor page of the axis configuration on the PUX of the demo data,
// which reports no hardware text: its motor button lists the controller's
// motor catalogue, OK stores the motor in MP1, and the initialise button and
// the per-set dialog's OK run GC10 through the command bar.
#include "setup/wizards/ui/SetupViews.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/ui/MotorSelectDialogs.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

class MotorPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string profile = shell.Folder().Read("SIMULATOR/pux.ini");
        const size_t rv7 = profile.find("RV7=");
        ASSERT_NE(rv7, std::string::npos);
        profile.erase(rv7, profile.find('\n', rv7) + 1 - rv7);
        shell.Folder().Write("SIMULATOR/pux.ini", profile);
        shell.UseTwoAxisPux();
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
        shell.Simulators().Get("pux")->SetLog([this](const std::string& line) {
            const std::lock_guard<std::mutex> hold(lock);
            heard.push_back(line);
        });
    }
    void TearDown() override
    {
        shell.Simulators().Get("pux")->SetLog({});
        SetMotorDialogService(nullptr);
    }

    int Drive() const { return NvTarvikInfo::GetCurrentDrive(); }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("pux")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    bool Heard(const std::string& part)
    {
        const std::lock_guard<std::mutex> hold(lock);
        return std::any_of(heard.begin(), heard.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    void Forget()
    {
        const std::lock_guard<std::mutex> hold(lock);
        heard.clear();
    }
    QWidget* OpenMotorPage()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        testsupport::ProcessEvents(50);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvAxisCfgView*>(widget)) {
                view->Sheet().setCurrentIndex(0);
                testsupport::ProcessEvents();
                return &view->Page(0);
            }
        return nullptr;
    }
    template <typename Dialog>
    static Dialog* OpenDialog()
    {
        Dialog* found = nullptr;
        testsupport::ProcessEventsUntil(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible())
                        found = dialog;
                return found != nullptr;
            },
            10000);
        return found;
    }
    static std::vector<std::string> Entries(QListWidget* list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i)
            entries.push_back(list->item(i)->text().toStdString());
        return entries;
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
    std::mutex lock;
    std::vector<std::string> heard;
};

TEST_F(MotorPage, TheCatalogueIsListedTheChoiceStoredAndGC10RunThroughTheCommandBar)
{
    QWidget* page = OpenMotorPage();
    ASSERT_NE(page, nullptr);
    page->findChild<QPushButton*>("1285")->click();
    auto* dialog = OpenDialog<CMotorSelectDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "173");
    EXPECT_FALSE(page->isEnabled());
    // The synchronous motors of the catalogue, byte-wise: no special entry
    // on a motion controller of V06.02.
    EXPECT_EQ(Entries(dialog->List()),
              (std::vector<std::string>{"LHT0712.E1.A1RN0.4-B", "MQA14.40A.I0.100", "MQA22.30A.I0.100",
                                        "MQA22.30B.E1.111", "MQA35.30C.E2.110", "MQB25.30F.E1.100.A",
                                        "MQB37.20G.E2.110.B", "MQB37.30G.I0.100.A"}));
    // The drive's motor is selected.
    EXPECT_EQ(dialog->List()->currentRow(), 2);
    QListWidget* list = dialog->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    EXPECT_EQ(dialog->MotorEdit()->text().toStdString(), "MQB25.30F.E1.100.A");
    QPointer<CMotorSelectDialog> alive(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(DriveValue("MP1"), "MQB25.30F.E1.100.A");
    EXPECT_FALSE(Heard("GC10"));

    // The initialise button: a motion controller initialises its motor itself.
    page->findChild<QPushButton*>("1286")->click();
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return Heard("GC10"); }, 20000));
    EXPECT_FALSE(Heard("GV10"));
}

TEST_F(MotorPage, ThePerSetDialogInModeOneWritesEverySetThenRunsGC10)
{
    g_Drives.GetAt(Drive())->m_SoftwareVersion = "V06.50";
    QWidget opener;
    opener.show();
    MotorDialogRequest request;
    request.kind = MotorDialogKind::PerSet;
    request.drive = Drive();
    request.mode = 1;
    GetMotorDialogService()->Open(&opener, request);
    auto* dialog = OpenDialog<CMotorSelectDialog1>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->SetGridBound());
    EXPECT_EQ(Entries(dialog->List()).front(), "LHT0712.E1.A1RN0.4-B");
    QListWidget* list = dialog->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(dialog->findChild<QPushButton*>("1690"), Qt::LeftButton);
    Forget();
    QPointer<CMotorSelectDialog1> alive(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return alive.isNull() && Heard("GC10"); }, 20000));
    EXPECT_EQ(DriveValue("MP1"), "MQA14.40A.I0.100");
    EXPECT_TRUE(opener.isEnabled());
}

}  // namespace
