#include "setup/ui/WindowSupport.h"

#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/WindowFactories.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>

std::string TemplateTitle(int templateIndex)
{
    const std::string text = LoadResourceString(GetDocTemplateInfo(templateIndex).resourceId);
    const size_t start = text.find('\n');
    if (start == std::string::npos)
        return text;
    const size_t end = text.find('\n', start + 1);
    return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

std::string CutBeforeFirstDigit(const std::string& title)
{
    const size_t digit = title.find_first_of("0123456789");
    return digit == std::string::npos ? title : title.substr(0, digit);
}

void CloseViewFrame(QWidget* view)
{
    // A frame with its own bars holds the view one level down.
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
            frame->close();
            return;
        }
    }
    view->deleteLater();
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QPushButton* MakeIconButton(QWidget* parent, int form, int id, int icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::number(id));
    button->setIcon(AppIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(DialogText(form, id));
    button->setAccessibleName(button->toolTip());
    return button;
}
