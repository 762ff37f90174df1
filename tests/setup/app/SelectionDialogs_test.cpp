// The device and version dialogs over a fixture DESCRIP tree: the family
// patterns (DOS wildcards), the preselection by prefix, the kind buttons of
// motion controllers, OK without folders, the connection box; and the version
// dialog asked for by the connect worker when the drive's folder is missing.
#include "setup/app/NvDeviceSelectionDlg.h"
#include "setup/app/NvVerSelectDlg.h"
#include "setup/app/QtShellDialogs.h"
#include "setup/app/VersionFolders.h"

#include "platform/win/messagebox.h"
#include "setup/model/DriveFamily.h"
#include "tests/setup/app/ShellDialogTestSupport.h"
#include "tests/setup/core/ConnectFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using dialogtest::Choose;
using dialogtest::Control;
using dialogtest::Entries;
using Folders = std::vector<std::string>;

class SelectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folders of several families, and a file that looks like one.
        for (const char* folder : {"PUX", "PUX1", "PUX123", "PUX1234", "PUX12345", "PUXi12", "bex", "BEX1.2", "BEXfoo",
                                   "ZAL10", "PUXiVa01"})
            sim.home.MakeFolder(std::string("DESCRIP/") + folder);
        sim.home.Write("DESCRIP/PUX9", "not a folder");
        g_ConnStatus = kDisconnected;
    }
    void TearDown() override { g_ConnStatus = kDisconnected; }

    QApplication& app = testsupport::TestApplication();
    coretest::SimulatedDrive sim;
};

TEST_F(SelectionDialogTest, FamilyPatternsListTheirFolders)
{
    struct Case {
        int family;
        Folders folders;
    };
    const Case cases[] = {
        // "PUX????": the version in three or four digits (PUX602 as a Modbus
        // GP5 gives it, the shipped PUX0602), and so PUXi12 too.
        {FamilyPUX, {"PUX", "PUX0602", "PUX1", "PUX123", "PUX1234", "PUXi12"}},
        {FamilyGRU, {"GRU100"}},
        {FamilyBEX, {"bex", "BEX0105", "BEX1.2", "BEXfoo"}},
        // Four characters after the word: a short PUXiVa name too.
        {FamilyPUXi, {"PUXi12", "PUXiVa01"}},
        {FamilyPUXiVa, {"PUXiVa01"}},
        {FamilyZAL, {"ZAL10"}},
        {FamilyNEVS, {}},
        {FamilyKEL,
         {"0602", "bex", "BEX0105", "BEX1.2", "BEXfoo", "GRU100", "PUX", "PUX0602", "PUX1", "PUX123", "PUX1234", "PUX12345",
          "PUXi12", "PUXiVa01", "ZAL10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(versions::ListVersionFolders(versions::FolderPatternOf(c.family)), c.folders);
    }
    EXPECT_EQ(versions::FolderPatternOf(FamilyNone), "DESCRIP\\*.*");
    EXPECT_EQ(versions::FolderPatternOf(FamilyHOP), "DESCRIP\\*.*");

    const Folders listed = {"PUX", "PUX1", "PUX123", "PUXi12"};
    EXPECT_EQ(versions::PreselectedFolder(listed, "PUX12"), 2);
    EXPECT_EQ(versions::PreselectedFolder(listed, "pux1"), 1);
    EXPECT_EQ(versions::PreselectedFolder(listed, "GONE"), 0);
    EXPECT_EQ(versions::PreselectedFolder(listed, ""), 0);
    EXPECT_EQ(versions::PreselectedFolder({}, "PUX"), -1);

    EXPECT_TRUE(versions::IsMotionControllerFolder("PUX0602"));
    EXPECT_TRUE(versions::IsMotionControllerFolder("BEXi100"));
    EXPECT_FALSE(versions::IsMotionControllerFolder("pux0602"));
    EXPECT_FALSE(versions::IsMotionControllerFolder("PU"));

    EXPECT_EQ(versions::VersionDialogPattern(false, kConnected, FamilyPUX), "DESCRIP\\*.*");
    EXPECT_EQ(versions::VersionDialogPattern(true, kDisconnected, FamilyPUX), "DESCRIP\\*.*");
    EXPECT_EQ(versions::VersionDialogPattern(true, kConnected, FamilyBEXi), "DESCRIP\\BEXi????");
    EXPECT_EQ(versions::VersionDialogPattern(true, kConnecting, FamilyPUXiVa), "");
}

TEST_F(SelectionDialogTest, DeviceDialogWithoutADrive)
{
    NvDeviceSelectionDlg dialog(nullptr, -1, "", -1);
    dialog.show();
    testsupport::ProcessEvents();
    auto* families = Control<QComboBox>(&dialog, 1046);
    auto* versions = Control<QComboBox>(&dialog, 1045);
    EXPECT_EQ(families->count(), kDriveFamilyCount);
    EXPECT_EQ(families->currentText(), QStringLiteral("KEL"));
    EXPECT_EQ(versions->currentText(), QStringLiteral("0602"));
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 1042)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 1042)->isEnabled());
    EXPECT_EQ(Control<QLabel>(&dialog, 1044)->text().toStdString(),
              NvTarvikInfo::GetText(2, 16) + NvTarvikInfo::GetText(8, 16));
    EXPECT_TRUE(Control<QLabel>(&dialog, 1232)->isVisible());
    EXPECT_FALSE(Control<QLabel>(&dialog, 1230)->isVisible());
    EXPECT_FALSE(Control<QLabel>(&dialog, VersionDialogBase::kKindNoteId)->isVisible()) << "no connection, no note";
    EXPECT_TRUE(sim.host.Boxes().empty());
}

TEST_F(SelectionDialogTest, FamiliesDecideFoldersAndKinds)
{
    NvDeviceSelectionDlg dialog(nullptr, 2, "PUX12", FamilyPUX);
    dialog.show();
    testsupport::ProcessEvents();
    auto* families = Control<QComboBox>(&dialog, 1046);
    auto* versions = Control<QComboBox>(&dialog, 1045);
    auto* axis = Control<QRadioButton>(&dialog, 1041);
    auto* spindle = Control<QRadioButton>(&dialog, 1042);
    auto* ok = Control<QPushButton>(&dialog, dialogtest::kOkId);
    // Preselected by prefix; a motion controller is never a spindle.
    EXPECT_EQ(Entries(versions), (Folders{"PUX", "PUX0602", "PUX1", "PUX123", "PUX1234", "PUXi12"}));
    EXPECT_EQ(versions->currentText(), QStringLiteral("PUX123"));
    EXPECT_EQ(dialog.GetVersionFolder(), "PUX123");
    EXPECT_TRUE(axis->isChecked());
    EXPECT_FALSE(spindle->isEnabled());

    EXPECT_EQ(dialogtest::TabOrder(families, 5), (std::vector<std::string>{"1046", "1045", "1041", "1", "2"}))
        << "reading order (the spindle is disabled)";

    auto family = [&](int f) { Choose(families, families->findText(QString::fromStdString(GetDriveFamilyName(f)))); };
    family(FamilyNEVS);
    EXPECT_FALSE(versions->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(spindle->isEnabled());
    family(FamilyZAL);
    EXPECT_TRUE(versions->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(versions->currentText(), QStringLiteral("ZAL10"));
    spindle->click();
    testsupport::ProcessEvents();
    family(FamilyBEX);
    EXPECT_TRUE(axis->isChecked());
    EXPECT_FALSE(spindle->isEnabled());
    EXPECT_EQ(versions->currentText(), QStringLiteral("bex"));
    family(FamilyPUXiVa);
    EXPECT_EQ(Entries(versions), (Folders{"PUXiVa01"}));
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFamily(), FamilyPUXiVa);
    EXPECT_EQ(dialog.GetDriveKind(), 1);
    EXPECT_EQ(dialog.GetVersionFolder(), "PUXiVa01");
}

TEST_F(SelectionDialogTest, ConnectedTheKindStaysAndANoteSaysWhy)
{
    // No box pops up unasked: the dialog itself says why the kind is fixed.
    for (int status : {kConnected, kConnecting}) {
        SCOPED_TRACE(status);
        g_ConnStatus = status;
        NvDeviceSelectionDlg dialog(nullptr, 1, "0602", FamilyKEL);
        dialog.show();
        testsupport::ProcessEvents(20);
        EXPECT_FALSE(Control<QRadioButton>(&dialog, 1041)->isEnabled());
        EXPECT_FALSE(Control<QRadioButton>(&dialog, 1042)->isEnabled());
        auto* note = Control<QLabel>(&dialog, VersionDialogBase::kKindNoteId);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text().toStdString(), NvTarvikInfo::GetText(4, 16));
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(SelectionDialogTest, VersionDialogListsByTheDrive)
{
    struct Case {
        const char* name;
        const char* sought;
        int status;
        int family;
        Folders folders;
        bool ok;
    };
    const Folders every = {"0602",     "bex",    "BEX0105", "BEX1.2", "BEXfoo",   "GRU100", "PUX",      "PUX0602", "PUX1",
                           "PUX123",   "PUX1234", "PUX12345", "PUXi12", "PUXiVa01", "ZAL10"};
    const Folders pux = {"PUX", "PUX0602", "PUX1", "PUX123", "PUX1234", "PUXi12"};
    const Case cases[] = {
        {"another kind of folder: every folder", "0699", kConnecting, FamilyKEL, every, true},
        {"a motion controller's: its family", "PUX0699", kConnecting, FamilyPUX, pux, true},
        // GP5 over Modbus is a number: 602, no leading zero.
        {"three digits: the four-digit folder too", "PUX602", kConnecting, FamilyPUX, pux, true},
        {"disconnected: every folder", "PUX0699", kDisconnected, FamilyPUX, every, true},
        {"PUXiVa while connecting: none", "PUXiVa9", kConnecting, FamilyPUXiVa, {}, false},
    };
    g_Drives.SetSize(1);
    g_Drives.SetCurrentIndex(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ConnStatus = c.status;
        g_Drives.GetAt(0)->m_Family = c.family;
        NvVerSelectDlg dialog(nullptr, 1, c.sought);
        EXPECT_EQ(Entries(Control<QComboBox>(&dialog, 1045)), c.folders);
        EXPECT_EQ(Control<QPushButton>(&dialog, dialogtest::kOkId)->isEnabled(), c.ok);
        // The folder looked for, where the program looked for it.
        const std::string intro = Control<QLabel>(&dialog, 1043)->text().toStdString();
        EXPECT_NE(intro.find(sim.home.Path() + "/DESCRIP/" + c.sought), std::string::npos) << intro;
        EXPECT_NE(intro, NvTarvikInfo::GetText(1, 16)) << "the dialog has no family list to choose from";
    }
}

TEST_F(SelectionDialogTest, DialogsShowTheirWholeText)
{
    dialogtest::ExpectWholeTexts([] { return std::make_unique<NvDeviceSelectionDlg>(nullptr, 1, "0602", FamilyKEL); },
                                 "NvDeviceSelectionDlg");
    dialogtest::ExpectWholeTexts([] { return std::make_unique<NvVerSelectDlg>(nullptr, 2, "0699"); },
                                 "NvVerSelectDlg");
}

// The program's shell, as far as the connect run needs it: the version
// dialog through the real dialogs, answered by a user who chooses a folder
// (or Cancel) once the dialog is on screen.
class DialogShell : public ShellServices {
public:
    void UpdateMainFrameControls() override {}
    void OpenView(int) override {}
    void ResendAccessCode(const std::string&) override {}
    std::optional<DeviceChoice> SelectDevice(const DeviceChoice& initial) override
    {
        return dialogs.SelectDevice(nullptr, initial);
    }
    std::optional<std::string> SelectVersionFolder(int driveKind, const std::string& sought) override
    {
        ++asked;
        fromWorker = win::InPromptCall();
        QTimer::singleShot(50, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || shown->objectName() != QStringLiteral("169"))
                return;
            dialogShown = true;
            auto* versions = testsupport::FindControl<QComboBox>(shown, 1045);
            if (versions)
                listed = Entries(versions);
            if (auto* note = testsupport::FindControl<QLabel>(shown, VersionDialogBase::kKindNoteId))
                noteShown = note->isVisible();
            if (auto* intro = testsupport::FindControl<QLabel>(shown, 1043))
                introText = intro->text().toStdString();
            if (auto* ok = testsupport::FindControl<QPushButton>(shown, 1))
                okEnabled = ok->isEnabled();
            if (choice && versions)
                versions->setCurrentIndex(versions->findText(QString::fromStdString(*choice)));
            if (auto* button = testsupport::FindControl<QPushButton>(shown, choice ? 1 : 2))
                button->click();
        });
        return dialogs.SelectVersionFolder(nullptr, driveKind, sought);
    }

    QtShellDialogs dialogs;
    std::optional<std::string> choice;
    int asked = 0;
    bool fromWorker = false;
    bool dialogShown = false;
    std::vector<std::string> listed;
    bool noteShown = false;
    bool okEnabled = false;
    std::string introText;
};

TEST(VersionDialogFromTheWorker, AChoiceLoadsThatFolderCancelEndsTheRun)
{
    testsupport::TestApplication();
    for (const std::optional<std::string>& choice : {std::optional<std::string>("0602"), std::optional<std::string>()}) {
        SCOPED_TRACE(choice ? *choice : "Cancel");
        coretest::ConnectRig rig;
        // The drive says 0699, which the program folder does not have.
        rig.ReplaceProfileLine("kel-axis", "GP5", "GP5=0699\r\nDescriptorFolder=0602");
        ASSERT_TRUE(rig.Attach("kel-axis"));
        rig.UseSettings(0, "57600", 1, 0);
        DialogShell shell;
        shell.choice = choice;
        NvTarvikInfo::SetShellServices(&shell);
        ASSERT_TRUE(rig.Connect());
        NvTarvikInfo::SetShellServices(&rig.shell);
        EXPECT_EQ(shell.asked, 1);
        EXPECT_TRUE(shell.fromWorker);
        EXPECT_TRUE(shell.dialogShown);
        if (choice) {
            EXPECT_EQ(g_ConnStatus.load(), kConnected);
            ASSERT_NE(rig.CurrentDrive(), nullptr);
            EXPECT_EQ(rig.CurrentDrive()->m_VersionFolder, "0602");
            EXPECT_NE(rig.CurrentDrive()->m_Groups.FindItem("PP76"), nullptr);
        } else {
            EXPECT_EQ(g_ConnStatus.load(), kDisconnected);
        }
        // Connecting: the kind is the drive's, and the dialog says so
        // without a box; it names the folder it looked for.
        EXPECT_TRUE(rig.host.Boxes().empty());
        EXPECT_TRUE(shell.noteShown);
        EXPECT_NE(shell.introText.find("/DESCRIP/0699"), std::string::npos) << shell.introText;
    }
}

// Over Modbus GP5 is a one-register number: the drive says 602, the folder
// PUX602 is missing, and the dialog offers the shipped PUX0602.
TEST(VersionDialogFromTheWorker, AModbusMotionControllerIsOfferedItsFourDigitFolder)
{
    testsupport::TestApplication();
    coretest::ConnectRig rig;
    ASSERT_TRUE(rig.Attach("pux-modbus"));
    rig.UseSettings(2, "19200", 2, 1);  // unit 1 of two: drive 0
    DialogShell shell;
    shell.choice = "PUX0602";
    NvTarvikInfo::SetShellServices(&shell);
    ASSERT_TRUE(rig.Connect());
    NvTarvikInfo::SetShellServices(&rig.shell);
    ASSERT_EQ(shell.asked, 1);
    EXPECT_TRUE(shell.dialogShown);
    EXPECT_EQ(shell.listed, (std::vector<std::string>{"PUX0602"}));
    EXPECT_TRUE(shell.okEnabled);
    EXPECT_NE(shell.introText.find("/DESCRIP/PUX602"), std::string::npos) << shell.introText;
    ASSERT_NE(rig.CurrentDrive(), nullptr);
    EXPECT_EQ(rig.CurrentDrive()->m_VersionFolder, "PUX0602");
}

}  // namespace
