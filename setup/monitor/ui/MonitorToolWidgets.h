#pragma once
// What the monitoring tool windows share: the base that turns the core's
// notifications into a call, controls named by their ids, and the drive
// record of the window's drive.
#include "platform/win/qt/QtHost.h"
#include "platform/win/window.h"
#include "setup/ui/ToolWindow.h"

#include <QString>

#include <string>

class CLEDCtrl;
class NvDriveInfo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MonitorToolWindow : public ToolWindow {
public:
    // dialog: the resource id (objectName); table: the text table whose
    // text 0 is the title.
    MonitorToolWindow(QWidget* frame, ToolWindowKind kind, int dialog, int table);

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

protected:
    // WM_APPNOTIFY.
    virtual void Notice(uint32_t code, win::LPARAM argument) = 0;
    // Texts of the window's table again (35003).
    virtual void SetTexts();
    // Closes later, so the handler that asks returns first.
    void CloseLater();
    bool ClassEnabled(int commandClass) const;
    std::string Text(int index) const;
    // An information box captioned text 0 of the table.
    void Inform(const std::string& text);

    QLabel* AddLabel(int id);
    QLineEdit* AddEdit(int id);
    QComboBox* AddCombo(int id);
    CLEDCtrl* AddLed(int id);
    QPushButton* AddIconButton(int id, int icon);
    void SetIcon(QPushButton* button, int icon);

    NvDriveInfo* DriveRecord() const;

    int m_Table;
    int m_Dialog;
};

// The program's texts and the drive's are Windows-1252.
inline QString Q(const std::string& text)
{
    return win::qt::ToQString(text);
}
