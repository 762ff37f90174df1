#include "platform/win/qt/QtWindow.h"

#include <QWidget>

namespace win::qt {

QtWindow::QtWindow(QWidget* widget) : widget_(widget), id_(RegisterWindow(this)) {}

QtWindow::~QtWindow()
{
    Unregister();
}

void QtWindow::Unregister()
{
    UnregisterWindow(id_);
    id_ = 0;
}

LRESULT QtWindow::OnMessage(uint32_t msg, WPARAM, LPARAM)
{
    if (msg == WM_CLOSE && widget_)
        widget_->close();
    return 0;
}

}  // namespace win::qt
