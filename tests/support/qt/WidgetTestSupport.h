#pragma once
// Helpers of the widget tests: one QApplication for the test binary, finding
// controls by id (their objectName), screenshots for review, and the check
// that every label, button, header and tab shows its whole text.
#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The application of the test binary, made on first use (offscreen under
// scripts/test) and never destroyed: it lives until the process ends.
QApplication& TestApplication();

// Runs the event loop for a while, so layouts, timers and posted events
// settle.
void ProcessEvents(int ms = 0);
// Runs the event loop until condition holds or a generous deadline passed;
// whether it held. For what a timer or another thread brings about.
bool ProcessEventsUntil(const std::function<bool()>& condition, int ms = 30000);

// The child whose objectName is the id ("1071"), or null.
template <class T = QWidget>
T* FindControl(QWidget* parent, int id)
{
    return parent ? parent->findChild<T*>(QString::number(id)) : nullptr;
}
template <class T = QWidget>
T* FindControl(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Saves build/screenshots/<name>.png of the widget as it is drawn now (shown
// first when hidden); the path written, empty when it failed.
std::string SaveScreenshot(QWidget* widget, const std::string& name);

// Every visible label, button, check box, radio button, group box title,
// header section and tab whose text is wider (or taller) than the room the
// control gives it, as "objectName: text"; also the visible cells of list,
// tree and table views whose text does not fit and whose tip is not that
// text, and the window's title (and those of its inner windows) when a
// title bar of the window's width would cut it.
std::vector<std::string> FindCutTexts(QWidget* top);

}  // namespace testsupport
