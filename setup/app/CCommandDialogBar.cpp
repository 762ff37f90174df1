#include "setup/app/CCommandDialogBar.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppIcons.h"
#include "setup/core/LanguageLibrary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kIconSize = 20;

// The list's colours: white with blue text while idle, blue with white text
// while a command runs (the edit field and the drop-down alike).
QString ListStyle(bool running)
{
    const char* background = running ? "#0000ff" : "#ffffff";
    const char* text = running ? "#ffffff" : "#0000ff";
    // With a border of its own the box is drawn flat by the style sheet, so
    // the colours hold in the disabled state too.
    return QStringLiteral("QComboBox, QComboBox:disabled { background-color: %1; color: %2;"
                          " border: 1px solid #1b3550; border-radius: 2px; padding: 2px 4px; }"
                          " QComboBox QAbstractItemView { background-color: %1; color: %2; }")
        .arg(QLatin1String(background), QLatin1String(text));
}

}  // namespace

CCommandDialogBar::CCommandDialogBar(QWidget* parent)
    : QWidget(parent),
      QtWindow(this),
      list_(new QComboBox(this)),
      run_(new QToolButton(this)),
      stateIcon_(new QLabel(this)),
      logic_(Id())
{
    setObjectName(QString::number(kDialogId));
    // As wide as its commands need, not the whole row of a toolbar.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    list_->setObjectName(QString::number(kCommandList));
    run_->setObjectName(QString::number(kRunButton));
    stateIcon_->setObjectName(QString::number(kStateIcon));

    list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list_->setMinimumContentsLength(20);
    list_->setAutoFillBackground(true);
    run_->setIcon(AppIcon(kRunIcon));
    run_->setIconSize(QSize(kIconSize, kIconSize));
    const std::shared_ptr<const LanguageLibrary> library = CurrentLanguageLibrary();
    if (library) {
        const QString tip = win::qt::ToQString(library->GetDialogText(kDialogId, kRunButton));
        run_->setToolTip(tip);
        run_->setAccessibleName(tip);
    }
    stateIcon_->setAlignment(Qt::AlignCenter);
    stateIcon_->setFixedSize(kIconSize + 4, kIconSize + 4);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(list_, 1);
    layout->addWidget(run_);
    layout->addWidget(stateIcon_);
    setTabOrder(list_, run_);

    QObject::connect(list_, &QComboBox::activated, this, [this](int row) { logic_.SelectRow(row); });
    QObject::connect(run_, &QToolButton::clicked, this, [this] { logic_.OnRunButton(); });
    logic_.SetChangedHandler([this] { Refresh(); });
    Refresh();
}

CCommandDialogBar::~CCommandDialogBar()
{
    logic_.SetChangedHandler(nullptr);
}

win::LRESULT CCommandDialogBar::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER || msg == win::WM_APPNOTIFY)
        return logic_.OnMessage(msg, wParam, lParam);
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void CCommandDialogBar::Refresh()
{
    if (shownListVersion_ != logic_.ListVersion()) {
        shownListVersion_ = logic_.ListVersion();
        const QSignalBlocker block(list_);
        list_->clear();
        for (const CommandBarLogic::Entry& entry : logic_.Entries())
            list_->addItem(win::qt::ToQString(entry.text), entry.position);
    }
    if (list_->currentIndex() != logic_.SelectedRow()) {
        const QSignalBlocker block(list_);
        list_->setCurrentIndex(logic_.SelectedRow());
    }
    const bool running = logic_.ShowsRunningIcon();
    stateIcon_->setPixmap(AppPixmap(running ? kRunningIcon : kIdleIcon, kIconSize));
    const QString style = ListStyle(logic_.IsBusy());
    if (list_->styleSheet() != style)
        list_->setStyleSheet(style);
    list_->setEnabled(logic_.IsBarEnabled());
    run_->setEnabled(logic_.IsRunButtonEnabled());
}
