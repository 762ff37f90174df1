// The real dialogs behind the main frame's commands and the core's prompts,
// in the whole program connected to the simulated KEL axis drive: one
// preferences sheet at a time, the access dialog from its command and again
// after a restart (GV11), the frame never left disabled.
#include "setup/app/CPasswordDlg.h"
#include "setup/app/CPrefSheet.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/app/QtShellDialogs.h"

#include "tests/setup/app/ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using apptest::ShellFixture;

TEST(QtShellDialogs, FrameCommandsOpenTheRealDialogs)
{
    ShellFixture shell;
    QtShellDialogs dialogs;
    SetShellDialogs(&dialogs);
    ASSERT_TRUE(shell.Start());
    ASSERT_TRUE(shell.WaitConnected());
    NvTarvikMainFrm& frame = shell.Frame();

    // Preferences: the command again brings the open sheet forward.
    frame.Action(ID_PREFERENCES)->trigger();
    QPointer<CPrefSheet> sheet = dialogs.OpenSheet();
    ASSERT_TRUE(sheet);
    frame.Action(ID_PREFERENCES)->trigger();
    EXPECT_EQ(dialogs.OpenSheet(), sheet.data());
    const int zoom = NvTarvikInfo::GetZoomSettings();
    sheet->Tabs()->setCurrentIndex(CPrefSheet::kOscilo);
    testsupport::FindControl<QCheckBox>(testsupport::FindControl(sheet, 366), 1554)->click();
    sheet->Tabs()->setCurrentIndex(CPrefSheet::kComm);
    testsupport::FindControl<QPushButton>(sheet, 117)->click();
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(NvTarvikInfo::GetZoomSettings(), zoom ? 0 : 1);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnected) << "the serial settings did not change";

    // Access level: the frame waits while the dialog is open. A refused code
    // brings the core's box (owned by the disabled frame); once it is
    // answered the keys go to the dialog again.
    frame.Action(ID_ACCESS_LEVEL)->trigger();
    QPointer<CPasswordDlg> access = dialogs.OpenAccessDialog();
    ASSERT_TRUE(access);
    EXPECT_FALSE(frame.isEnabled());
    EXPECT_TRUE(access->isEnabled());
    auto* edit = testsupport::FindControl<QLineEdit>(access, 1036);
    edit->setText(QStringLiteral("1234"));
    std::string boxText;
    auto* answer = new QTimer(&frame);
    // Every box is answered (a second one would otherwise wait for ever);
    // the first one's text is kept.
    QObject::connect(answer, &QTimer::timeout, [&boxText] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (boxText.empty())
                boxText = box->text().toStdString();
            box->accept();
        }
    });
    answer->start(10);
    testsupport::FindControl<QPushButton>(access, 1)->click();
    EXPECT_NE(boxText.find("<ERROR"), std::string::npos) << boxText;
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return QApplication::focusWidget() == edit; }, 5000));
    // The keys reach the dialog: the refused code is replaced by the new one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5817"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 1) << "5817 is the code of level 1 on a KEL";
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return access.isNull(); }, 5000));
    answer->stop();
    EXPECT_TRUE(frame.isEnabled());

    // GV11 restarts the drive at level 0; at its end the core asks the
    // dialog to send the code again, and the level is the one before.
    ASSERT_TRUE(NvTarvikInfo::RunCommand("GV11"));
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return dialogs.OpenAccessDialog() != nullptr; }, 20000));
    access = dialogs.OpenAccessDialog();
    EXPECT_EQ(access->windowTitle().toStdString(), NvTarvikInfo::GetText(1, 8));
    ASSERT_TRUE(ShellFixture::WaitUntil([&] { return access.isNull(); }, 5000));
    EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 1);
    std::string granted;
    NvTarvikInfo::ReadVar(0, "GV8", granted, false);
    EXPECT_EQ(granted, "2");
    EXPECT_TRUE(frame.isEnabled());
}

}  // namespace
