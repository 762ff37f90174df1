// The motor selection dialogs against the simulated KEL axis drive: the
// list, the choice by mouse and by typing, what OK stores in the drive, the
// opener disabled while a dialog is open, and the texts in every language.
#include "setup/wizards/ui/MotorSelectDialogs.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridCtrl.h"
#include "setup/grid/NvGridParSetASet.h"
#include "setup/model/DriveArray.h"
#include "setup/wizards/MotorSelectCore.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

class MotorDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSetupWindows();
        ASSERT_NE(GetMotorDialogService(), nullptr);
    }
    void TearDown() override { SetMotorDialogService(nullptr); }

    bool Connect() { return shell.Start() && shell.WaitConnected(); }
    int Drive() const { return NvTarvikInfo::GetCurrentDrive(); }
    std::string SimulatedMp1()
    {
        std::string value;
        shell.Simulators().Get("kel-axis")->With([&](drivesim::DriveModel& model) { model.Read("MP1", value); });
        return value;
    }
    template <typename Dialog>
    Dialog* Open(QWidget* opener, const MotorDialogRequest& request)
    {
        GetMotorDialogService()->Open(opener, request);
        testsupport::ProcessEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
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
};

TEST_F(MotorDialogs, WithoutAHardwareTextTheDrivesMotorFileIsListedAndAClickedMotorIsStored)
{
    // A KEL axis that reports no RV7 keeps its motors in a file of its own.
    std::string profile = shell.Folder().Read("SIMULATOR/kel-axis.ini");
    const size_t rv7 = profile.find("RV7=");
    ASSERT_NE(rv7, std::string::npos);
    profile.erase(rv7, profile.find('\n', rv7) + 1 - rv7);
    shell.Folder().Write("SIMULATOR/kel-axis.ini", profile);
    ASSERT_TRUE(Connect());
    ASSERT_EQ(NvTarvikInfo::HasMotorsOfKind(Drive()), 0);

    auto opener = std::make_unique<QWidget>();
    opener->show();
    setup::CoreMotorPageDrive facts(Drive());
    const auto request = setup::MotorPageRequest(facts, Drive());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->rv7Text, "");
    auto* dialog = Open<CMotorSelectDialog>(opener.get(), *request);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Motor selection");
    EXPECT_EQ(Entries(dialog->List()),
              (std::vector<std::string>{"(no motor)", "MQA22.30A.I0.100", "(unknown motor)"}));
    // The current reference is selected, its data shown.
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    EXPECT_EQ(dialog->DataLabel(1243)->text().toStdString(), "? Nm");
    EXPECT_TRUE(dialog->DataLabel(1245)->isHidden());

    // A click puts the entry into the edit and stays highlighted.
    QListWidget* list = dialog->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(dialog->MotorEdit()->text().toStdString(), "(no motor)");
    EXPECT_EQ(list->currentRow(), 0);

    QPointer<CMotorSelectDialog> alive(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(opener->isEnabled());
    // The label stands for "0".
    EXPECT_EQ(SimulatedMp1(), "0");
}

TEST_F(MotorDialogs, ConnectedTheHardwareTextIsTheMotorAndTypedOrSpecialChoicesReachTheDrive)
{
    ASSERT_TRUE(Connect());
    QWidget opener;
    opener.show();
    setup::CoreMotorPageDrive facts(Drive());
    const auto request = setup::MotorPageRequest(facts, Drive());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->rv7Text, "KEL-S0 power stage 15 A, resolver feedback");
    EXPECT_EQ(request->mp1Text, "MQA22.30A.I0.100");

    auto* dialog = Open<CMotorSelectDialog>(&opener, *request);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Entries(dialog->List()),
              (std::vector<std::string>{"(no motor)", "KEL-S0 power stage 15 A, resolver feedback", "(unknown motor)"}));
    EXPECT_EQ(dialog->findChild<QLabel*>("1524")->text().toStdString(), request->rv7Text);

    // The unknown-motor entry stores its reference, not its label.
    QListWidget* list = dialog->List();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(dialog->MotorEdit()->text().toStdString(), "(unknown motor)");
    QPointer<CMotorSelectDialog> alive(dialog);
    QTest::keyClick(dialog->findChild<QPushButton*>("1"), Qt::Key_Space);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
    EXPECT_EQ(SimulatedMp1(), "UNKNOWN");

    // Typed text: the list follows its prefix, OK stores it as typed.
    dialog = Open<CMotorSelectDialog>(&opener, *request);
    ASSERT_NE(dialog, nullptr);
    dialog->MotorEdit()->clear();
    QTest::keyClicks(dialog->MotorEdit(), "kel-s0");
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    EXPECT_EQ(dialog->MotorEdit()->text().toStdString(), "kel-s0");
    alive = dialog;
    QTest::keyClick(dialog->MotorEdit(), Qt::Key_Return);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
    EXPECT_EQ(SimulatedMp1(), "kel-s0");
    EXPECT_TRUE(opener.isEnabled());
}

TEST_F(MotorDialogs, CancelAndAnOpenerThatWentFirstLeaveNothingBehind)
{
    ASSERT_TRUE(shell.Start());
    auto opener = std::make_unique<QWidget>();
    opener->show();
    MotorDialogRequest request;
    auto* dialog = Open<CMotorSelectDialog>(opener.get(), request);
    ASSERT_NE(dialog, nullptr);
    QPointer<CMotorSelectDialog> alive(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 10000);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(opener->isEnabled());

    // The opener closes while the dialog is open: the dialog goes with it.
    dialog = Open<CMotorSelectDialog>(opener.get(), request);
    ASSERT_NE(dialog, nullptr);
    alive = dialog;
    opener.reset();
    testsupport::ProcessEvents();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(MotorDialogs, ThePerSetDialogCopiesTheMotorToEverySetAndShowsItsGridByVersion)
{
    ASSERT_TRUE(Connect());
    g_Drives.GetAt(Drive())->m_SoftwareVersion = "V06.50";
    QWidget opener;
    opener.show();
    MotorDialogRequest request;
    request.kind = MotorDialogKind::PerSet;
    request.drive = Drive();
    request.mode = 0;
    auto* dialog = Open<CMotorSelectDialog1>(&opener, request);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->SetGridBound());
    EXPECT_TRUE(dialog->SetGrid()->isVisible());
    EXPECT_FALSE(dialog->RowButtons()->isVisible());
    dialog->MotorEdit()->clear();
    QTest::keyClicks(dialog->MotorEdit(), "MQB25.30F.E1.100.A");
    QTest::mouseClick(dialog->findChild<QPushButton*>("1690"), Qt::LeftButton);
    for (int row = 0; row < NvGridParSetASet::kSets; ++row)
        EXPECT_EQ(dialog->SetGrid()->GetCellText(row, 1), "MQB25.30F.E1.100.A") << row;
    QPointer<CMotorSelectDialog1> alive(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(SimulatedMp1(), "MQB25.30F.E1.100.A");

    // Versions outside 610-699 and above 800 show no set grid.
    g_Drives.GetAt(Drive())->m_SoftwareVersion = "V07.00";
    dialog = Open<CMotorSelectDialog1>(&opener, request);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->SetGridBound());
    EXPECT_FALSE(dialog->SetGrid()->isVisible());
    alive = dialog;
    QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 10000);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(SimulatedMp1(), "MQB25.30F.E1.100.A");
}

TEST_F(MotorDialogs, InModeOneTheChosenMotorIsInitialisedInTheDrive)
{
    ASSERT_TRUE(Connect());
    std::mutex lock;
    std::vector<std::string> heard;
    shell.Simulators().Get("kel-axis")->SetLog([&](const std::string& line) {
        const std::lock_guard<std::mutex> hold(lock);
        heard.push_back(line);
    });
    const auto heardWith = [&](const std::string& part) {
        const std::lock_guard<std::mutex> hold(lock);
        return std::any_of(heard.begin(), heard.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    QWidget opener;
    opener.show();

    {
        SCOPED_TRACE("dialog 173 on V06.02: the motor goes to the drive as GV10, then the save question");
        setup::CoreMotorPageDrive facts(Drive());
        auto request = setup::MotorPageRequest(facts, Drive());
        ASSERT_TRUE(request);
        request->mode = 1;
        request->mp1Text.clear();
        boxes.Queue(QMessageBox::No);
        auto* dialog = Open<CMotorSelectDialog>(&opener, *request);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), NvTarvikInfo::GetText(1, setup::kMotorTextGroup));
        // Mode 1 offers neither "no motor" nor "unknown motor".
        EXPECT_EQ(Entries(dialog->List()), (std::vector<std::string>{request->rv7Text}));
        dialog->List()->setCurrentRow(0);
        QPointer<CMotorSelectDialog> alive(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 20000);
        EXPECT_TRUE(alive.isNull());
        EXPECT_TRUE(heardWith("GV10")) << heard.size();
        EXPECT_FALSE(heardWith("GC10"));
        ASSERT_FALSE(boxes.texts.empty());
    }
    {
        SCOPED_TRACE("dialog 391: MP1 of every set, then GC10 through the command bar");
        {
            const std::lock_guard<std::mutex> hold(lock);
            heard.clear();
        }
        g_Drives.GetAt(Drive())->m_SoftwareVersion = "V06.50";
        MotorDialogRequest request;
        request.kind = MotorDialogKind::PerSet;
        request.drive = Drive();
        request.mode = 1;
        auto* dialog = Open<CMotorSelectDialog1>(&opener, request);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SetGridBound());
        dialog->MotorEdit()->clear();
        QTest::keyClicks(dialog->MotorEdit(), "MQB37.20G.E2.110.B");
        QTest::mouseClick(dialog->findChild<QPushButton*>("1690"), Qt::LeftButton);
        QPointer<CMotorSelectDialog1> alive(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        testsupport::ProcessEventsUntil([&] { return alive.isNull() && heardWith("GC10"); }, 20000);
        EXPECT_TRUE(alive.isNull());
        EXPECT_TRUE(heardWith("GC10")) << heard.size();
        EXPECT_EQ(SimulatedMp1(), "MQB37.20G.E2.110.B");
        EXPECT_TRUE(opener.isEnabled());
    }
    shell.Simulators().Get("kel-axis")->SetLog({});
}

TEST_F(MotorDialogs, EveryTextIsInEveryLanguageAndWhole)
{
    testsupport::TextList list;
    list.strings = {{50800, 0}, {50801, 0}};
    for (int index = 0; index <= 14; ++index)
        list.texts.push_back({{setup::kMotorTextGroup, index}, 0});
    list.dialogs = {{173, {0, 1, 2}}, {391, {0, 1, 2, 1690}}};
    testsupport::ExpectTextsInEveryLanguage(list);

    ASSERT_TRUE(shell.Start());
    QWidget opener;
    opener.show();
    for (MotorDialogKind kind : {MotorDialogKind::Single, MotorDialogKind::PerSet}) {
        g_Drives.GetAt(Drive())->m_SoftwareVersion = kind == MotorDialogKind::PerSet ? "V06.50" : "V06.21";
        MotorDialogRequest request;
        request.kind = kind;
        request.drive = Drive();
        testsupport::WindowInLanguage window;
        window.open = [&]() -> QWidget* {
            GetMotorDialogService()->Open(&opener, request);
            testsupport::ProcessEvents();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (dynamic_cast<MotorSelectDialogBase*>(widget) && widget->isVisible())
                    return widget;
            return nullptr;
        };
        window.close = [](QWidget* dialog) {
            QPointer<QWidget> alive(dialog);
            dialog->close();
            testsupport::ProcessEventsUntil([&] { return alive.isNull(); }, 10000);
        };
        testsupport::ExpectWholeTextsInEachLanguage(
            window, kind == MotorDialogKind::PerSet ? "motor-select-391" : "motor-select-173");
    }
}

}  // namespace
