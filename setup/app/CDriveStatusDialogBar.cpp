#include "setup/app/CDriveStatusDialogBar.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppStrings.h"
#include "setup/core/NvTarvikInfo.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int kStatePadding = 6;  // pixels each side of the state text

}  // namespace

CDriveStatusDialogBar::CDriveStatusDialogBar(QWidget* parent)
    : QWidget(parent), QtWindow(this), label_(new QLabel(this)), state_(new QLabel(this)), logic_(Id())
{
    setObjectName(QString::number(kDialogId));
    label_->setObjectName(QString::number(kLabel));
    state_->setObjectName(QString::number(kStateText));
    state_->setAlignment(Qt::AlignCenter);
    state_->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; background-color: #000000; padding: 1px %1px; }")
                              .arg(kStatePadding));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label_);
    layout->addWidget(state_);

    logic_.SetVisibilityQuery([this] { return isVisible(); });
    logic_.SetChangedHandler([this] { Refresh(); });
    Refresh();
}

CDriveStatusDialogBar::~CDriveStatusDialogBar()
{
    logic_.SetChangedHandler(nullptr);
    logic_.SetVisibilityQuery(nullptr);
}

win::LRESULT CDriveStatusDialogBar::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER || msg == win::WM_APPNOTIFY)
        return logic_.OnMessage(msg, wParam, lParam);
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void CDriveStatusDialogBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    logic_.OnShowWindow(true);
}

void CDriveStatusDialogBar::Refresh()
{
    label_->setText(win::qt::ToQString(logic_.LabelText()));
    state_->setText(win::qt::ToQString(logic_.StateText()));
    // Wide enough for every state's text, so the bar does not change size as
    // the state changes.
    const QFontMetrics metrics(state_->font());
    int width = 0;
    for (int i = 0; i < kDriveStateTexts; ++i) {
        const std::string text = NvTarvikInfo::GetText(kTextDriveStateFirst.index + i, kTextDriveStateFirst.table);
        width = std::max(width, metrics.horizontalAdvance(win::qt::ToQString(text)));
    }
    state_->setMinimumWidth(width + 2 * kStatePadding + 2);
}
