#include "platform/win/qt/QtHost.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtWindow.h"
#include "platform/win/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace win::qt {

namespace {

// Ignores a window's close button while close requests are discarded.
class CloseFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous() && ClosesDiscarded()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

int ToQtMs(uint32_t ms)
{
    return static_cast<int>(std::min<uint32_t>(ms, INT_MAX));
}

}  // namespace

QString ToQString(std::string_view cp1252)
{
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QtHost::QtHost() : dispatcher_(std::make_unique<QObject>()), closeFilter_(std::make_unique<CloseFilter>())
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(closeFilter_.get());
}

QtHost::~QtHost()
{
    if (CurrentHost() == this)
        SetHost(nullptr);
    for (auto& [key, timer] : timers_)
        timer->stop();
}

void QtHost::Wake()
{
    if (wakePending_.exchange(true))
        return;
    QMetaObject::invokeMethod(dispatcher_.get(), [this] { OnWake(); }, Qt::QueuedConnection);
}

void QtHost::OnWake()
{
    wakePending_.store(false);  // before pumping: a post made meanwhile wakes again
    PumpMessages();
    if (!pumpLoops_.empty())
        pumpLoops_.back()->quit();
}

void QtHost::PumpFor(uint32_t ms)
{
    PumpMessages();
    if (ms == 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(ToQtMs(ms));
    pumpLoops_.push_back(&loop);
    const int result = loop.exec();
    pumpLoops_.erase(std::find(pumpLoops_.begin(), pumpLoops_.end(), &loop));
    // Once the application is quitting a new loop returns -1 at once; work
    // through the events and rest a little rather than spin.
    if (result == -1) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(ms, 5)));
    }
}

int QtHost::ShowMessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags)
{
    // Held by a guarded pointer: a handler run by the box's loop may delete
    // the owner widget, and the box with it.
    QPointer<QMessageBox> box = new QMessageBox(IconFor(flags), ToQString(caption), ToQString(text),
                                                QMessageBox::NoButton, WidgetOf(owner));
    box->setTextFormat(Qt::PlainText);
    for (int answer : BoxButtons(flags))
        box->addButton(ButtonFor(answer));
    box->setDefaultButton(ButtonFor(DefaultAnswer(flags)));
    box->setEscapeButton(ButtonFor(CancelAnswer(flags)));
    if (InPromptCall())
        promptBoxes_.push_back(box);
    // The window in use when the box opened, often not its owner (a dialog
    // over a disabled frame): it takes the keys again afterwards.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = box->exec();
    const int answer = box ? AnswerFor(result) : 0;
    delete box.data();
    std::erase_if(promptBoxes_, [](const QPointer<QMessageBox>& p) { return p.isNull(); });
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus && focus->window() == active && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

void QtHost::CloseModalPrompts()
{
    const auto boxes = promptBoxes_;
    for (const auto& box : boxes) {
        if (box)
            box->reject();
    }
}

void QtHost::StartTimer(WindowId window, uintptr_t id, uint32_t ms)
{
    const auto key = std::make_pair(window, id);
    QTimer*& timer = timers_[key];
    if (!timer) {
        timer = new QTimer(dispatcher_.get());
        QObject::connect(timer, &QTimer::timeout, dispatcher_.get(), [this, window, id] {
            if (!DeliverTimer(window, id))
                StopTimer(window, id);
        });
    }
    timer->start(ToQtMs(ms));
}

void QtHost::StopTimer(WindowId window, uintptr_t id)
{
    auto it = timers_.find({window, id});
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();  // may be inside its own timeout
    timers_.erase(it);
}

void QtHost::Beep()
{
    QApplication::beep();
}

bool QtHost::OpenDocument(const std::string& path)
{
    // File names are the system's bytes, not Windows-1252 text.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

QMessageBox::Icon QtHost::IconFor(uint32_t flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton QtHost::ButtonFor(int answer)
{
    switch (answer) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

int QtHost::AnswerFor(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return 0;
    }
}

QWidget* QtHost::WidgetOf(WindowId window)
{
    auto* qtWindow = dynamic_cast<QtWindow*>(FindWindowTarget(window));
    return qtWindow ? qtWindow->Widget() : nullptr;
}

}  // namespace win::qt
