#include "setup/monitor/ui/MonitorToolWidgets.h"

#include "platform/win/messagebox.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/CLEDCtrl.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/WindowSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

MonitorToolWindow::MonitorToolWindow(QWidget* frame, ToolWindowKind kind, int dialog, int table)
    : ToolWindow(frame, kind), m_Table(table), m_Dialog(dialog)
{
    setObjectName(QString::number(dialog));
}

win::LRESULT MonitorToolWindow::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        Notice(static_cast<uint32_t>(wParam), lParam);
        return 0;
    }
    return ToolWindow::OnMessage(msg, wParam, lParam);
}

void MonitorToolWindow::SetTexts()
{
    setWindowTitle(Q(Text(0)));
    setMinimumWidth(TitleBarWidth(this));
}

void MonitorToolWindow::CloseLater()
{
    QTimer::singleShot(0, this, [this] { close(); });
}

bool MonitorToolWindow::ClassEnabled(int commandClass) const
{
    return NvTarvikInfo::IsCommandEnabled(Drive(), commandClass) != 0;
}

std::string MonitorToolWindow::Text(int index) const
{
    return ToolText(m_Table, index);
}

void MonitorToolWindow::Inform(const std::string& text)
{
    win::MessageBox(Id(), text, Text(0), win::MB_OK | win::MB_ICONINFORMATION);
}

QLabel* MonitorToolWindow::AddLabel(int id)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::number(id));
    return label;
}

QLineEdit* MonitorToolWindow::AddEdit(int id)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    return edit;
}

QComboBox* MonitorToolWindow::AddCombo(int id)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    return combo;
}

CLEDCtrl* MonitorToolWindow::AddLed(int id)
{
    auto* led = new CLEDCtrl(this);
    led->setObjectName(QString::number(id));
    led->SetIcons(2, 1, 0);
    return led;
}

QPushButton* MonitorToolWindow::AddIconButton(int id, int icon)
{
    QPushButton* button = MakeIconButton(this, m_Dialog, id, icon);
    button->setProperty("iconId", icon);
    return button;
}

void MonitorToolWindow::SetIcon(QPushButton* button, int icon)
{
    button->setIcon(AppIcon(icon));
    button->setProperty("iconId", icon);
}

NvDriveInfo* MonitorToolWindow::DriveRecord() const
{
    return g_Drives.GetAt(Drive());
}
