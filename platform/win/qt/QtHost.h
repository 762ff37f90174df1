#pragma once
// The Qt host: delivers the message queue on the GUI thread, runs window
// timers with QTimer and shows message boxes with QMessageBox. Create it after
// the QApplication, on its thread, and install it there (win::ScopedHost or
// win::SetHost), which makes the GUI thread the user-interface thread.
//
// - Wake posts one queued call to a dispatcher object on the GUI thread,
//   which pumps the queue (coalesced: one call pending at most).
// - PumpFor runs a local event loop for the time given, so every Qt event is
//   handled while a wait lasts and nothing spins; a Wake ends it early.
// - While close requests are discarded (a pumping wait), a window's close
//   button (a spontaneous close event) is ignored as a posted WM_CLOSE is.
// - A timer is a QTimer per (window, id). Qt does not let a timer tick again
//   while its own handler runs; other timers tick during a modal box.
// - Boxes are modal QMessageBoxes with the flags' icon, buttons, default and
//   escape buttons, their owner's widget as parent, and plain text (so
//   "<ERROR 5><PORT 1>" shows as written). Texts are Windows-1252.
#include "platform/win/host.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QEventLoop;
class QObject;
class QTimer;
class QWidget;

namespace win::qt {

// Windows-1252 bytes to and from Qt text (characters without a byte: '?').
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;  // uninstalls itself when still installed
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    void Wake() override;
    void PumpFor(uint32_t ms) override;
    int ShowMessageBox(WindowId owner, std::string_view text, std::string_view caption,
                       uint32_t flags) override;
    void StartTimer(WindowId window, uintptr_t id, uint32_t ms) override;
    void StopTimer(WindowId window, uintptr_t id) override;
    void Beep() override;
    // QDesktopServices::openUrl of the file.
    bool OpenDocument(const std::string& path) override;
    void CloseModalPrompts() override;

    // How box flags map to Qt.
    static QMessageBox::Icon IconFor(uint32_t flags);
    static QMessageBox::StandardButton ButtonFor(int answer);  // NoButton for unknown
    static int AnswerFor(int standardButton);                  // 0 for none
    // The widget of a live QtWindow, or nullptr.
    static QWidget* WidgetOf(WindowId window);

private:
    void OnWake();

    std::unique_ptr<QObject> dispatcher_;
    std::unique_ptr<QObject> closeFilter_;
    std::atomic<bool> wakePending_{false};
    std::vector<QEventLoop*> pumpLoops_;  // innermost last
    std::map<std::pair<WindowId, uintptr_t>, QTimer*> timers_;
    std::vector<QPointer<QMessageBox>> promptBoxes_;
};

}  // namespace win::qt
