// The preferences sheet: each page edits the sheet's copies, OK applies what
// every shown page stored, Cancel nothing; the communication page's node
// combo, protocol forcing and port list; one sheet at a time.
#include "setup/app/CPrefPages.h"
#include "setup/app/CPrefSheet.h"
#include "setup/ui/FileDialogs.h"
#include "setup/app/PrefRules.h"
#include "setup/app/QtShellDialogs.h"

#include "tests/setup/app/ShellDialogTestSupport.h"

#include <QCheckBox>
#include <QFileInfo>
#include "setup/ui/CDirTreeCtrl.h"
#include <QPushButton>
#include <QTreeView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using dialogtest::Choose;
using dialogtest::Click;
using dialogtest::Control;
using dialogtest::Entries;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    // A sheet over the settings in force, shown on its first page.
    CPrefSheet* OpenSheet()
    {
        auto* sheet = new CPrefSheet(NvTarvikInfo::GetComSettings(), NvTarvikInfo::GetMmiSettings(),
                                     NvTarvikInfo::GetFullPath("IDIOMA\\"), nullptr);
        sheet->show();
        testsupport::ProcessEvents();
        guard_ = sheet;
        return sheet;
    }
    QWidget* Page(CPrefSheet* sheet, int templateId) { return Control(sheet, templateId); }
    void ShowPage(CPrefSheet* sheet, int index)
    {
        sheet->Tabs()->setCurrentIndex(index);
        testsupport::ProcessEvents();
    }
    void TearDown() override
    {
        delete guard_.data();
    }

    coretest::SimulatedDrive sim;
    QPointer<CPrefSheet> guard_;
};

TEST(PrefRules, NodeComboFills)
{
    struct Case {
        const char* name;
        int count, previousEntries, previousSelection;
        std::vector<std::string> entries;
        int selected;
        bool enabled;
    };
    const Case cases[] = {
        {"one drive: node 0, disabled", 1, 3, 2, {"0"}, 0, false},
        {"a count of 0 is one drive", 0, 0, -1, {"0"}, 0, false},
        {"1 -> 3: the first entry", 3, 1, 0, {"1", "2", "3"}, 0, true},
        {"5 -> 2 with node 5: the last", 2, 5, 4, {"1", "2"}, 1, true},
        {"the selection stays where it exists", 4, 3, 1, {"1", "2", "3", "4"}, 1, true},
        {"no selection: the last", 3, 0, -1, {"1", "2", "3"}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pref::NodeCombo combo = pref::FillNodeCombo(c.count, c.previousEntries, c.previousSelection);
        EXPECT_EQ(combo.entries, c.entries);
        EXPECT_EQ(combo.selected, c.selected);
        EXPECT_EQ(combo.enabled, c.enabled);
    }
}

TEST(PrefRules, TextsReadBack)
{
    EXPECT_EQ(pref::PortOfText("COM3 (sim:kel-axis)"), 3);
    EXPECT_EQ(pref::PortOfText("COM12"), 12);
    EXPECT_EQ(pref::PortOfText(""), std::nullopt);
    EXPECT_EQ(pref::PortOfText("3"), std::nullopt);
    EXPECT_EQ(pref::PortOfText("COMX"), std::nullopt);
    EXPECT_EQ(pref::PortOfText("COM0"), std::nullopt);
    EXPECT_EQ(pref::NodeOfText("0"), 0);
    EXPECT_EQ(pref::NodeOfText("12"), 12);
    EXPECT_EQ(pref::NodeOfText(""), std::nullopt);
    EXPECT_EQ(pref::BootTypeShown(8), 8);
    EXPECT_EQ(pref::BootTypeShown(9), 0);
    EXPECT_EQ(pref::BootTypeShown(-1), 0);
    EXPECT_EQ(pref::LanguageIndex({"CASTELLANO", "ENGLISH", "EUSKERA"}, "english"), 1);
    EXPECT_EQ(pref::LanguageIndex({"CASTELLANO", "ENGLISH", "EUSKERA"}, "EUS"), 2);
    EXPECT_EQ(pref::LanguageIndex({"CASTELLANO"}, "ENGLISH"), -1);
}

TEST_F(PreferencesTest, AChangeOnALeftPageIsAppliedByOk)
{
    const CMMISettings before = NvTarvikInfo::GetMmiSettings();
    CPrefSheet* sheet = OpenSheet();
    ShowPage(sheet, CPrefSheet::kOscilo);
    auto* initMode = Control<QCheckBox>(Page(sheet, 366), 1559);
    initMode->click();
    ShowPage(sheet, CPrefSheet::kApp);
    auto* upper = Control<QCheckBox>(Page(sheet, 336), 1551);
    upper->click();
    ShowPage(sheet, CPrefSheet::kComm);
    Click(sheet, 117);

    const CMMISettings after = NvTarvikInfo::GetMmiSettings();
    EXPECT_EQ(after.OscInitMode, before.OscInitMode ? 0 : 1);
    EXPECT_EQ(after.ViewUpperLevelParAndVars, before.ViewUpperLevelParAndVars ? 0 : 1);
    EXPECT_EQ(after.ZoomSettings, before.ZoomSettings);
    EXPECT_EQ(after.Language, before.Language);
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(guard_.isNull()) << "the sheet deletes itself";
}

TEST_F(PreferencesTest, CancelAfterVisitingPagesAppliesNothing)
{
    const CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    const CComSettings com = NvTarvikInfo::GetComSettings();
    CPrefSheet* sheet = OpenSheet();
    Choose(Control<QComboBox>(Page(sheet, 333), 1544), 3);
    for (int page = 0; page < CPrefSheet::kPageCount; ++page)
        ShowPage(sheet, page);
    Control<QCheckBox>(Page(sheet, 366), 1554)->click();
    Control<QCheckBox>(Page(sheet, 142), 1046)->click();
    ShowPage(sheet, CPrefSheet::kApp);
    Click(sheet, 118);
    testsupport::ProcessEvents(10);
    ASSERT_TRUE(guard_.isNull());
    // Escape is Cancel too.
    sheet = OpenSheet();
    ShowPage(sheet, CPrefSheet::kOscilo);
    Control<QCheckBox>(Page(sheet, 366), 1559)->click();
    dialogtest::PressKey(sheet, Qt::Key_Escape);

    const CMMISettings afterMmi = NvTarvikInfo::GetMmiSettings();
    const CComSettings afterCom = NvTarvikInfo::GetComSettings();
    EXPECT_EQ(afterCom.CommProtocol, com.CommProtocol);
    EXPECT_FALSE(afterCom.SerialSettingsDiffer(com));
    EXPECT_EQ(afterMmi.ZoomSettings, mmi.ZoomSettings);
    EXPECT_EQ(afterMmi.AskForBootType, mmi.AskForBootType);
    EXPECT_EQ(afterMmi.OscInitMode, mmi.OscInitMode);
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(guard_.isNull());
}

TEST_F(PreferencesTest, NodeComboFollowsTheAxisCount)
{
    CPrefSheet* sheet = OpenSheet();
    QWidget* page = Page(sheet, 333);
    auto* axes = Control<QLineEdit>(page, 1625);
    auto* node = Control<QComboBox>(page, 1629);
    auto type = [&](const char* text) {
        axes->setFocus();
        axes->clear();
        axes->insert(QString::fromLatin1(text));
        emit axes->textEdited(axes->text());
        testsupport::ProcessEvents();
    };
    type("1");
    EXPECT_EQ(Entries(node), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(node->isEnabled());
    type("3");
    EXPECT_EQ(Entries(node), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(node->currentIndex(), 0);
    EXPECT_TRUE(node->isEnabled());
    type("5");
    node->setCurrentIndex(4);
    type("2");
    EXPECT_EQ(node->currentText(), QStringLiteral("2"));
    type("0");
    emit axes->editingFinished();
    testsupport::ProcessEvents();
    EXPECT_EQ(axes->text(), QStringLiteral("1"));
    EXPECT_EQ(Entries(node), (std::vector<std::string>{"0"}));

    type("4");
    node->setCurrentIndex(2);
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().MaxAxis, 4);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().ActiveAxis, 3);
}

TEST_F(PreferencesTest, ProtocolForcesTheLine)
{
    CPrefSheet* sheet = OpenSheet();
    QWidget* page = Page(sheet, 333);
    auto* line = Control<QComboBox>(page, 1545);
    auto* protocol = Control<QComboBox>(page, 1544);
    struct Case {
        int protocol;
        int line;  // -1: as before
        bool enabled;
    };
    line->setCurrentIndex(2);
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{3, -1, true}, Case{2, -1, true}}) {
        SCOPED_TRACE(c.protocol);
        const int before = line->currentIndex();
        Choose(protocol, c.protocol);
        EXPECT_EQ(line->currentIndex(), c.line < 0 ? before : c.line);
        EXPECT_EQ(line->isEnabled(), c.enabled);
    }
    Choose(line, 2);
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().CommProtocol, 2);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().CommConnection, 2);
}

TEST_F(PreferencesTest, PortsComeFromThePortMap)
{
    sim.home.Write("Config/ports.ini", "[PORTS]\r\n3=sim:kel-axis\r\nCOM7=sim:pux\r\n");
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_ComSettings.Port = 7;
    }
    CPrefSheet* sheet = OpenSheet();
    auto* ports = Control<QComboBox>(Page(sheet, 333), 1539);
    const int com3 = ports->findData(3);
    ASSERT_GE(com3, 0);
    EXPECT_EQ(ports->itemText(com3), QStringLiteral("COM3 (sim:kel-axis)"));
    ASSERT_GE(ports->findData(7), 0);
    EXPECT_EQ(ports->currentText(), QStringLiteral("COM7 (sim:pux)"));
    Choose(ports, com3);
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 3);
}

TEST_F(PreferencesTest, APortNotListedKeepsPort)
{
    sim.home.Write("Config/ports.ini", "[PORTS]\r\n3=sim:kel-axis\r\n");
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_ComSettings.Port = 200;  // neither mapped nor a device here
    }
    CPrefSheet* sheet = OpenSheet();
    auto* ports = Control<QComboBox>(Page(sheet, 333), 1539);
    EXPECT_EQ(ports->currentIndex(), -1);
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 200);
}

TEST_F(PreferencesTest, LanguagesAreTheLanguageFilesInUpperCase)
{
    sim.home.Write("IDIOMA/Extra.len", "7,0,x\r\n");
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_MmiSettings.Language = "english";
    }
    CPrefSheet* sheet = OpenSheet();
    ShowPage(sheet, CPrefSheet::kIdioma);
    auto* combo = Control<QComboBox>(Page(sheet, 334), 1543);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"CASTELLANO", "ENGLISH", "EUSKERA", "EXTRA"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ENGLISH"));
    Choose(combo, 3);
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, "EXTRA");
}

TEST_F(PreferencesTest, BootPage)
{
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_MmiSettings.BootType = 12;
        g_MmiSettings.AskForBootType = 0;
    }
    ScriptedFileDialogs files;
    SetFileDialogService(&files);
    files.Answer({"/opt/loader/run"});
    CPrefSheet* sheet = OpenSheet();
    ShowPage(sheet, CPrefSheet::kBoot);
    QWidget* page = Page(sheet, 142);
    auto* type = Control<QComboBox>(page, 1032);
    EXPECT_EQ(type->currentText(), QStringLiteral("BOOT_QTL"));
    EXPECT_TRUE(type->isEnabled());
    Control<QCheckBox>(page, 1046)->click();
    EXPECT_FALSE(type->isEnabled());
    Click(page, 1051);
    EXPECT_EQ(Control<QLineEdit>(page, 1052)->text(), QStringLiteral("/opt/loader/run"));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    Click(sheet, 117);
    SetFileDialogService(nullptr);
    const CMMISettings after = NvTarvikInfo::GetMmiSettings();
    EXPECT_EQ(after.BootType, 0);
    EXPECT_EQ(after.AskForBootType, 1);
    EXPECT_EQ(after.SoftLoadingAppPath, "/opt/loader/run");
}

TEST_F(PreferencesTest, WorkFolderPage)
{
    CPrefSheet* sheet = OpenSheet();
    ShowPage(sheet, CPrefSheet::kWorkdir);
    QWidget* page = Page(sheet, 335);
    auto* tree = Control<CDirTreeCtrl>(page, 1546);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Control<QLineEdit>(page, 1545)->text(), QStringLiteral("WORK"));
    auto* take = Control<QPushButton>(page, 1550);

    tree->Display("/");
    EXPECT_FALSE(take->isEnabled()) << "a root is no work folder";
    const std::string tmp = sim.home.Path() + "/TMP";
    tree->Display(tmp);
    ASSERT_EQ(tree->GetSelectedPath(), tmp);
    EXPECT_TRUE(take->isEnabled());
    // WORK twice in the same folder: one folder, selected either time.
    Click(page, 1549);
    tree->Display(tmp);
    Click(page, 1549);
    const QString work = QString::fromStdString(tmp) + QStringLiteral("/WORK");
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_EQ(QString::fromStdString(tree->GetSelectedPath()), work);
    Click(page, 1550);
    EXPECT_EQ(Control<QLineEdit>(page, 1545)->text(), work);
    // An empty folder goes; the one holding it stays.
    Click(page, 1548);
    EXPECT_FALSE(QFileInfo(work).exists());
    sim.home.Write("TMP/keep.txt", "x");
    tree->Display(tmp);
    Click(page, 1548);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(tmp)).isDir());
    Click(sheet, 117);
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().WorkDir, work.toStdString());
}

TEST_F(PreferencesTest, OneSheetAtATime)
{
    QtShellDialogs dialogs;
    ASSERT_TRUE(dialogs.OpenPreferences(nullptr));
    QPointer<CPrefSheet> first = dialogs.OpenSheet();
    ASSERT_TRUE(first);
    guard_ = first;
    ASSERT_TRUE(dialogs.OpenPreferences(nullptr));
    EXPECT_EQ(dialogs.OpenSheet(), first.data());
    first->close();
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(dialogs.OpenPreferences(nullptr));
    guard_ = dialogs.OpenSheet();
    EXPECT_NE(dialogs.OpenSheet(), nullptr);
}

TEST_F(PreferencesTest, EveryPageShowsItsWholeText)
{
    for (int page = 0; page < CPrefSheet::kPageCount; ++page) {
        SCOPED_TRACE(page);
        dialogtest::ExpectWholeTexts(
            [] {
                return std::make_unique<CPrefSheet>(NvTarvikInfo::GetComSettings(), NvTarvikInfo::GetMmiSettings(),
                                                    NvTarvikInfo::GetFullPath("IDIOMA\\"), nullptr);
            },
            "CPrefSheet_" + std::to_string(page),
            [page](QWidget* w) { static_cast<CPrefSheet*>(w)->Tabs()->setCurrentIndex(page); });
    }
}

}  // namespace
