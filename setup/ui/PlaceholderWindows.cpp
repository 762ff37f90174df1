#include "setup/ui/PlaceholderWindows.h"

#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/WindowKit.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* TitleLabel(const std::string& title, QWidget* parent)
{
    auto* label = new QLabel(win::qt::ToQString(title), parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    label->setEnabled(false);
    label->setMinimumSize(label->sizeHint() + QSize(48, 48));
    return label;
}

class PlaceholderView : public QWidget, public win::qt::QtWindow {
public:
    PlaceholderView(int templateIndex, int drive)
        : QtWindow(this), slot_(drive, GetDocTemplateInfo(templateIndex).slot, Id())
    {
        setObjectName(QString::fromLatin1(GetDocTemplateInfo(templateIndex).viewClass));
        setWindowTitle(win::qt::ToQString(TemplateTitle(templateIndex)));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(TitleLabel(TemplateTitle(templateIndex), this));
    }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if ((msg == win::WM_APPNOTIFY && wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE)) || msg == win::WM_CLOSE) {
            CloseViewFrame(this);
            return 0;
        }
        return QtWindow::OnMessage(msg, wParam, lParam);
    }

private:
    DocumentSlotGuard slot_;
};

// The title and a close button.
void AddPlaceholderContent(QDialog* dialog, const std::string& title)
{
    dialog->setWindowTitle(win::qt::ToQString(title));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(TitleLabel(title, dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
}

class PlaceholderToolWindow : public ToolWindow {
public:
    PlaceholderToolWindow(QWidget* frame, ToolWindowKind kind) : ToolWindow(frame, kind)
    {
        setObjectName(QStringLiteral("ToolWindow%1").arg(static_cast<int>(kind)));
        AddPlaceholderContent(this, ToolWindowTitle(kind));
    }
};

// A modeless dialog of the program's own: freed when closed.
class PlaceholderBootDialog : public QDialog, public win::qt::QtWindow {
public:
    PlaceholderBootDialog(QWidget* frame, int dialogId)
        : QDialog(frame), QtWindow(this), slot_(NvTarvikInfo::GetCurrentDrive(), kToolSlotBoot, Id())
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QString::number(dialogId));
        AddPlaceholderContent(this, CurrentLanguageLibrary()->GetDialogCaption(dialogId));
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    }
    ~PlaceholderBootDialog() override
    {
        // A later boot window that took the slot keeps the boot status.
        if (!slot_.Holds())
            return;
        slot_.Leave();
        NvTarvikInfo::SetConnectionStatus(kDisconnected);
        NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    }

private:
    ToolSlotGuard slot_;
};

}  // namespace

std::string ToolWindowTitle(ToolWindowKind kind)
{
    switch (kind) {
    case ToolWindowKind::GeneratorV5:
        return CurrentLanguageLibrary()->GetDialogCaption(364);
    case ToolWindowKind::Generator:
        return CurrentLanguageLibrary()->GetDialogCaption(104);
    case ToolWindowKind::GeneratorV4:
        return CurrentLanguageLibrary()->GetDialogCaption(285);
    case ToolWindowKind::AnalogOutputs:
        return CurrentLanguageLibrary()->GetDialogCaption(109);
    case ToolWindowKind::DirectAccess:
        return CurrentLanguageLibrary()->GetDialogCaption(190);
    case ToolWindowKind::Watch:
        return "Watch";
    case ToolWindowKind::DigitalIO:
        return CurrentLanguageLibrary()->GetDialogCaption(253);
    case ToolWindowKind::OpStatus:
        return CurrentLanguageLibrary()->GetDialogCaption(248);
    case ToolWindowKind::HardSoft:
        return CurrentLanguageLibrary()->GetDialogCaption(212);
    }
    return {};
}

QWidget* CreatePlaceholderView(int templateIndex, int drive)
{
    return new PlaceholderView(templateIndex, drive);
}

QWidget* CreatePlaceholderToolWindow(ToolWindowKind kind, QWidget* frame)
{
    auto* window = new PlaceholderToolWindow(frame, kind);
    window->show();
    return window;
}

QWidget* CreatePlaceholderBootDialog(QWidget* frame, int dialogId)
{
    auto* dialog = new PlaceholderBootDialog(frame, dialogId);
    dialog->show();
    return dialog;
}

void RunPlaceholderMcFilesDialog(QWidget* frame, int direction)
{
    QDialog dialog(frame);
    AddPlaceholderContent(&dialog, LoadResourceString(direction == 1 ? kStringMcFilesToDrive : kStringMcFilesFromDrive));
    dialog.setObjectName(QStringLiteral("McFiles"));
    dialog.exec();
}
