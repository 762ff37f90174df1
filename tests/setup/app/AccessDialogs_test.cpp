// The access-level dialogs against the simulator: the code written to GV7
// and the level taken from GV8 or from the code, failures that leave the
// dialog open, the line owned by others, the offline words, the
// set-password right, apply-at-once after a restart, the close 500 ms after
// a grant with the frame usable again; the boot word prompt and the plain
// prompt.
#include "setup/ui/AccessRules.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/CPassDlg.h"
#include "setup/ui/CPasswordDialog.h"
#include "setup/app/CPasswordDlg.h"
#include "setup/app/QtShellDialogs.h"

#include "setup/core/FamilyCapabilities.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemsFile.h"
#include "sim/drive/DriveModel.h"
#include "tests/setup/app/ShellDialogTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using dialogtest::Click;
using dialogtest::Control;

class AccessDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    // Drive 0 on the simulated drive, its descriptors loaded, connected.
    void Connect(const char* profile, int family, const char* folder)
    {
        ASSERT_TRUE(sim.Attach(profile, coretest::Route::InProcess));
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = family;
        ApplyFamilyCapabilities(drive, GetFamilyCapabilities(family, 602));
        RegisterDefaultItemsFileReader();
        drive.m_VersionFolder = folder;
        ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
        ASSERT_EQ(sim.Open(), 0);
        g_ConnStatus = kConnected;
    }

    CPasswordDlg* Open(bool applyAtOnce = false, const std::string& code = {})
    {
        frame.setEnabled(false);  // as the opener does
        auto* dialog = new CPasswordDlg(&frame, applyAtOnce, code);
        dialog->show();
        testsupport::ProcessEvents();
        dialog_ = dialog;
        return dialog;
    }
    void Type(const char* text)
    {
        auto* edit = Control<QLineEdit>(dialog_, 1036);
        edit->setText(QString::fromLatin1(text));
    }
    int DriveLevel()
    {
        int level = -1;
        sim.Simulator().With([&](drivesim::DriveModel& model) { level = model.AccessLevel(); });
        return level;
    }
    std::string DriveCode()
    {
        std::string code;
        NvTarvikInfo::ReadVar(0, "GV7", code, false);
        return code;
    }
    void TearDown() override
    {
        delete dialog_.data();
        g_ConnStatus = kDisconnected;
    }

    QApplication& app = testsupport::TestApplication();
    coretest::SimulatedDrive sim;
    QWidget frame;
    QPointer<CPasswordDlg> dialog_;
};

TEST(AccessRules, CodesWordsAndRights)
{
    EXPECT_EQ(accessrules::CodeToSend(true, "abc"), "abc");
    EXPECT_EQ(accessrules::CodeToSend(false, "abc"), "5817");
    EXPECT_EQ(accessrules::CodeToSend(false, "7048"), "7048");
    EXPECT_EQ(accessrules::CodeToSend(false, " 7048"), "5817");

    CAccessWords words;  // the defaults
    EXPECT_EQ(accessrules::OfflineLevel("q+z", words), 2);
    EXPECT_EQ(accessrules::OfflineLevel("Plank", words), 1);
    EXPECT_EQ(accessrules::OfflineLevel("", words), 0);
    EXPECT_EQ(accessrules::OfflineLevel("PLANKS", words), 0);
    words.OfflineWordLevel1 = "secret";
    EXPECT_EQ(accessrules::OfflineLevel("SECRET", words), 1);

    struct Boot {
        const char* typed;
        const char* level;
    };
    for (const Boot& b : {Boot{"7048", "VELTO"}, Boot{"759", "KORED"}, Boot{"759 ", "BASIC"}, Boot{"", "BASIC"},
                          Boot{"7O48", "BASIC"}}) {
        SCOPED_TRACE(b.typed);
        EXPECT_EQ(accessrules::BootLevelWord(b.typed, CAccessWords{}), b.level);
    }

    EXPECT_TRUE(accessrules::MaySetPassword(2, 1));
    EXPECT_TRUE(accessrules::MaySetPassword(3, 2));
    EXPECT_FALSE(accessrules::MaySetPassword(1, 2));
    EXPECT_FALSE(accessrules::MaySetPassword(3, 0));
    EXPECT_TRUE(accessrules::MaySendCode(kConnected));
    for (int status : {kDisconnected, kBootInProgress, kConnecting})
        EXPECT_FALSE(accessrules::MaySendCode(status)) << status;

    // GV8 answers outside 1..4 give no level, so the dialog leaves it.
    for (const char* bad : {"0", "5", "-1", "x", ""})
        EXPECT_EQ(NvTarvikInfo::AccessLevelOfGV8(bad), -1) << bad;
    EXPECT_EQ(NvTarvikInfo::AccessLevelOfGV8("3"), 2);
}

TEST_F(AccessDialogTest, OnlineGrantsTheLevelTheDriveGives)
{
    struct Case {
        const char* name;
        const char* profile;
        int family;
        const char* folder;
        const char* typed;
        const char* written;  // GV7 afterwards
        int level;
    };
    const Case cases[] = {
        {"GV8: written as typed, level GV8 - 1", "kel-axis", FamilyKEL, "0602", "7048", "7048", 2},
        {"GV8: top code", "kel-axis", FamilyKEL, "0602", "3961", "3961", 3},
        {"GV8: the code kept for level 1", "kel-axis", FamilyKEL, "0602", "5817", "5817", 1},
        {"no GV8: level of the code", "pux", FamilyPUX, "PUX0602", "6293", "6293", 1},
        {"no GV8: any other text is 5817", "pux", FamilyPUX, "PUX0602", "abc", "5817", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(c.profile, c.family, c.folder);
        sim.Drive().m_AccessLevel = c.level == 0 ? 1 : 0;
        sim.host.ClearBoxes();
        const int beeps = sim.host.Beeps();
        CPasswordDlg* dialog = Open();
        Type(c.typed);
        Click(dialog, dialogtest::kOkId);
        EXPECT_EQ(DriveCode(), c.written);
        EXPECT_EQ(DriveLevel(), c.level);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), c.level);
        EXPECT_EQ(Control<QLabel>(dialog, 1151)->text().toStdString(),
                  c.level == 3 ? std::string("KORED") : NvTarvikInfo::GetText(4 + c.level, 8));
        EXPECT_TRUE(sim.host.Boxes().empty());
        EXPECT_EQ(sim.host.Beeps(), beeps + 1);
        // Granted: disabled, closing by itself, the frame still waiting.
        EXPECT_FALSE(dialog->isEnabled());
        EXPECT_TRUE(dialog->IsClosing());
        EXPECT_FALSE(frame.isEnabled());
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return dialog_.isNull(); }));
        EXPECT_TRUE(frame.isEnabled());
        NvTarvikInfo::CloseDrive(0);
    }
}

TEST_F(AccessDialogTest, ARefusedCodeLeavesTheDialogOpenForTheNextKeys)
{
    // After the box the keys are the dialog's: Escape closes it, or another
    // code typed enables OK and Enter sends it.
    for (const bool retype : {false, true}) {
        SCOPED_TRACE(retype ? "another code" : "Escape");
        Connect("kel-axis", FamilyKEL, "0602");
        sim.host.ClearBoxes();
        CPasswordDlg* dialog = Open();
        EXPECT_TRUE(dialog->isEnabled()) << "the dialog is usable while its frame is disabled";
        Type("1234");  // no code of the drive: the drive refuses it
        Click(dialog, dialogtest::kOkId);
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_NE(sim.host.Boxes()[0].text.find("<ERROR"), std::string::npos);
        EXPECT_EQ(sim.host.Boxes()[0].text.find("1234"), std::string::npos) << "the code is never shown";
        auto* ok = Control<QPushButton>(dialog, dialogtest::kOkId);
        auto* edit = Control<QLineEdit>(dialog, 1036);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 0);
        testsupport::ProcessEvents(CPasswordDlg::kCloseDelayMs + 100);
        ASSERT_FALSE(dialog_.isNull());
        ASSERT_TRUE(edit->hasFocus());
        if (!retype) {
            dialogtest::PressKey(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(dialog_.isNull());
        } else {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7048"));
            EXPECT_TRUE(ok->isEnabled());
            dialogtest::PressKey(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(DriveLevel(), 2) << "the typed text replaced the refused one";
            EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 2);
            testsupport::ProcessEvents(CPasswordDlg::kCloseDelayMs + 200);
            EXPECT_TRUE(dialog_.isNull());
        }
        EXPECT_TRUE(frame.isEnabled());
        NvTarvikInfo::CloseDrive(0);
    }
}

TEST_F(AccessDialogTest, TheLineOfAConnectingOrBootingDriveIsNotTouched)
{
    Connect("kel-axis", FamilyKEL, "0602");
    for (int status : {kConnecting, kBootInProgress}) {
        SCOPED_TRACE(status);
        g_ConnStatus = status;
        sim.host.ClearBoxes();
        CPasswordDlg* dialog = Open();
        Type("7048");
        Click(dialog, dialogtest::kOkId);
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_EQ(sim.host.Boxes()[0].text, LoadResourceString(kStringAccessLineBusy));
        EXPECT_EQ(DriveLevel(), 0);
        EXPECT_TRUE(Control<QPushButton>(dialog, dialogtest::kOkId)->isEnabled());
        EXPECT_FALSE(dialog->IsClosing());
        delete dialog;
    }
}

TEST_F(AccessDialogTest, OfflineWordsInAnyCase)
{
    struct Case {
        const char* typed;
        int level;
    };
    for (const Case& c : {Case{"q+z", 2}, Case{"Q+Z", 2}, Case{"plank", 1}, Case{"PlAnK", 1}, Case{"7048", 0}}) {
        SCOPED_TRACE(c.typed);
        g_ConnStatus = kDisconnected;
        sim.Drive().m_AccessLevel = c.level == 0 ? 2 : 0;
        CPasswordDlg* dialog = Open();
        Type(c.typed);
        EXPECT_TRUE(Control<QLineEdit>(dialog, 1036)->hasFocus()) << "the user types first";
        dialogtest::PressKey(Control<QLineEdit>(dialog, 1036), Qt::Key_Return);  // Enter is OK
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), c.level);
        testsupport::ProcessEvents(10);
        EXPECT_TRUE(dialog_.isNull()) << "offline, OK closes at once";
        EXPECT_TRUE(frame.isEnabled());
    }
}

TEST_F(AccessDialogTest, OnlyAUserAtTheLevelChangesItsPassword)
{
    const std::string level2 = g_PassSettings.m_PasswordLevel2;
    sim.Drive().m_AccessLevel = 1;
    CPasswordDlg* dialog = Open();
    Type("newword");
    auto* combo = Control<QComboBox>(dialog, 1046);
    dialogtest::Choose(combo, 2);
    Click(dialog, 3);
    EXPECT_EQ(g_PassSettings.m_PasswordLevel2, level2);
    ASSERT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_EQ(sim.host.Boxes()[0].text, LoadResourceString(kStringAccessPasswordRefused));
    dialogtest::Choose(combo, 1);
    Click(dialog, 3);
    EXPECT_EQ(g_PassSettings.m_PasswordLevel1, "newword");
    EXPECT_EQ(sim.host.Boxes().size(), 1u);
    EXPECT_FALSE(dialog_.isNull()) << "the dialog stays open";
}

TEST_F(AccessDialogTest, ApplyAtOnceShowsTheLevelTheRestartedDriveGrants)
{
    Connect("kel-axis", FamilyKEL, "0602");
    QtShellDialogs dialogs;
    // The record still holds the level from before the restart, the code in
    // force is the one the core keeps for it: the level comes back, or a
    // box says why not (these drives keep the lower 7048 for level 3) and
    // the dialog waits for the password.
    struct Case {
        int before;
        const char* code;
        int granted;
    };
    for (const Case& c : {Case{1, "5817", 1}, Case{2, "7048", 2}, Case{3, "7048", 2}}) {
        SCOPED_TRACE(c.before);
        sim.host.ClearBoxes();
        sim.Drive().m_AccessLevel = c.before;
        frame.setEnabled(false);
        ASSERT_TRUE(dialogs.OpenAccessLevel(&frame, true, c.code));
        dialog_ = dialogs.OpenAccessDialog();
        ASSERT_TRUE(dialog_);
        EXPECT_EQ(dialog_->windowTitle().toStdString(), NvTarvikInfo::GetText(1, 8));
        testsupport::ProcessEvents();
        EXPECT_EQ(DriveCode(), c.code);
        EXPECT_EQ(DriveLevel(), c.granted);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), c.granted);
        EXPECT_EQ(Control<QComboBox>(dialog_, 1046)->currentIndex(), c.granted);
        if (c.granted == c.before) {
            EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return dialog_.isNull(); }));
            EXPECT_TRUE(sim.host.Boxes().empty());
            EXPECT_TRUE(frame.isEnabled());
            continue;
        }
        // Past the close delay: the dialog stays for the password.
        testsupport::ProcessEvents(CPasswordDlg::kCloseDelayMs + 200);
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_EQ(sim.host.Boxes()[0].text,
                  FillTextFields(LoadResourceString(kStringAccessLevelNotRestored),
                                 {NvTarvikInfo::GetText(4 + c.granted, 8), "KORED"}));
        ASSERT_FALSE(dialog_.isNull()) << "the dialog waits for the password";
        EXPECT_TRUE(Control<QLineEdit>(dialog_, 1036)->hasFocus());
        Type("3961");
        dialogtest::PressKey(Control<QLineEdit>(dialog_, 1036), Qt::Key_Return);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 3);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return dialog_.isNull(); }));
        EXPECT_TRUE(frame.isEnabled());
    }

    // A second resend takes the place of one not yet sent; the frame waits
    // for the second.
    sim.Drive().m_AccessLevel = 2;
    frame.setEnabled(false);
    ASSERT_TRUE(dialogs.OpenAccessLevel(&frame, true, "5817"));
    QPointer<CPasswordDlg> first = dialogs.OpenAccessDialog();
    frame.setEnabled(false);
    ASSERT_TRUE(dialogs.OpenAccessLevel(&frame, true, "7048"));
    dialog_ = dialogs.OpenAccessDialog();
    testsupport::ProcessEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(frame.isEnabled());
    EXPECT_EQ(DriveCode(), "7048");
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return dialog_.isNull(); }));
    EXPECT_TRUE(frame.isEnabled());

    // A code the restarted drive does not take leaves it at level 0.
    sim.Drive().m_AccessLevel = 2;
    frame.setEnabled(false);
    ASSERT_TRUE(dialogs.OpenAccessLevel(&frame, true, "1111"));
    dialog_ = dialogs.OpenAccessDialog();
    testsupport::ProcessEvents();
    EXPECT_EQ(NvTarvikInfo::GetAccessLevel(0), 0);
    EXPECT_FALSE(Control<QPushButton>(dialog_, dialogtest::kOkId)->isEnabled());
}

TEST_F(AccessDialogTest, BootWordPromptAndPlainPrompt)
{
    struct Case {
        const char* typed;
        bool ok;
        const char* level;
    };
    for (const Case& c : {Case{"7048", true, "VELTO"}, Case{"759", true, "KORED"}, Case{"xyz", true, "BASIC"},
                          Case{"7048", false, "START"}}) {
        SCOPED_TRACE(c.typed);
        CPasswordDialog prompt("START", nullptr);
        auto* edit = Control<QLineEdit>(&prompt, 1036);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTimer::singleShot(0, &prompt, [&] {
            edit->setText(QString::fromLatin1(c.typed));
            Click(&prompt, c.ok ? dialogtest::kOkId : dialogtest::kCancelId);
        });
        EXPECT_EQ(prompt.exec(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(prompt.GetLevelWord(), c.level);
    }

    CPassDlg plain(nullptr, "Service");
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Service"));
    QTimer::singleShot(0, &plain, [&] {
        EXPECT_FALSE(Control<QLabel>(&plain, 1151)->isVisible());
        EXPECT_FALSE(Control<QLabel>(&plain, 1094)->isVisible());
        Control<QLineEdit>(&plain, 1036)->setText(QStringLiteral("4711"));
        Click(&plain, dialogtest::kOkId);
    });
    EXPECT_EQ(plain.exec(), QDialog::Accepted);
    EXPECT_EQ(plain.GetText(), "4711");
}

TEST_F(AccessDialogTest, EveryDialogShowsItsWholeText)
{
    dialogtest::ExpectWholeTexts([this] { return std::make_unique<CPasswordDlg>(&frame, false, std::string()); },
                                 "CPasswordDlg");
    dialogtest::ExpectWholeTexts([] { return std::make_unique<CPasswordDialog>("BASIC", nullptr); },
                                 "CPasswordDialog");
    dialogtest::ExpectWholeTexts([] { return std::make_unique<CPassDlg>(nullptr, "Service"); }, "CPassDlg");
}

}  // namespace
