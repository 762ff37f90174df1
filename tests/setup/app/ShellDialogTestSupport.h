#pragma once
// What the dialog tests share: the shipped program folder with the
// simulator (coretest::SimulatedDrive), the language in use switched at
// will, and the check that a window shows its whole text in all three
// languages with an English screenshot.
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include "setup/app/ToolkitTexts.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>

namespace dialogtest {

inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;

// The language library and text tables of a Language setting.
inline void UseLanguage(const std::string& language)
{
    {
        win::CriticalSection::Guard guard(g_SettingsLock);
        g_MmiSettings.Language = language;
    }
    g_Texts.RemoveAll();
    NvTarvikInfo::LoadLanguage();
    InstallToolkitTranslations();
}

// Makes the window in each language, shows it and finds no cut text; the
// English one is saved as the screenshot. prepare (may be null) runs on the
// shown window first (a tab to show, a list to fill).
inline void ExpectWholeTexts(const std::function<std::unique_ptr<QWidget>()>& make, const std::string& screenshot,
                             const std::function<void(QWidget*)>& prepare = {})
{
    for (const char* language : {"ENGLISH", "CASTELLANO", "EUSKERA"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        std::unique_ptr<QWidget> window = make();
        window->show();
        testsupport::ProcessEvents(20);
        if (prepare)
            prepare(window.get());
        testsupport::ProcessEvents(20);
        const std::vector<std::string> cut = testsupport::FindCutTexts(window.get());
        EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front());
        if (std::string(language) == "ENGLISH") {
            EXPECT_FALSE(testsupport::SaveScreenshot(window.get(), screenshot).empty());
        }
    }
    UseLanguage("ENGLISH");
}

template <class T = QWidget>
T* Control(QWidget* parent, int id)
{
    T* control = testsupport::FindControl<T>(parent, id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

inline void Click(QWidget* parent, int id)
{
    if (auto* button = Control<QAbstractButton>(parent, id))
        button->click();
    testsupport::ProcessEvents();
}

// Chooses a combo entry as the user does (activated is emitted).
inline void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    testsupport::ProcessEvents();
}

// A key pressed on a widget (Enter, Escape, Tab).
inline void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    testsupport::ProcessEvents();
}

// The ids of the widgets Tab visits from first, in order (count of them).
inline std::vector<std::string> TabOrder(QWidget* first, int count)
{
    std::vector<std::string> ids;
    QWidget* widget = first;
    while (widget && static_cast<int>(ids.size()) < count) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->objectName().isEmpty())
            ids.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
        if (widget == first)
            break;
    }
    return ids;
}

inline std::vector<std::string> Entries(QComboBox* combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

}  // namespace dialogtest
