#pragma once
// The window side of a widget: a WindowId registered for the life of the
// object, and one OnMessage entry for every message sent or posted to it.
//
//     class NvSomeView : public QWidget, public win::qt::QtWindow {
//     public:
//         NvSomeView() : QtWindow(this) {}
//         win::LRESULT OnMessage(uint32_t msg, win::WPARAM w, win::LPARAM l) override
//         {
//             if (msg == win::WM_APPNOTIFY) { ...; return 0; }
//             return QtWindow::OnMessage(msg, w, l);  // WM_CLOSE and the rest
//         }
//     };
//
// The id is registered in the constructor and unregistered in the destructor,
// after the derived class is gone; a destructor that pumps messages calls
// Unregister first.
#include "platform/win/window.h"

class QWidget;

namespace win::qt {

class QtWindow : public MessageTarget {
public:
    explicit QtWindow(QWidget* widget);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    WindowId Id() const { return id_; }
    QWidget* Widget() const { return widget_; }

    // The default handling: WM_CLOSE closes the widget (as a close button
    // would, so its closeEvent may refuse); everything else answers 0.
    LRESULT OnMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void Unregister();

private:
    QWidget* widget_;
    WindowId id_;
};

}  // namespace win::qt
