// Starting with a language library that cannot be used: the Language
// setting in another case, a language the program does not have, a library
// missing, damaged or cut short. The program says so and starts in a
// shipped language, with its menus and toolbar; without any library it says
// so and does not start.
#include "tests/setup/app/ShellFixture.h"

#include "platform/win/qt/QtHost.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using apptest::ShellFixture;

// Presses the default button of every box as it opens and keeps its text;
// a screenshot of the first, when named.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::string screenshot = {}) : screenshot_(std::move(screenshot))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    std::vector<std::string> texts;

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            if (texts.empty() && !screenshot_.empty())
                testsupport::SaveScreenshot(box, screenshot_);
            texts.push_back(win::qt::FromQString(box->text()));
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
        }
    }
    std::string screenshot_;
    QTimer timer_;
};

// Whether a command sits in one of the menu bar's popups.
bool InMenus(QMenuBar* bar, int id)
{
    for (QAction* popup : bar->actions()) {
        if (!popup->menu())
            continue;
        for (QAction* entry : popup->menu()->actions())
            if (entry->objectName().toInt() == id)
                return true;
    }
    return false;
}

enum class Damage { None, Missing, RandomBytes, CutInHalf };

struct LanguageCase {
    const char* name;
    const char* setting;
    const char* damagedFolder;  // lang/<folder>/ltarvik.txt
    Damage damage;
    const char* inUse;
    int problem;  // string of the box, in the language in use; 0: no box
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.name;
}

const LanguageCase kLanguageCases[] = {
    {"LowerCase", "english", "", Damage::None, "ENGLISH", 0},
    {"MixedCase", "Euskera", "", Damage::None, "EUSKERA", 0},
    {"UnknownLanguage", "FRANCAIS", "", Damage::None, "ENGLISH", kStringLanguageUnknown},
    {"EmptySetting", "", "", Damage::None, "ENGLISH", kStringLanguageUnknown},
    {"LibraryMissing", "ENGLISH", "english", Damage::Missing, "CASTELLANO", kStringLanguageLibraryMissing},
    {"LibraryOfRandomBytes", "ENGLISH", "english", Damage::RandomBytes, "CASTELLANO", kStringLanguageLibraryDamaged},
    {"LibraryCutShort", "EUSKERA", "basque", Damage::CutInHalf, "ENGLISH", kStringLanguageLibraryDamaged},
};

void DamageLibrary(const testsupport::TempDir& folder, const LanguageCase& c)
{
    const std::string file = std::string("lang/") + c.damagedFolder + "/ltarvik.txt";
    switch (c.damage) {
    case Damage::None:
        break;
    case Damage::Missing:
        std::filesystem::remove(folder / file);
        break;
    case Damage::RandomBytes: {
        std::mt19937 random(24);
        std::string bytes(200 * 1024, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        folder.Write(file, bytes);
        break;
    }
    case Damage::CutInHalf: {
        const std::string text = folder.Read(file);
        folder.Write(file, text.substr(0, text.size() / 2));
        break;
    }
    }
}

class LanguageStart : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageStart, SaysWhyAndStartsInAShippedLanguageWithItsMenus)
{
    const LanguageCase& c = GetParam();
    ShellFixture shell;
    shell.SetSetting("Language", c.setting);
    shell.SetSetting("ConnectOnStart", "0");
    DamageLibrary(shell.Folder(), c);
    BoxAnswerer boxes(c.damage == Damage::RandomBytes ? "LanguageLibraryDamaged" : "");

    ASSERT_TRUE(shell.Start());
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, c.inUse);
    EXPECT_EQ(LastLanguageOutcome().inUse, c.inUse);
    NvTarvikMainFrm& frame = shell.Frame();
    EXPECT_TRUE(InMenus(frame.menuBar(), ID_APP_EXIT));
    EXPECT_TRUE(InMenus(frame.menuBar(), ID_PREFERENCES));
    QToolBar* toolbar = frame.findChild<QToolBar*>(QStringLiteral("59392"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_FALSE(toolbar->actions().isEmpty());
    // The texts are those of the language in use.
    LanguageLibrary expected;
    ASSERT_TRUE(expected.Load(NvTarvikInfo::GetFullPath(LanguageLibraryPath(c.inUse))));
    EXPECT_EQ(LoadResourceString(kStringReadParameters), expected.GetString(kStringReadParameters));

    if (c.problem == 0) {
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        return;
    }
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string field = c.damage == Damage::None
                                  ? std::string(c.setting)
                                  : NvTarvikInfo::GetFullPath(std::string("lang\\") + c.damagedFolder + "\\ltarvik.txt");
    EXPECT_EQ(boxes.texts[0], FillTextFields(expected.GetString(c.problem), {field}));
    EXPECT_NE(boxes.texts[0].find(field), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LanguageStart, LanguageStart, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageStart, WithoutAnyLibraryTheProgramSaysSoAndEnds)
{
    ShellFixture shell;
    for (const char* folder : {"english", "spanish", "basque"})
        std::filesystem::remove(shell.Folder() / (std::string("lang/") + folder + "/ltarvik.txt"));
    BoxAnswerer boxes("NoLanguageLibrary");

    EXPECT_FALSE(shell.Start());
    EXPECT_EQ(shell.App().MainFrame(), nullptr);
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string folder = NvTarvikInfo::GetFullPath("lang");
    EXPECT_NE(boxes.texts[0].find("No language library"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("biblioteca de idioma"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find("hizkuntza-liburutegi"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find(folder), std::string::npos);
}

}  // namespace
