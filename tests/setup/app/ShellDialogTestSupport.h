#pragma once
// What the dialog tests share: the shipped program folder with the
// simulator (coretest::SimulatedDrive), the language helpers of
// LanguageTestSupport.h, and controls found, clicked and chosen by id.
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include "setup/ui/ToolkitTexts.h"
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

using testsupport::ExpectWholeTexts;
using testsupport::UseLanguage;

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
