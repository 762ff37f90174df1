#include "setup/ui/NvButton.h"

#include "platform/win/qt/QtHost.h"

#include <QHelpEvent>
#include <QToolTip>

NvButton::NvButton(QWidget* parent) : QPushButton(parent) {}

NvButton::NvButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

bool NvButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const std::string tip = GetToolTipText().substr(0, kMaxToolTipLength);
        auto* help = static_cast<QHelpEvent*>(event);
        if (tip.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), win::qt::ToQString(tip), this);
        }
        return true;
    }
    return QPushButton::event(event);
}
