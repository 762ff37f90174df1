// The file choosers: filters both ways between the program's form and Qt's,
// the typed dialog and the helpers over a scripted service, the folder
// chooser, and Qt's dialog driven for real.
#include "setup/ui/CFolderDialog.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/NvFileDlg.h"
#include "setup/ui/QtFileDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kPipe = "Parameters(*.par)|*.par|Motor files|*.mot;*.MOT|All Files (*.*)|*.*||";
const std::string kNul = "Parameters(*.par)\0*.par\0Motor files\0*.mot;*.MOT\0All Files (*.*)\0*.*\0\0"s;

TEST(FileFilters, TranslateToQtAndBackToThePatternAsWritten)
{
    EXPECT_EQ(NulFilter(kPipe), kNul);
    EXPECT_EQ(NulFilter(kNul), kNul);
    const QStringList qt = {"Parameters (*.par)", "Motor files (*.mot *.MOT)", "All Files (*)"};
    EXPECT_EQ(QtNameFilters(kNul), qt);
    const struct {
        int index;
        const char* pattern;
    } patterns[] = {{0, "*.par"}, {1, "*.par"}, {2, "*.mot;*.MOT"}, {3, "*.*"}, {4, ""}};
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(TypePatternAt(kNul, p.index), p.pattern);
    }
    for (int i = 0; i < qt.size(); ++i)
        EXPECT_EQ(NameFilterIndex(kNul, qt[i]), i + 1);
    EXPECT_EQ(NameFilterIndex(kNul, "Other (*.x)"), 0);

    const struct {
        const char* name;
        std::string filter;
        size_t entries;
    } shapes[] = {
        {"empty", "", 0},
        {"pipe without its ending", "A|*.a", 1},
        {"description without a pattern", "A|*.a|B||", 1},
        {"stops at the first empty string", "A\0*.a\0\0B\0*.b\0\0"s, 1},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ParseFileFilter(NulFilter(s.filter)).size(), s.entries);
    }
}

class ScriptedDialogs : public ::testing::Test {
protected:
    ScriptedDialogs() { SetFileDialogService(&dialogs); }
    ~ScriptedDialogs() override { SetFileDialogService(nullptr); }
    ScriptedFileDialogs dialogs;
};

TEST_F(ScriptedDialogs, TypedDialogFollowsTheTypeChosenEvenWhenCancelled)
{
    NvFileDlg dialog(true, "par", "", OFN_FILEMUSTEXIST, kPipe);
    EXPECT_EQ(dialog.GetTypeExtension(), "*.par");  // before any type is known
    dialog.SetTexts("one", "two", "three", "four", "five");
    dialog.SetTitle("Open");
    dialog.SetInitialFolder("/data");

    dialogs.typeChoices = {3, 2};
    dialogs.AnswerCancel();
    EXPECT_EQ(dialog.DoModal(), NvFileDlg::kCancel);
    EXPECT_EQ(dialog.GetTypeExtension(), "*.mot;*.MOT");
    EXPECT_EQ(dialog.GetPathName(), "");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter, kNul);
    EXPECT_EQ(dialogs.requests[0].title, "Open");
    EXPECT_EQ(dialogs.requests[0].initialFolder, "/data");
    EXPECT_EQ(dialog.GetTexts()[4], "five");

    dialogs.Answer({"/data/a.par"});
    EXPECT_EQ(dialog.DoModal(), NvFileDlg::kOk);
    EXPECT_EQ(dialog.GetPathName(), "/data/a.par");
    EXPECT_EQ(dialog.GetTypeExtension(), "*.par");  // the dialog opened on type 1 again

    dialogs.Answer({"/data/b.mot"}, "*.mot;*.MOT");
    EXPECT_EQ(dialog.DoModal(), NvFileDlg::kOk);
    EXPECT_EQ(dialog.GetTypeExtension(), "*.mot;*.MOT");

    NvFileDlg unfiltered(false);
    EXPECT_EQ(unfiltered.GetTypeExtension(), "");

    // C texts as the callers of the file commands pass them, null included.
    const char buffer[] = "Tables\0*.bex\0Parameters\0*.par\0\0garbage";
    NvFileDlg fromBuffer(true, nullptr, nullptr, 0, buffer);
    dialogs.typeChoices = {2};
    dialogs.AnswerCancel();
    fromBuffer.DoModal();
    EXPECT_EQ(dialogs.requests.back().filter, "Tables\0*.bex\0Parameters\0*.par\0\0"s);
    EXPECT_EQ(dialogs.requests.back().defaultExtension, "");
    EXPECT_EQ(fromBuffer.GetTypeExtension(), "*.par");
    NvFileDlg fromPipe(true, "par", nullptr, 0, "Parameters(*.par)|*.par||");
    EXPECT_EQ(fromPipe.GetTypeExtension(), "*.par");
    NvFileDlg fromNull(true, nullptr, nullptr, 0, static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetTypeExtension(), "");
}

TEST_F(ScriptedDialogs, HelpersLeaveTheirOutputsOnCancelAndFillThemOnOk)
{
    std::string path = "/start";
    std::string pattern = "kept";
    dialogs.AnswerCancel();
    EXPECT_FALSE(ShowTypedFileDialog(path, pattern, "Save", false, "par", "new.par", OFN_OVERWRITEPROMPT, kNul));
    EXPECT_EQ(path, "/start");
    EXPECT_EQ(pattern, "kept");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].fileName, "new.par");
    EXPECT_EQ(dialogs.requests[0].initialFolder, "/start");

    dialogs.typeChoices = {3};
    dialogs.Answer({"/start/x.txt"});
    EXPECT_TRUE(ShowTypedFileDialog(path, pattern, "Save", false, "par", "", 0, kNul));
    EXPECT_EQ(path, "/start/x.txt");
    EXPECT_EQ(pattern, "*.*");

    std::vector<std::string> paths = {"old"};
    dialogs.AnswerCancel();
    EXPECT_FALSE(ShowMultiFileDialog(paths, pattern, "/d", "Open", true, "", "", 0, kNul));
    EXPECT_EQ(paths, std::vector<std::string>{"old"});
    dialogs.typeChoices = {2};
    dialogs.Answer({"/d/2.mot", "/d/1.mot"});
    EXPECT_TRUE(ShowMultiFileDialog(paths, pattern, "/d", "Open", true, "", "", OFN_FILEMUSTEXIST, kNul));
    EXPECT_EQ(paths, (std::vector<std::string>{"/d/2.mot", "/d/1.mot"}));
    EXPECT_EQ(pattern, "*.mot;*.MOT");
    EXPECT_EQ(dialogs.requests.back().flags, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);

    std::string unused = "untouched";
    path = "/p";
    dialogs.Answer({"/p/q.par"});
    EXPECT_TRUE(ShowFileDialog(path, unused, "Open", true, "par", "", 0, kPipe));
    EXPECT_EQ(path, "/p/q.par");
    EXPECT_EQ(unused, "untouched");
    EXPECT_EQ(dialogs.requests.back().filter, kNul);
}

TEST_F(ScriptedDialogs, FolderDialogAnswersOkNoFolderOrCancel)
{
    const struct {
        const char* name;
        std::optional<std::string> answer;
        int result;
        const char* folder;
    } cases[] = {
        {"a folder", std::string("/home/work"), CFolderDialog::kOk, "/home/work"},
        {"no folder of the file system", std::string(), CFolderDialog::kNoFolder, ""},
        {"cancelled", std::nullopt, CFolderDialog::kCancel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.folderAnswers.push_back(c.answer);
        CFolderDialog dialog("Programs folder", "/home", nullptr, BIF_RETURNONLYFSDIRS);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.GetFolderPath(), c.folder);
        EXPECT_EQ(dialogs.folderRequests.back().initialFolder, "/home");
        EXPECT_EQ(dialogs.folderRequests.back().flags, BIF_RETURNONLYFSDIRS);
        EXPECT_EQ(dialogs.folderRequests.back().title, "Programs folder");
    }
    CFolderDialog noStart("Folder", nullptr, nullptr, 0);
    SetFileDialogService(nullptr);
    EXPECT_EQ(noStart.DoModal(), CFolderDialog::kCancel);
    EXPECT_EQ(dialogs.folderRequests.size(), 3u);
}

TEST(QtFileDialogs, ChosenTypeAndFileComeBackFromQtsDialog)
{
    testsupport::TestApplication();
    testsupport::TempDir folder;
    folder.Write("a.PAR", "PP1 1\r\n");
    const std::string motor = folder.Write("b.mot", "#MOT_1\r\n");
    QtFileDialogs service;
    std::vector<int> types;
    FileDialogRequest request{true, "Open", folder.Path(), "par", "", OFN_FILEMUSTEXIST, kNul, {}};
    request.typeChanged = [&](int index) { types.push_back(index); };
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Open");
        EXPECT_EQ(dialog->nameFilters(), QtNameFilters(kNul));
        dialog->selectNameFilter("Motor files (*.mot *.MOT)");
        emit dialog->filterSelected("Motor files (*.mot *.MOT)");
        dialog->selectFile("b.mot");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto result = service.Run(request);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->paths.size(), 1u);
    EXPECT_EQ(result->paths[0], motor);
    EXPECT_EQ(result->typePattern, "*.mot;*.MOT");
    EXPECT_EQ(types, (std::vector<int>{1, 2}));

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(service.Run(request).has_value());

    QFileDialog save;
    QtFileDialogs::Configure(save, {false, "Save", folder.Path(), ".par", "new", 0, kNul, {}});
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.defaultSuffix(), "par");
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
    QFileDialog several;
    QtFileDialogs::Configure(several, {true, "", "", "", "", OFN_ALLOWMULTISELECT, "", {}});
    EXPECT_EQ(several.fileMode(), QFileDialog::ExistingFiles);

    QFileDialog chooser;
    QtFileDialogs::ConfigureFolder(chooser, {"Folder", folder.Path(), BIF_RETURNONLYFSDIRS});
    EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(chooser.directory().absolutePath().toStdString(), folder.Path());
}

}  // namespace
