#include "setup/app/PlaceholderWindows.h"

#include "platform/win/qt/QtHost.h"
#include "platform/win/qt/QtWindow.h"
#include "setup/app/AppStrings.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiSubWindow>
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
        : QtWindow(this), drive_(drive), slot_(GetDocTemplateInfo(templateIndex).slot)
    {
        setObjectName(QString::fromLatin1(GetDocTemplateInfo(templateIndex).viewClass));
        setWindowTitle(win::qt::ToQString(TemplateTitle(templateIndex)));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(TitleLabel(TemplateTitle(templateIndex), this));
        if (slot_ >= 0)
            NvTarvikInfo::SetDocWindow(drive_, slot_, Id());
    }
    ~PlaceholderView() override
    {
        if (slot_ >= 0 && g_Drives.GetAt(drive_) && g_Drives.GetAt(drive_)->GetDocWindow(slot_) == Id())
            NvTarvikInfo::SetDocWindow(drive_, slot_, 0);
    }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        if (msg == win::WM_APPNOTIFY && wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE)) {
            CloseFrame();
            return 0;
        }
        if (msg == win::WM_CLOSE) {
            CloseFrame();
            return 0;
        }
        return QtWindow::OnMessage(msg, wParam, lParam);
    }

private:
    void CloseFrame()
    {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    }

    int drive_;
    int slot_;
};

// A modeless dialog of the program's own: freed when closed.
class PlaceholderDialog : public QDialog, public win::qt::QtWindow {
public:
    PlaceholderDialog(QWidget* frame, const std::string& title) : QDialog(frame), QtWindow(this)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(win::qt::ToQString(title));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(TitleLabel(title, this));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("2"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        layout->addWidget(buttons);
    }
};

class PlaceholderToolWindow : public PlaceholderDialog {
public:
    PlaceholderToolWindow(QWidget* frame, ToolWindowKind kind)
        : PlaceholderDialog(frame, ToolWindowTitle(kind)), kind_(kind), drive_(NvTarvikInfo::GetCurrentDrive())
    {
        setObjectName(QStringLiteral("ToolWindow%1").arg(static_cast<int>(kind)));
        slot_ = SlotOf(kind);
        if (slot_ >= 0)
            NvTarvikInfo::SetToolWindow(drive_, slot_, Id());
    }
    ~PlaceholderToolWindow() override
    {
        if (slot_ >= 0 && g_Drives.GetAt(drive_) && g_Drives.GetAt(drive_)->GetToolWindow(slot_) == Id())
            NvTarvikInfo::SetToolWindow(drive_, slot_, 0);
        // The hardware and software dialog enables the frame it disabled.
        if (kind_ == ToolWindowKind::HardSoft && parentWidget())
            parentWidget()->setEnabled(true);
    }

private:
    static int SlotOf(ToolWindowKind kind)
    {
        switch (kind) {
        case ToolWindowKind::GeneratorV5:
        case ToolWindowKind::Generator:
        case ToolWindowKind::GeneratorV4:
            return kToolSlotGenerator;
        case ToolWindowKind::AnalogOutputs:
            return kToolSlotAnalogOutputs;
        case ToolWindowKind::DirectAccess:
            return kToolSlotDirectAccess;
        case ToolWindowKind::Watch:
            return kToolSlotWatch;
        case ToolWindowKind::DigitalIO:
            return kToolSlotDigitalIO;
        case ToolWindowKind::OpStatus:
            return kToolSlotOpStatus;
        case ToolWindowKind::HardSoft:
            return -1;
        }
        return -1;
    }

    ToolWindowKind kind_;
    int drive_;
    int slot_ = -1;
};

class PlaceholderBootDialog : public PlaceholderDialog {
public:
    PlaceholderBootDialog(QWidget* frame, int dialogId)
        : PlaceholderDialog(frame, CurrentLanguageLibrary()->GetDialogCaption(dialogId))
    {
        setObjectName(QString::number(dialogId));
        NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kToolSlotBoot, Id());
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    }
    ~PlaceholderBootDialog() override
    {
        if (g_hBootWnd.load() == Id()) {
            NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kToolSlotBoot, 0);
            NvTarvikInfo::SetConnectionStatus(kDisconnected);
            NvTarvikInfo::Notify(APPN_CONNECTION, 0);
        }
    }
};

}  // namespace

std::string TemplateTitle(int templateIndex)
{
    const std::string text = LoadResourceString(GetDocTemplateInfo(templateIndex).resourceId);
    const size_t start = text.find('\n');
    if (start == std::string::npos)
        return text;
    const size_t end = text.find('\n', start + 1);
    return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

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
    PlaceholderDialog dialog(frame, LoadResourceString(direction == 1 ? kStringMcFilesToDrive : kStringMcFilesFromDrive));
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.setObjectName(QStringLiteral("McFiles"));
    dialog.exec();
}
