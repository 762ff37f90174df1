// The eight small dialogs: what each takes and gives back, the time base's
// text and limits, the list's indexes and its message for an unknown
// preselection, the variable groups of the demo drive, the edit box's
// callback, the linked edits, and the bit dialog over its grid's interface.
#include "setup/ui/AppStrings.h"
#include "setup/ui/BitGrid.h"
#include "setup/ui/CEditBox.h"
#include "setup/ui/CItemSelectionDlg.h"
#include "setup/ui/CPassDlg.h"
#include "setup/ui/CPasswordDialog.h"
#include "setup/ui/NvBitABitDlg.h"
#include "setup/ui/NvDoubleInput.h"
#include "setup/ui/NvQuestionBox.h"
#include "setup/ui/NvSelListDlg.h"
#include "setup/ui/NvSingleInput.h"
#include "setup/ui/NvTByDSelDlg.h"
#include "setup/app/QtShellDialogs.h"
#include "setup/ui/SmallDialogRules.h"

#include "setup/core/FamilyCapabilities.h"
#include "platform/win/messagebox.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemsFile.h"
#include "tests/setup/app/ShellDialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using dialogtest::Click;
using dialogtest::Control;
using dialogtest::kCancelId;
using dialogtest::kOkId;

// Runs the modal dialog; act runs once it is on screen.
template <class D>
int RunModal(D& dialog, const std::function<void()>& act)
{
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act();
        // A dialog left open is closed, so the test never hangs.
        QTimer::singleShot(0, &dialog, [&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
    });
    return dialog.exec();
}

class SmallDialogTest : public ::testing::Test {
protected:
    // The demo drive, offline: KEL 0602 with its descriptors.
    void LoadDemoDrive()
    {
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        NvDriveInfo& drive = sim.Drive();
        drive.m_Family = FamilyKEL;
        drive.m_DriveKind = NvDriveInfo::kKindAxis;
        ApplyFamilyCapabilities(drive, GetFamilyCapabilities(FamilyKEL, 602));
        RegisterDefaultItemsFileReader();
        drive.m_VersionFolder = "0602";
        ASSERT_TRUE(drive.LoadDescriptor("ENGLISH").Succeeded());
    }

    QApplication& app = testsupport::TestApplication();
    coretest::SimulatedDrive sim;
};

TEST(SmallDialogRules, TimeBaseAndPrefixSearch)
{
    EXPECT_EQ(smalldialogs::TimePerDivisionText(1000, 0.5), "50 ms");
    EXPECT_EQ(smalldialogs::TimePerDivisionText(3, 1.0), "0.3 ms");
    EXPECT_EQ(smalldialogs::TimePerDivisionText(12345, 1.0), "1.23e+03 ms");
    EXPECT_EQ(smalldialogs::TimePerDivisionText(0, 0.0), "0 ms");
    struct Limit {
        uint32_t samples;
        double period;
        bool valid;
    };
    for (const Limit& l : {Limit{1, 0.001, true}, Limit{0, 1.0, false}, Limit{10, 0.0, false}, Limit{10, -1.0, false},
                           Limit{10, 2147483646.0, true}, Limit{10, 2147483647.0, false}}) {
        SCOPED_TRACE(l.period);
        EXPECT_EQ(smalldialogs::IsTimeBaseValid(l.samples, l.period), l.valid) << l.samples;
    }

    const std::vector<std::string> boots = {"BOOT_QTL", "BOOT_PUX", "BOOT_BEX"};
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix(boots, "BOOT"), 1) << "the search starts after the first entry";
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix(boots, "boot_q"), 0) << "and wraps to it";
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix(boots, "boot_bex"), 2);
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix(boots, "X"), -1);
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix(boots, ""), -1);
    EXPECT_EQ(smalldialogs::FindEntryWithPrefix({}, "B"), -1);
    EXPECT_EQ(smalldialogs::Trimmed("  GV7 \t"), "GV7");
}

TEST_F(SmallDialogTest, TimeBaseRefusesWhatIsOutOfRange)
{
    NvTByDSelDlg dialog(nullptr);
    dialog.SetSamples(1000);
    dialog.SetPeriod(0.5);
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(Control<QLabel>(&dialog, 1635)->text(), QStringLiteral("50 ms"));
        auto* samples = Control<QLineEdit>(&dialog, 1632);
        auto* period = Control<QLineEdit>(&dialog, 1633);
        for (const auto& [s, p] : {std::pair{"0", "0.5"}, std::pair{"100", "0"}, std::pair{"x", "1"}}) {
            samples->setText(QString::fromLatin1(s));
            period->setText(QString::fromLatin1(p));
            Click(&dialog, kOkId);
            EXPECT_TRUE(dialog.isVisible()) << s << " " << p;
        }
        EXPECT_EQ(Control<QLabel>(&dialog, 1635)->text(), QStringLiteral("50 ms")) << "not recomputed";
        samples->setText(QStringLiteral("2000"));
        period->setText(QStringLiteral("0.25"));
        Click(&dialog, kOkId);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.GetSamples(), 2000u);
    EXPECT_DOUBLE_EQ(dialog.GetPeriod(), 0.25);
    ASSERT_EQ(sim.host.Boxes().size(), 3u);
    for (const win::BoxRecord& box : sim.host.Boxes()) {
        EXPECT_EQ(box.text, "Incorrect value");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags & win::MB_ICONMASK, win::MB_ICONERROR);
    }
}

TEST_F(SmallDialogTest, ListGivesTheArrayIndex)
{
    struct Case {
        const char* preselection;
        int clickRow;  // -1: OK as opened
        int index;
        bool box;
    };
    const std::vector<std::string> items = {"BOOT_QTL", "BOOT_PUX", "BOOT_BEX"};
    for (const Case& c : {Case{"", -1, 0, false}, Case{"boot_b", -1, 2, false}, Case{"BOOT_P", 2, 2, false},
                          Case{"ZZZ", -1, -1, true}}) {
        SCOPED_TRACE(c.preselection);
        sim.host.ClearBoxes();
        std::string preselection = c.preselection;
        NvSelListDlg dialog(nullptr, "Boot");
        dialog.SetItems(items);
        dialog.SetPreselection(preselection);
        preselection = "changed";  // the dialog keeps its own copy
        RunModal(dialog, [&] {
            testsupport::ProcessEvents();
            if (c.clickRow >= 0)
                Control<QListWidget>(&dialog, 1001)->setCurrentRow(c.clickRow);
            Click(&dialog, kOkId);
        });
        EXPECT_EQ(dialog.GetSelectedIndex(), c.index);
        ASSERT_EQ(sim.host.Boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(sim.host.Boxes()[0].text, LoadResourceString(kStringNoSuchEntry));
            EXPECT_EQ(sim.host.Boxes()[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
        }
    }

    // Shown in another order, the answer is still the array position.
    NvSelListDlg sorted(nullptr, "Boot");
    sorted.SetItems(items);
    RunModal(sorted, [&] {
        auto* list = Control<QListWidget>(&sorted, 1001);
        list->sortItems(Qt::AscendingOrder);
        list->setCurrentRow(0);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("BOOT_BEX"));
        Click(&sorted, kOkId);
    });
    EXPECT_EQ(sorted.GetSelectedIndex(), 2);

    QtShellDialogs dialogs;
    QTimer::singleShot(20, [] {
        if (QWidget* shown = QApplication::activeModalWidget())
            Click(shown, kOkId);
    });
    EXPECT_EQ(dialogs.ChooseFromList(nullptr, "Boot", items, 1), 1);
    QTimer::singleShot(20, [] {
        if (QWidget* shown = QApplication::activeModalWidget())
            Click(shown, kCancelId);
    });
    EXPECT_EQ(dialogs.ChooseFromList(nullptr, "Boot", items, 1), std::nullopt);
}

TEST_F(SmallDialogTest, VariablesByGroupOnTheDemoDrive)
{
    LoadDemoDrive();
    const CGroupList& groups = sim.Drive().m_Groups;
    const std::vector<smalldialogs::GroupEntry> entries =
        smalldialogs::VariableGroups(groups, NvDriveInfo::kKindAxis, 0, NvTarvikInfo::GetText(1, 11));
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.back().group, smalldialogs::kAllGroups);
    EXPECT_EQ(entries.back().text, "*) " + NvTarvikInfo::GetText(1, 11));
    std::vector<std::string> everyRow;
    for (size_t e = 0; e + 1 < entries.size(); ++e) {
        const CGrupo* group = groups.GetGroupAt(entries[e].group);
        EXPECT_EQ(entries[e].text, std::string(1, group->GetLetter()) + ") " + group->GetName());
        for (const auto& row : smalldialogs::VariableRows(groups, entries, static_cast<int>(e))) {
            EXPECT_EQ(row.mnemonic[0], group->GetLetter());
            everyRow.push_back(row.mnemonic);
        }
    }

    CItemSelectionDlg dialog(nullptr);
    dialog.SetSelectedItem(" GV7 ");
    dialog.SetCheck(true);
    dialog.SetPosition(40, 50);
    const int result = RunModal(dialog, [&] {
        auto* combo = Control<QComboBox>(&dialog, 1155);
        auto* list = Control<QTreeWidget>(&dialog, 1183);
        EXPECT_TRUE(combo->currentText().startsWith(QLatin1Char('G')));
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("GV7"));
        EXPECT_TRUE(list->currentItem()->isSelected());
        EXPECT_TRUE(Control<QCheckBox>(&dialog, 1404)->isChecked());
        dialogtest::Choose(combo, combo->count() - 1);
        std::vector<std::string> shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown.push_back(list->topLevelItem(i)->text(0).toStdString());
        EXPECT_EQ(shown, everyRow) << "every group's rows in combo order";
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        list->setCurrentItem(list->topLevelItem(2));
        Control<QCheckBox>(&dialog, 1404)->setChecked(false);
        Click(&dialog, kOkId);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedItem(), everyRow[2]);
    EXPECT_FALSE(dialog.GetCheck());

    // Nothing selected: the preselected name comes back.
    CItemSelectionDlg none(nullptr);
    none.SetSelectedItem("XV99");
    RunModal(none, [&] {
        EXPECT_EQ(Control<QTreeWidget>(&none, 1183)->currentItem(), nullptr);
        Click(&none, kOkId);
    });
    EXPECT_EQ(none.GetSelectedItem(), "XV99");
}

class WatchPage : public QWidget, public EditBoxResultReceiver {
public:
    void OnEditBoxResult(bool ok, const std::string& text) override { results.push_back({ok, text}); }
    std::vector<std::pair<bool, std::string>> results;
};

TEST_F(SmallDialogTest, EditBoxAnswersItsOwner)
{
    WatchPage page;
    QPointer<CEditBox> box = new CEditBox(&page, "Name", CEditBox::kRequestWatchName);
    testsupport::ProcessEvents();
    Control<QLineEdit>(box, 1215)->setText(QStringLiteral("typed"));
    box->close();  // the window's close button
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(box.isNull());
    box = new CEditBox(&page, "Name", CEditBox::kRequestWatchName);
    Control<QLineEdit>(box, 1215)->setText(QStringLiteral("PV12"));
    Click(box, kOkId);
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(box.isNull());
    box = new CEditBox(&page, "Name", 7);  // no callback for other requests
    Click(box, kOkId);
    testsupport::ProcessEvents(10);
    EXPECT_EQ(page.results, (std::vector<std::pair<bool, std::string>>{{false, ""}, {true, "PV12"}}));

    // An owner that goes first takes its box along, and nothing is called.
    auto* gone = new WatchPage;
    box = new CEditBox(gone, "Name", CEditBox::kRequestWatchName);
    delete gone;
    testsupport::ProcessEvents(10);
    EXPECT_TRUE(box.isNull());
}

TEST_F(SmallDialogTest, SecondValueFollowsTheFirstUntilEdited)
{
    NvDoubleInput dialog(nullptr);
    dialog.SetTexts("MEMORY", "From", "to");
    auto* first = Control<QLineEdit>(&dialog, 1099);
    auto* second = Control<QLineEdit>(&dialog, 1097);
    first->setText(QStringLiteral("100"));
    EXPECT_EQ(second->text(), QStringLiteral("100"));
    EXPECT_TRUE(dialog.IsLinked()) << "its own copy does not unlink";
    second->setText(QStringLiteral("200"));
    first->setText(QStringLiteral("300"));
    EXPECT_EQ(second->text(), QStringLiteral("200"));
    EXPECT_FALSE(dialog.IsLinked());
    Click(&dialog, kOkId);
    EXPECT_EQ(dialog.GetFirstValue(), "300");
    EXPECT_EQ(dialog.GetSecondValue(), "200");

    NvDoubleInput secondFirst(nullptr);
    Control<QLineEdit>(&secondFirst, 1097)->setText(QStringLiteral("9"));
    Control<QLineEdit>(&secondFirst, 1099)->setText(QStringLiteral("1"));
    EXPECT_EQ(Control<QLineEdit>(&secondFirst, 1097)->text(), QStringLiteral("9"));
}

TEST_F(SmallDialogTest, SingleInputAndQuestion)
{
    NvSingleInput input(nullptr);
    input.SetCaption("Value");
    input.SetValue("12");
    input.SetDigitsOnly(true);
    EXPECT_EQ(RunModal(input, [&] {
                  auto* edit = Control<QLineEdit>(&input, 1096);
                  EXPECT_EQ(edit->text(), QStringLiteral("12"));
                  edit->insert(QStringLiteral("a"));  // not a digit: refused
                  edit->insert(QStringLiteral("3"));
                  Click(&input, kOkId);
              }),
              QDialog::Accepted);
    EXPECT_EQ(input.GetValue(), "123");
    EXPECT_EQ(input.windowTitle(), QStringLiteral("Value"));

    NvQuestionBox question(nullptr);
    question.SetCaption(NvTarvikInfo::GetText(0, 29));
    question.SetQuestion(NvTarvikInfo::GetText(1, 29));
    question.SetOkText(NvTarvikInfo::GetText(2, 29));
    question.SetCancelText(NvTarvikInfo::GetText(3, 29));
    EXPECT_EQ(Control<QLabel>(&question, 1630)->text().toStdString(), NvTarvikInfo::GetText(1, 29));
    EXPECT_EQ(Control<QPushButton>(&question, kOkId)->text().toStdString(), NvTarvikInfo::GetText(2, 29));
    EXPECT_EQ(RunModal(question, [&] { Click(&question, kCancelId); }), QDialog::Rejected);
}

// A grid that records what the dialog asks of it.
class RecordingGrid : public BitGrid {
public:
    struct Bound {
        int drive;
        std::string parameter;
        int set;
        uint32_t mask;
    };
    RecordingGrid(QWidget* parent, win::WindowId window) : widget(new QTableWidget(parent)), parentWindow(window)
    {
        widget->setObjectName(QStringLiteral("1390"));
    }
    QWidget* Widget() override { return widget; }
    int Bind(int drive, const std::string& parameter, int set, uint32_t mask) override
    {
        bound.push_back({drive, parameter, set, mask});
        return 0;
    }
    void Refresh() override
    {
        ++refreshes;
        win::PostMessage(parentWindow, VN_GRIDPARBITABIT_CHANGED, 0, 0);
    }
    QTableWidget* widget;
    win::WindowId parentWindow;
    std::vector<Bound> bound;
    int refreshes = 0;
};

TEST_F(SmallDialogTest, BitDialogBindsTheGridToTheActiveSet)
{
    LoadDemoDrive();
    NvTarvikInfo::SetActiveSet(0, 3);
    RecordingGrid* grid = nullptr;
    SetBitGridFactory([&grid](QWidget* parent, win::WindowId window) {
        auto made = std::make_unique<RecordingGrid>(parent, window);
        grid = made.get();
        return made;
    });
    {
        NvBitABitDlg dialog(nullptr);
        dialog.m_Drive = 0;
        dialog.m_Parameter = "PP1";
        RunModal(dialog, [&] {
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->bound.size(), 1u);
            EXPECT_EQ(grid->bound[0].drive, 0);
            EXPECT_EQ(grid->bound[0].parameter, "PP1");
            EXPECT_EQ(grid->bound[0].set, 3);
            EXPECT_EQ(grid->bound[0].mask, 511u);
            EXPECT_EQ(grid->refreshes, 1);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PP1"));
            win::PostMessage(dialog.Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 100);
            sim.Pump();
            EXPECT_EQ(grid->refreshes, 2);
        });
    }
    {
        grid = nullptr;
        NvBitABitDlg empty(nullptr);  // no drive: nothing bound
        RunModal(empty, [&] {});
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->bound.empty());
        EXPECT_EQ(grid->refreshes, 0);
    }
    SetBitGridFactory(nullptr);
}

// The windows of the other subsystems reach these dialogs through the
// shell's dialog service: each call opens the real dialog with what it was
// given and answers with what the user left in it.
TEST_F(SmallDialogTest, TheDialogServiceOpensTheRealDialogs)
{
    LoadDemoDrive();
    QtShellDialogs dialogs;
    // Acts on the modal dialog the next call shows: checks its id, fills
    // edits by id, presses a button.
    const auto answer = [](int dialog, std::vector<std::pair<int, const char*>> edits, int button) {
        QTimer::singleShot(20, [=] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->objectName(), QString::number(dialog));
            for (const auto& [id, text] : edits)
                if (auto* edit = Control<QLineEdit>(shown, id))
                    edit->setText(QString::fromLatin1(text));
            Click(shown, button);
            if (shown == QApplication::activeModalWidget())
                static_cast<QDialog*>(shown)->reject();
        });
    };

    answer(CItemSelectionDlg::kDialogId, {}, kOkId);
    const auto item = dialogs.SelectItem(nullptr, {40, 50, " GV7 ", true, true});
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->item, "GV7");
    EXPECT_TRUE(item->check);
    answer(CItemSelectionDlg::kDialogId, {}, kCancelId);
    EXPECT_FALSE(dialogs.SelectItem(nullptr, {}).has_value());

    answer(NvTByDSelDlg::kDialogId, {{1632, "2000"}}, kOkId);
    const auto base = dialogs.SelectTimeBase(nullptr, {1000, 0.5});
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->samples, 2000u);
    EXPECT_DOUBLE_EQ(base->period, 0.5);

    answer(NvSingleInput::kDialogId, {{1096, "1A"}}, kOkId);
    EXPECT_EQ(dialogs.InputValue(nullptr, "Address", "00000000", false), "1A");
    answer(NvSingleInput::kDialogId, {}, kCancelId);
    EXPECT_EQ(dialogs.InputValue(nullptr, "Address", "0", true), std::nullopt);

    answer(NvDoubleInput::kDialogId, {{1099, "16"}}, kOkId);
    EXPECT_EQ(dialogs.InputTwoValues(nullptr, "MEMORY", "From", "to", false),
              std::make_optional(std::make_pair(std::string("16"), std::string("16"))));

    answer(CPassDlg::kDialogId, {{1036, "4711"}}, kOkId);
    EXPECT_EQ(dialogs.AskServiceCode(nullptr, "Code"), "4711");
    answer(CPassDlg::kDialogId, {{1036, "4711"}}, kCancelId);
    EXPECT_EQ(dialogs.AskServiceCode(nullptr, "Code"), std::nullopt);

    answer(CPasswordDialog::kDialogId, {{1036, "wrong"}}, kCancelId);
    EXPECT_EQ(dialogs.AskBootLevel(nullptr, "VELTO"), "VELTO") << "Cancel keeps the level word";

    // The edit box is modeless: the call returns at once and the owner hears
    // of the result when the box closes.
    WatchPage page;
    EXPECT_TRUE(dialogs.OpenEditBox(&page, "Name", CEditBox::kRequestWatchName));
    testsupport::ProcessEvents();
    QPointer<QWidget> box;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QString::number(CEditBox::kDialogId) && widget->isVisible())
            box = widget;
    ASSERT_TRUE(box);
    Control<QLineEdit>(box, 1215)->setText(QStringLiteral("PV12"));
    Click(box, kOkId);
    testsupport::ProcessEvents(10);
    EXPECT_EQ(page.results, (std::vector<std::pair<bool, std::string>>{{true, "PV12"}}));
}

TEST_F(SmallDialogTest, EveryDialogShowsItsWholeText)
{
    LoadDemoDrive();
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvSingleInput>(nullptr);
            d->setWindowTitle(QStringLiteral("Value"));
            return d;
        },
        "NvSingleInput");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvDoubleInput>(nullptr);
            d->SetTexts("MEMORY", "From", "to");
            return d;
        },
        "NvDoubleInput");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvQuestionBox>(nullptr);
            d->SetCaption(NvTarvikInfo::GetText(0, 29));
            d->SetQuestion(NvTarvikInfo::GetText(1, 29));
            d->SetOkText(NvTarvikInfo::GetText(2, 29));
            d->SetCancelText(NvTarvikInfo::GetText(3, 29));
            return d;
        },
        "NvQuestionBox");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvSelListDlg>(nullptr, "Boot");
            d->SetItems({"BOOT_QTL", "BOOT_PUX", "BOOT_BEX"});
            return d;
        },
        "NvSelListDlg");
    dialogtest::ExpectWholeTexts([] { return std::make_unique<CEditBox>(nullptr, "Name", 0); }, "CEditBox");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvTByDSelDlg>(nullptr);
            d->SetSamples(1000);
            d->SetPeriod(0.5);
            d->Populate();
            return d;
        },
        "NvTByDSelDlg");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<NvBitABitDlg>(nullptr);
            d->m_Drive = 0;
            d->m_Parameter = "PP1";
            d->Populate();
            return d;
        },
        "NvBitABitDlg");
    dialogtest::ExpectWholeTexts(
        [] {
            auto d = std::make_unique<CItemSelectionDlg>(nullptr);
            d->SetSelectedItem("GV7");
            d->Populate();
            return d;
        },
        "CItemSelectionDlg");
}

}  // namespace
