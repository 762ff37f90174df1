#include "setup/ui/DriveIoRunner.h"

#include "platform/win/host.h"
#include "platform/win/locks.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_Running{0};

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Drops the user's input to the windows open when it was made, for its
// lifetime. Windows that open later (the work's boxes) are not held.
class InputHold final : public QObject {
public:
    InputHold()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread())
            return;
        for (QWidget* window : QApplication::topLevelWidgets())
            held_.emplace_back(window);
        app_ = app;
        app_->installEventFilter(this);
    }
    ~InputHold() override
    {
        if (app_)
            app_->removeEventFilter(this);
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            return Held(widget->window());
        // Key sequences reach the windows' actions and shortcut objects
        // directly; a box's own keys go to its buttons, which are widgets.
        return event->type() == QEvent::Shortcut;
    }

private:
    bool Held(const QWidget* window) const
    {
        return std::any_of(held_.begin(), held_.end(),
                           [window](const QPointer<QWidget>& held) { return held && held.data() == window; });
    }

    QPointer<QApplication> app_;
    std::vector<QPointer<QWidget>> held_;
};

bool Alive(win::WindowId owner)
{
    return owner == 0 || win::IsWindow(owner);
}

}  // namespace

bool DriveIoRunner::Run(win::WindowId owner, const std::function<void()>& work)
{
    if (!win::IsUiThread() || !win::CurrentHost()) {
        work();
        return Alive(owner);
    }
    struct Count {
        Count() { ++g_Running; }
        ~Count() { --g_Running; }
    } count;
    InputHold hold;
    win::Semaphore1 done(false);
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            done.Release();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work still runs, only not beside the window.
        work();
        return Alive(owner);
    }
    done.AcquirePumping(win::kInfinite);
    worker.join();
    return Alive(owner);
}

bool DriveIoRunner::IsRunning()
{
    return g_Running.load() > 0;
}
