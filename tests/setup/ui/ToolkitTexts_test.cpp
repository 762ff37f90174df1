// Qt's own texts in the program's language: the buttons of the boxes, the
// file and folder dialogs (with their overwrite question) and the edit menu
// of a text field ask Qt for no text that neither the system's translations
// nor the language library give, in Spanish and in Basque.
#include "setup/ui/QtFileDialogs.h"
#include "setup/ui/ToolkitTexts.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "tests/setup/app/ShellDialogTestSupport.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace std::string_literals;

namespace {

// Installed before the program's translators, so Qt asks it last: it sees
// the texts nobody translated.
class Untranslated : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (context && source && *source)
            seen.insert(ToolkitTextKey(context, source));
        return {};
    }
    bool isEmpty() const override { return false; }

    mutable std::set<std::string> seen;
};

// Answers the next modal box with its button of that role; answered is
// set then.
void AnswerNextModal(QMessageBox::ButtonRole role, bool& answered)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, role, &answered] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        answered = true;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == role) {
                button->click();
                return;
            }
        box->reject();
    });
    poll->start(5);
}

class ToolkitTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        previous_ = win::CurrentHost();
        win::SetHost(&host_);
        QCoreApplication::installTranslator(&spy_);
        folder_.Write("old.par", "x");
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&spy_);
        win::SetHost(previous_);
        dialogtest::UseLanguage("ENGLISH");
    }

    // Shows what the program shows of Qt's own: boxes with every button set
    // it uses, the three file dialogs, the overwrite question and the edit
    // menu; the button texts of the boxes.
    std::set<std::string> ShowEverything()
    {
        std::set<std::string> buttons;
        for (uint32_t flags : {win::MB_OKCANCEL, win::MB_ABORTRETRYIGNORE, win::MB_YESNOCANCEL, win::MB_RETRYCANCEL}) {
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, [poll, &buttons] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                poll->stop();
                poll->deleteLater();
                for (QAbstractButton* button : box->buttons())
                    buttons.insert(button->text().toStdString());
                box->reject();
            });
            poll->start(5);
            win::MessageBox(0, "Text", "Caption", flags);
        }

        FileDialogRequest open;
        open.open = true;
        open.title = "Open";
        open.filter = "Parameters (*.par)\0*.par\0All files (*.*)\0*.*\0\0"s;
        open.initialFolder = folder_.Path();
        FileDialogRequest save = open;
        save.open = false;
        save.flags = OFN_OVERWRITEPROMPT;
        for (const FileDialogRequest* request : {&open, &save}) {
            QFileDialog dialog;
            QtFileDialogs::Configure(dialog, *request);
            dialog.show();
            testsupport::ProcessEvents(20);
            if (!request->open) {
                // The file exists: Qt asks before it is replaced.
                if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("old.par"));
                testsupport::ProcessEvents(20);
                bool asked = false;
                AnswerNextModal(QMessageBox::NoRole, asked);
                static_cast<QDialog&>(dialog).accept();  // through the base: the override is protected
                testsupport::ProcessEvents(20);
                EXPECT_TRUE(asked) << "the overwrite question";
            }
        }
        QFileDialog folder;
        FolderDialogRequest folderRequest;
        folderRequest.title = "Folder";
        folderRequest.initialFolder = folder_.Path();
        QtFileDialogs::ConfigureFolder(folder, folderRequest);
        folder.show();
        testsupport::ProcessEvents(20);

        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return buttons;
    }

    coretest::SimulatedDrive sim_;  // the shipped program folder
    win::qt::QtHost host_;
    win::Host* previous_ = nullptr;
    Untranslated spy_;
    testsupport::TempDir folder_;
};

TEST_F(ToolkitTexts, SpanishAndBasqueLeaveNoToolkitTextEnglish)
{
    for (const char* language : {"CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        dialogtest::UseLanguage(language);
        spy_.seen.clear();
        const std::set<std::string> buttons = ShowEverything();
        std::string left;
        for (const std::string& key : spy_.seen)
            left += key + "\n";
        EXPECT_TRUE(spy_.seen.empty()) << "English still:\n" << left;
        for (const char* english : {"Cancel", "&Yes", "Abort", "Retry", "Ignore"})
            EXPECT_EQ(buttons.count(english), 0u) << english;
    }
}

TEST_F(ToolkitTexts, EnglishKeepsQtsOwnAndTheCodesFollowTheSetting)
{
    dialogtest::UseLanguage("ENGLISH");
    const std::set<std::string> buttons = ShowEverything();
    EXPECT_EQ(buttons.count("Cancel"), 1u);
    EXPECT_EQ(buttons.count("&Yes"), 1u);

    EXPECT_EQ(ToolkitLanguageCode("CASTELLANO"), "es");
    EXPECT_EQ(ToolkitLanguageCode("EUSKERA"), "eu");
    EXPECT_EQ(ToolkitLanguageCode("ENGLISH"), "en");
    EXPECT_EQ(ToolkitLanguageCode("english"), "");
    EXPECT_EQ(ToolkitTextKey("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
              "QFileDialog|%1 already exists.\\nDo you want to replace it?");
}

}  // namespace
