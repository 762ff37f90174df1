// The parameter table view in the running program against the simulated
// drives, driven by control id: tables sent, read, saved and loaded, values
// applied online and offline, the store follow-up through the command bar,
// the command bar's read request, and the faults of the work and parameter
// files.
#include "tests/setup/params/ParamsFixture.h"

#include "platform/vcom/LineTiming.h"
#include "platform/win/textfile.h"
#include "setup/ui/ShellMessages.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/CGrupo.h"
#include "setup/model/ParameterKinds.h"
#include "setup/params/CParameterConfigurationView.h"
#include "setup/params/CParameterListCtrl.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/ui/MotorSelectDialogs.h"
#include "setup/params/ParamsTexts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using paramstest::ParamsShell;
using testsupport::FindControl;
using win::qt::FromQString;
using win::qt::ToQString;

std::string Text9(int index)
{
    return NvTarvikInfo::GetText(index, 9);
}

// The texts of the row of a mnemonic (column 0 without set), empty when not listed.
QStringList RowTexts(CParameterConfigurationView* view, const std::string& mnemonic)
{
    auto* list = FindControl<QTableView>(view, 1021);
    QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString first = model->index(row, 0).data().toString();
        if (first == ToQString(mnemonic) || first.startsWith(ToQString(mnemonic + "."))) {
            QStringList texts;
            for (int column = 0; column < model->columnCount(); ++column)
                texts.append(model->index(row, column).data().toString());
            return texts;
        }
    }
    return {};
}

// The OEM level, where the current loop's parameters are listed.
CParameterConfigurationView* OpenAtLevel2(ParamsShell& shell)
{
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    testsupport::ProcessEvents(20);
    auto* view = shell.Open<CParameterConfigurationView>(ID_PARAMETER_VIEW, 0);
    if (view) {
        // All groups.
        auto* groups = FindControl<QComboBox>(view, 1155);
        groups->setCurrentIndex(groups->count() - 1);
        emit groups->activated(groups->count() - 1);
    }
    return view;
}

void GoTo(CParameterConfigurationView* view, const char* text)
{
    FindControl<QLineEdit>(view, 1032)->setText(QString::fromLatin1(text));
    FindControl<QPushButton>(view, 1033)->click();
    testsupport::ProcessEvents(10);
}

CParametro* Item(ParamsShell&, const char* mnemonic)
{
    return NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindItem(mnemonic);
}

bool Disconnect(ParamsShell& shell)
{
    NvTarvikInfo::Disconnect();
    const bool done = shell.shell.WaitDisconnected();
    testsupport::ProcessEvents(50);
    return done;
}

TEST(ParameterView, KelAxisSendsReadsSavesAndLoadsTables)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(shell.Drive().m_ParamReadMode, NvDriveInfo::kReadStream);
    // Read mode 2: no send or read button; the value and drive value columns.
    EXPECT_TRUE(FindControl<QPushButton>(view, 1012)->isHidden());
    EXPECT_TRUE(FindControl<QPushButton>(view, 1014)->isHidden());
    EXPECT_TRUE(FindControl<QPushButton>(view, 1016)->isHidden());
    auto* list = FindControl<QTableView>(view, 1021);
    ASSERT_EQ(list->model()->columnCount(), 5);
    EXPECT_EQ(FromQString(list->model()->headerData(4, Qt::Horizontal).toString()), Text9(9));
    // The value columns' tips say what each holds and what the cyan means.
    EXPECT_EQ(FromQString(list->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString()), Text9(31));
    EXPECT_EQ(FromQString(list->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString()), Text9(32));

    // Send: the work file holds the table, the drive takes it; the box
    // names the drive's file.
    view->SendToDrive();
    ASSERT_EQ(shell.boxes.texts.size(), 1u);
    EXPECT_EQ(shell.boxes.texts[0], FillTextFields(Text9(22), {"1.PAR"}));
    EXPECT_NE(shell.boxes.texts[0].find("1.PAR"), std::string::npos);
    const std::string work = shell.shell.Folder() / "TMP/TMP.TMP";
    EXPECT_NE(win::ReadFileBytes(work).value_or("").find("CP10 "), std::string::npos);

    // Read: the drive's table arrives in the second values.
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("CP10", "1234"); });
    view->ReadFromDrive();
    EXPECT_EQ(RowTexts(view, "CP10").value(4), "12.34");

    // Save: header lines, the date line, the table; connected, no file label.
    const std::string saved = shell.shell.Folder() / "saved.par";
    shell.dialogs.Answer({saved});
    view->OnSaveFile();
    const std::vector<std::string> header = win::ReadLines(shell.shell.Folder() / "CONFIG/HEADER.TXT").value();
    const std::vector<std::string> lines = win::ReadLines(saved).value_or(std::vector<std::string>{});
    ASSERT_GT(lines.size(), header.size() + 1);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), lines.begin()));
    EXPECT_EQ(lines[header.size()].substr(0, 2), ";;");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("CP10 "); }),
              lines.end());
    EXPECT_EQ(view->FileLabel(), "?");
    EXPECT_EQ(shell.dialogs.requests.back().title, Text9(13));
    EXPECT_FALSE(shell.dialogs.requests.back().open);

    // Load a mnemonic file, then an identifier file (PP1 is 33858).
    shell.shell.Folder().Write("load.par", "; comment\r\nCP10 777\r\n");
    shell.dialogs.Answer({shell.shell.Folder() / "load.par"});
    view->OnLoadFile();
    EXPECT_EQ(RowTexts(view, "CP10").value(3), "7.77");
    EXPECT_EQ(view->FileLabel(), std::string(shell.shell.Folder() / "load.par"));
    EXPECT_FALSE(FindControl<QLabel>(view, 1159)->isHidden());
    shell.shell.Folder().Write("ident.par", "33858=12345\r\n");
    shell.dialogs.Answer({shell.shell.Folder() / "ident.par"});
    view->OnLoadFile();
    EXPECT_EQ(Item(shell, "PP1")->GetValueText(false, 0), "12345");
    // A file that cannot be opened.
    shell.dialogs.Answer({shell.shell.Folder() / "missing.par"});
    view->OnLoadFile();
    EXPECT_EQ(shell.boxes.texts.back(), NvTarvikInfo::GetText(kTextParameterFileNotLoaded));
}

// A file that is not whole loads nothing: the values and the file label of
// the file before stay, and the box names what is wrong.
TEST(ParameterView, ADamagedParameterFileLoadsNothingAndSaysWhy)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Disconnect(shell));
    const std::string good = shell.shell.Folder() / "good.par";
    shell.shell.Folder().Write("good.par", "CP10 777\r\n");
    shell.dialogs.Answer({good});
    view->OnLoadFile();
    const std::string label = view->FileLabel();
    ASSERT_EQ(label, good);
    ASSERT_EQ(RowTexts(view, "CP10").value(3), "7.77");
    const std::string pp1 = Item(shell, "PP1")->GetValueText(false, 0);

    std::string noise(200 * 1024, '\0');
    uint32_t state = 24;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    const struct {
        const char* name;
        std::string text;
        std::string named;  // in the box
    } cases[] = {
        {"random bytes", noise, "The parameter file"},
        {"a line damaged midway", "CP10 555\r\nPP1 10\r\n#?garbage\r\n", "line 3"},
        {"an identifier file broken part-way", "[P]\r\n33858=5\r\nCP10 555\r\n", "line 3"},
        {"a value beyond its item's length", "CP10 555\r\nAP4 1099511627775\r\n", "AP4 1099511627775"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.texts.clear();
        shell.shell.Folder().Write("damaged.par", c.text);
        shell.dialogs.Answer({shell.shell.Folder() / "damaged.par"});
        view->OnLoadFile();
        ASSERT_EQ(shell.boxes.texts.size(), 1u);
        const std::string& box = shell.boxes.texts[0];
        EXPECT_NE(box.find("damaged.par"), std::string::npos) << box;
        EXPECT_NE(box.find(c.named), std::string::npos) << box;
        EXPECT_EQ(view->FileLabel(), label);
        EXPECT_EQ(RowTexts(view, "CP10").value(3), "7.77");
        EXPECT_EQ(Item(shell, "PP1")->GetValueText(false, 0), pp1);
    }
}

// The table moves while the window goes on: a timer of the window's thread
// ticks while the transfer's progress task is shown, and what the user types
// meanwhile is held off.
TEST(ParameterView, TheWindowGoesOnWhileTheTableMoves)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    auto* goTo = FindControl<QLineEdit>(view, 1032);
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"send", [&] { view->SendToDrive(); }},
        {"read", [&] { view->ReadFromDrive(); }},
    };
    shell.Simulator().SetPacing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo->clear();
        int ticksWithTask = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (NvTarvikInfo::GetTaskCount() == 0)
                return;
            ++ticksWithTask;
            QTest::keyClicks(goTo, QStringLiteral("x"));
        });
        watch.start(5);
        c.run();
        watch.stop();
        EXPECT_GT(ticksWithTask, 0);
        EXPECT_TRUE(goTo->text().isEmpty()) << "typed while the table moved";
    }
    shell.Simulator().SetPacing(false);
}

TEST(ParameterView, SendWithAnUnwritableWorkFileReportsAndSendsNothing)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    // TMP is a file: TMP\TMP.TMP cannot be made.
    std::filesystem::remove_all(shell.shell.Folder() / "TMP");
    shell.shell.Folder().Write("TMP", "not a folder");
    const std::string before = shell.DriveValue("CP10");
    Item(shell, "CP10")->SetValueText("4321", false, 0);
    view->SendToDrive();
    ASSERT_EQ(shell.boxes.texts.size(), 1u);
    const std::string& box = shell.boxes.texts[0];
    EXPECT_NE(box.find("TMP.TMP"), std::string::npos) << box;
    EXPECT_EQ(box.find(Text9(22)), std::string::npos);
    EXPECT_EQ(shell.DriveValue("CP10"), before);
    EXPECT_TRUE(FindControl<QPushButton>(view, 1012)->isEnabled());
}

TEST(ParameterView, OfflineSaveFailureIsReportedAndKeepsTheFileLabel)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Disconnect(shell));
    ASSERT_NE(shell.Find<CParameterConfigurationView>(), nullptr);
    EXPECT_FALSE(FindControl<QPushButton>(view, 1016)->isHidden());
    EXPECT_EQ(FindControl<QTableView>(view, 1021)->model()->columnCount(), 4);

    const std::string good = shell.shell.Folder() / "good.par";
    shell.dialogs.Answer({good});
    view->OnSaveFile();
    const std::string label = good;
    EXPECT_EQ(view->FileLabel(), label);
    EXPECT_EQ(FromQString(FindControl<QLabel>(view, 1159)->text()), label);
    shell.dialogs.Answer({shell.shell.Folder() / "no/such/folder/bad.par"});
    view->OnSaveFile();
    ASSERT_EQ(shell.boxes.texts.size(), 1u);
    EXPECT_NE(shell.boxes.texts[0].find("bad.par"), std::string::npos);
    EXPECT_NE(shell.boxes.texts[0].find(std::strerror(ENOENT)), std::string::npos) << shell.boxes.texts[0];
    EXPECT_EQ(view->FileLabel(), label);
    // The start folder of the next dialog is the label's folder.
    shell.dialogs.AnswerCancel();
    view->OnSaveFile();
    EXPECT_TRUE(std::filesystem::equivalent(shell.dialogs.requests.back().initialFolder,
                                            std::filesystem::path(good).parent_path()));
}

TEST(ParameterView, ApplyOnlineWritesAndOfflineStores)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    GoTo(view, "CP10");
    ASSERT_EQ(view->CurrentMnemonic(), "CP10");
    auto* edit = FindControl<QLineEdit>(view, 1025);
    ASSERT_FALSE(edit->isHidden());
    edit->setText("12.5");
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(shell.DriveValue("CP10"), "1250");
    EXPECT_EQ(RowTexts(view, "CP10").value(3), "12.5");
    // An invalid value: hint 19, nothing written.
    edit->setText("99999");
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(FromQString(FindControl<QPushButton>(view, 1028)->text()), Text9(19));
    EXPECT_EQ(shell.DriveValue("CP10"), "1250");

    ASSERT_TRUE(Disconnect(shell));
    GoTo(view, "CP10");
    edit->setText("13");
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(Item(shell, "CP10")->GetValueText(true, 0), "13");
    EXPECT_EQ(RowTexts(view, "CP10").value(3), "13");
    EXPECT_EQ(shell.DriveValue("CP10"), "1250");
    EXPECT_TRUE(shell.boxes.texts.empty());

    // Connected again, the descriptors loaded anew and the views told: the
    // rows find their items again by key, and the value is written.
    ASSERT_EQ(NvTarvikInfo::ConnectWithSettings(), 1);
    ASSERT_TRUE(apptest::ShellFixture::WaitConnected());
    view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    GoTo(view, "CP10");
    ASSERT_TRUE(NvTarvikInfo::ReloadDrive(NvTarvikInfo::GetCurrentDrive(), true, false));
    NvTarvikInfo::Notify(APPN_UPDATEVIEWS, 0);
    testsupport::ProcessEvents(50);
    EXPECT_EQ(view->CurrentMnemonic(), "CP10");
    edit = FindControl<QLineEdit>(view, 1025);
    edit->setText("14");
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(shell.DriveValue("CP10"), "1400");
    EXPECT_EQ(RowTexts(view, "CP10").value(3), "14");
}

// The share of a row's pixels drawn in a colour.
double ShareOfRowIn(QTableView* list, int row, const QColor& color)
{
    const QImage image = list->viewport()->grab().toImage();
    const QAbstractItemModel* model = list->model();
    const QRect rect = list->visualRect(model->index(row, 0))
                           .united(list->visualRect(model->index(row, model->columnCount() - 1)))
                           .intersected(image.rect());
    int in = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            in += image.pixelColor(x, y).rgb() == color.rgb();
    return rect.isEmpty() ? 0.0 : static_cast<double>(in) / (rect.width() * rect.height());
}

void FocusList(QTableView* list)
{
    list->window()->activateWindow();
    QApplication::setActiveWindow(list->window());
    list->setFocus(Qt::OtherFocusReason);
    testsupport::ProcessEvents(10);
}

TEST(ParameterView, TheSelectedRowShowsWhileTheListHasTheFocusAndKeysMoveAsInAList)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    auto* list = dynamic_cast<CParameterListCtrl*>(FindControl<QTableView>(view, 1021));
    ASSERT_NE(list, nullptr);
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        if (!connected) {
            ASSERT_TRUE(Disconnect(shell));
        }
        ASSERT_EQ(list->IsConnected(), connected);
        GoTo(view, "CP10");
        FocusList(list);
        ASSERT_TRUE(list->hasFocus());
        const int row = list->currentIndex().row();
        ASSERT_GE(row, 0);
        ASSERT_EQ(view->CurrentMnemonic(), "CP10");
        const RowColors selected = RowDrawColors(connected, true);
        const RowColors other = RowDrawColors(connected, false);
        EXPECT_EQ(list->ColorsOfRow(row).back, selected.back);
        // Drawn so: the row's own background is the selected one.
        EXPECT_GT(ShareOfRowIn(list, row, selected.back), 0.5);
        EXPECT_GT(ShareOfRowIn(list, row + 1, other.back), 0.5);

        // The arrows move between rows; the new row is drawn selected.
        QTest::keyClick(list, Qt::Key_Down);
        testsupport::ProcessEvents(10);
        EXPECT_EQ(list->currentIndex().row(), row + 1);
        EXPECT_NE(view->CurrentMnemonic(), "CP10");
        EXPECT_GT(ShareOfRowIn(list, row + 1, selected.back), 0.5);
        EXPECT_GT(ShareOfRowIn(list, row, other.back), 0.5);
        QTest::keyClick(list, Qt::Key_Up);
        testsupport::ProcessEvents(10);
        EXPECT_EQ(view->CurrentMnemonic(), "CP10");

        // Tab leaves the list for the next control, the row stays current.
        QTest::keyClick(list, Qt::Key_Tab);
        testsupport::ProcessEvents(10);
        EXPECT_FALSE(list->hasFocus());
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(list->currentIndex().row(), row);
        EXPECT_EQ(view->CurrentMnemonic(), "CP10");
    }
}

TEST(ParameterView, EscapeInAValueFieldPutsTheShownValueBack)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    auto* listed = dynamic_cast<CVParameter*>(Item(shell, "CP11"));
    ASSERT_NE(listed, nullptr);
    listed->SetEnumValues({"10", "1"});
    listed->SetEnumTexts({"Ten", "One"});
    listed->SetValueText("1", false, 0);
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("CP11", "1"); });
    const struct {
        const char* mnemonic;
        int field;  // 1025 the edit, 1040 the value list
    } cases[] = {{"CP10", 1025}, {"CP11", 1040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        GoTo(view, c.mnemonic);
        ASSERT_EQ(view->CurrentMnemonic(), c.mnemonic);
        QWidget* control = FindControl<QWidget>(view, c.field);
        ASSERT_FALSE(control->isHidden());
        QLineEdit* field = c.field == 1025 ? static_cast<QLineEdit*>(control) : static_cast<QComboBox*>(control)->lineEdit();
        const QString shown = field->text();
        const std::string before = shell.DriveValue(c.mnemonic);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "77");
        ASSERT_EQ(field->text(), "77");
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(FromQString(FindControl<QPushButton>(view, 1028)->text()), Text9(15));
        // What was typed is gone: Enter and Apply write nothing.
        QTest::keyClick(field, Qt::Key_Return);
        FindControl<QPushButton>(view, 1029)->click();
        testsupport::ProcessEvents(10);
        EXPECT_EQ(shell.DriveValue(c.mnemonic), before);
        EXPECT_TRUE(shell.boxes.texts.empty());
    }
}

TEST(ParameterView, FileDialogsStartInTheLastFolderOrTheWorkFolderAndTheLabelKeepsTheCase)
{
    namespace fs = std::filesystem;
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    const fs::path home = shell.shell.Folder().Path();
    fs::create_directories(home / "WORK");
    fs::create_directories(home / "Tables" / "Axis A");
    const auto setWorkFolder = [](const std::string& folder) {
        CMMISettings settings = NvTarvikInfo::GetMmiSettings();
        settings.WorkDir = folder;
        NvTarvikInfo::SetMmiSettings(settings);
    };
    const auto startFolder = [&] {
        shell.dialogs.AnswerCancel();
        view->OnSaveFile();
        return fs::path(shell.dialogs.requests.back().initialFolder);
    };
    const struct {
        const char* name;
        std::string lastFolder;
        const char* workFolder;
        fs::path expect;
    } cases[] = {
        {"the last folder, relative to the program folder", "WORK", "WORK", home / "WORK"},
        {"the last folder as it stands", (home / "Tables" / "Axis A").string() + "/", "WORK", home / "Tables" / "Axis A"},
        {"a missing last folder: the work folder", "/no/such/folder/", "WORK", home / "WORK"},
        {"no folder at all: the program folder", "", "NO-SUCH-WORK", home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::SetLastFolder(c.lastFolder);
        setWorkFolder(c.workFolder);
        const fs::path start = startFolder();
        EXPECT_TRUE(start.is_absolute()) << start;
        std::error_code error;
        EXPECT_TRUE(fs::equivalent(start, c.expect, error)) << start << " for " << c.expect;
    }
    setWorkFolder("WORK");

    // A file chosen moves the last folder: the next dialog starts there.
    const fs::path saved = home / "Tables" / "Axis A" / "Saved.par";
    NvTarvikInfo::SetLastFolder("WORK");
    shell.dialogs.Answer({saved});
    view->OnSaveFile();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(fs::equivalent(startFolder(), saved.parent_path()));

    // Offline the label shows the file as chosen, its case kept, and names
    // the file it shows.
    ASSERT_TRUE(Disconnect(shell));
    NvTarvikInfo::SetLastFolder("WORK");
    shell.dialogs.Answer({saved});
    view->OnLoadFile();
    EXPECT_EQ(view->FileLabel(), saved.string());
    EXPECT_EQ(FromQString(FindControl<QLabel>(view, 1159)->text()), saved.string());
    EXPECT_TRUE(fs::exists(view->FileLabel()));
    EXPECT_TRUE(fs::equivalent(startFolder(), saved.parent_path()));
}

// A value whose write got no answer may be in the drive: the row and the
// value edit show what the drive holds once the core has read it back, or
// "-" when that read fails too.
TEST(ParameterView, ApplyWhoseAnswerIsLostShowsWhatTheDriveHolds)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    GoTo(view, "AP3");
    ASSERT_EQ(view->CurrentMnemonic(), "AP3");
    auto* edit = FindControl<QLineEdit>(view, 1025);
    ASSERT_FALSE(edit->isHidden());
    const struct {
        const char* name;
        int lostAnswers;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"the read back answered", vcom::kAttempts, "55", "55"},
        {"the read back lost too", -1, "60", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.texts.clear();
        drivesim::DriveFaults faults;
        faults.loseAnswers = c.lostAnswers;
        shell.Simulator().SetFaults(faults);
        edit->setText(QString::fromLatin1(c.typed));
        FindControl<QPushButton>(view, 1029)->click();
        shell.Simulator().SetFaults({});
        testsupport::ProcessEvents(50);
        EXPECT_EQ(shell.DriveValue("AP3"), c.typed);
        EXPECT_EQ(Item(shell, "AP3")->GetValueText(true, 0), c.shown);
        EXPECT_EQ(RowTexts(view, "AP3").value(3), c.shown);
        EXPECT_EQ(FromQString(edit->text()), c.shown);
        ASSERT_EQ(shell.boxes.texts.size(), 1u);
        EXPECT_EQ(shell.boxes.texts[0].rfind("<ERROR 4001><AP3>", 0), 0u) << shell.boxes.texts[0];
    }
}

TEST(ParameterView, SortsByTitleAndShowsTheChosenSet)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    auto* list = FindControl<QTableView>(view, 1021);
    QAbstractItemModel* model = list->model();
    ASSERT_GT(model->rowCount(), 2);
    const auto column = [&](int c) {
        std::vector<std::string> texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.push_back(FromQString(model->index(row, c).data().toString()));
        return texts;
    };
    const std::vector<std::string> before = column(0);
    emit list->horizontalHeader()->sectionClicked(3);  // a value column: no sort
    EXPECT_EQ(column(0), before);
    emit list->horizontalHeader()->sectionClicked(1);
    std::vector<std::string> names = column(1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    emit list->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(0), before);  // the key order is the list's own

    auto* sets = FindControl<QComboBox>(view, 1088);
    if (sets->isHidden())
        GTEST_SKIP() << "no parameter with sets";
    sets->setCurrentIndex(3);
    emit sets->activated(3);
    bool withSet = false;
    for (const std::string& mnemonic : column(0))
        withSet = withSet || mnemonic.ends_with(".3");
    EXPECT_TRUE(withSet);
}

TEST(ParameterView, ListedValueByExactMatchAndAnUntouchedApplyWritesNothing)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    auto* item = dynamic_cast<CVParameter*>(Item(shell, "CP11"));
    ASSERT_NE(item, nullptr);
    item->SetEnumValues({"10", "1"});
    item->SetEnumTexts({"Ten", "One"});
    item->SetValueText("1", false, 0);
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("CP11", "2"); });
    GoTo(view, "CP11");
    auto* values = FindControl<QComboBox>(view, 1040);
    ASSERT_FALSE(values->isHidden());
    EXPECT_EQ(values->currentIndex(), 1);
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(shell.DriveValue("CP11"), "2");  // nothing written
    // Chosen: the listed value itself is written.
    values->setCurrentIndex(0);
    item->SetEnumValues({"10", "1"});
    item->SetValueText("10", false, 0);
    GoTo(view, "CP11");
    EXPECT_EQ(values->currentIndex(), 0);
    values->setCurrentIndex(1);
    FindControl<QPushButton>(view, 1029)->click();
    EXPECT_EQ(shell.DriveValue("CP11"), "1");
    // A value that is not listed selects nothing.
    item->SetValueText("7", false, 0);
    GoTo(view, "CP11");
    EXPECT_EQ(values->currentIndex(), -1);
}

TEST(ParameterView, StoreFollowUpThroughTheCommandBarAndTheBarsReadRequest)
{
    ParamsShell shell;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    const std::string work = shell.shell.Folder() / "TMP/TMP.TMP";
    std::filesystem::remove(work);
    auto* store = FindControl<QPushButton>(view, 1076);
    store->click();
    EXPECT_TRUE(view->IsCommandPending());
    EXPECT_FALSE(store->isEnabled());
    // GC1 ends; read mode 2: the table is read, then GC4 (or GC11, GV11) runs.
    ASSERT_TRUE(apptest::ShellFixture::WaitUntil([&] { return !view->IsCommandPending(); }));
    EXPECT_TRUE(std::filesystem::exists(work));
    ASSERT_TRUE(apptest::ShellFixture::WaitConnected());
    EXPECT_TRUE(store->isEnabled());
    EXPECT_TRUE(shell.shell.Frame().isEnabled());

    // The command bar asks the view in slot 0 to read the table.
    std::filesystem::remove(work);
    shell.Simulator().With([](drivesim::DriveModel& model) { model.SetValue("CP10", "555"); });
    win::SendMessage(shell.Drive().GetDocWindow(0), ReadFromDriveMessage(), 0, 0);
    EXPECT_TRUE(std::filesystem::exists(work));
    EXPECT_EQ(RowTexts(view, "CP10").value(4), "5.55");
}

// The motor dialog of the program that is open, or null.
MotorSelectDialogBase* OpenMotorDialog()
{
    MotorSelectDialogBase* found = nullptr;
    testsupport::ProcessEventsUntil(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<MotorSelectDialogBase*>(widget); dialog && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        },
        10000);
    return found;
}

// Cancels a motor dialog and waits until it is gone and its opener usable.
bool CancelMotorDialog(MotorSelectDialogBase* dialog, QWidget* opener)
{
    QPointer<MotorSelectDialogBase> alive(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    return testsupport::ProcessEventsUntil([&] { return alive.isNull() && opener->isEnabled(); }, 10000);
}

TEST(ParameterView, MotorButtonsChooseTheDialogAndItsArguments)
{
    ParamsShell shell;
    InstallMotorSelectDialogs();
    struct Uninstall {
        ~Uninstall() { SetMotorDialogService(nullptr); }
    } uninstall;
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    const int drive = NvTarvikInfo::GetCurrentDrive();
    // MP1 has no value controls: the motor button stands in their place.
    GoTo(view, "MP1");
    auto* motor = FindControl<QPushButton>(view, 1048);
    ASSERT_FALSE(motor->isHidden());
    EXPECT_TRUE(FindControl<QLineEdit>(view, 1025)->isHidden());
    motor->click();
    // V06.02 connected: dialog 173, mode 0, the MP1 text, the rating, RV7.
    MotorSelectDialogBase* dialog = OpenMotorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "173");
    EXPECT_NE(dynamic_cast<CMotorSelectDialog*>(dialog), nullptr);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_EQ(dialog->Request().drive, drive);
    EXPECT_EQ(dialog->Mode(), 0);
    EXPECT_EQ(FromQString(dialog->MotorEdit()->text()), Item(shell, "MP1")->GetValueText(true, 0));
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->Request().rating), NvTarvikInfo::GetRatedCurrent(drive));
    EXPECT_EQ(FromQString(FindControl<QLabel>(dialog, 1524)->text()), "KEL-S0 power stage 15 A, resolver feedback");
    ASSERT_TRUE(CancelMotorDialog(dialog, view));
    // The initialise button: the same dialog in mode 1, no motor text.
    FindControl<QPushButton>(view, 1077)->click();
    dialog = OpenMotorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "173");
    EXPECT_EQ(dialog->Mode(), 1);
    EXPECT_EQ(FromQString(dialog->MotorEdit()->text()), "");
    EXPECT_EQ(FromQString(FindControl<QLabel>(dialog, 1524)->text()), "KEL-S0 power stage 15 A, resolver feedback");
    ASSERT_TRUE(CancelMotorDialog(dialog, view));
    // Offline: the other dialog, drive 0, no texts, no rating.
    ASSERT_TRUE(Disconnect(shell));
    GoTo(view, "MP1");
    ASSERT_FALSE(motor->isHidden());
    motor->click();
    dialog = OpenMotorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "391");
    EXPECT_NE(dynamic_cast<CMotorSelectDialog1*>(dialog), nullptr);
    EXPECT_EQ(dialog->Request().drive, 0);
    EXPECT_EQ(FromQString(dialog->MotorEdit()->text()), "");
    EXPECT_EQ(dialog->Request().rating, -1);
    EXPECT_EQ(dialog->Mode(), 0);
    EXPECT_EQ(FromQString(FindControl<QLabel>(dialog, 1524)->text()), "");
    ASSERT_TRUE(CancelMotorDialog(dialog, view));
    EXPECT_FALSE(FindControl<QPushButton>(view, 1077)->isEnabled());
    // A search without a hit: text 20 and the text searched.
    GoTo(view, "zz-nothing");
    EXPECT_EQ(shell.boxes.texts.back(), Text9(20) + "ZZ-NOTHING");
}

TEST(ParameterView, PuxReadsItsParametersOneByOne)
{
    ParamsShell shell("pux");
    ASSERT_TRUE(shell.Connect());
    auto* view = OpenAtLevel2(shell);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shell.Drive().m_ParamReadMode, NvDriveInfo::kReadOneByOne);
    EXPECT_TRUE(FindControl<QPushButton>(view, 1012)->isHidden());
    auto* list = FindControl<QTableView>(view, 1021);
    ASSERT_GT(list->model()->rowCount(), 0);
    EXPECT_EQ(FromQString(list->model()->headerData(3, Qt::Horizontal).toString()), Text9(26));
    EXPECT_EQ(FromQString(list->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString()), Text9(33));
    EXPECT_EQ(FromQString(list->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString()), Text9(34));
    // The values came with the connection.
    const QString value = list->model()->index(0, 3).data().toString();
    EXPECT_FALSE(value.isEmpty());
    EXPECT_NE(value, QStringLiteral("-"));
}

}  // namespace
