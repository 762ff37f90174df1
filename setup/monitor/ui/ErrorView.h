#pragma once
// The error view (template 4, document slot 4): a sheet in a view with the
// active errors of the drive (page 355, red on black) and its error mask
// (page 286). Thin widgets over ActiveErrorPage and ErrorMaskPage.
#include "platform/win/qt/QtWindow.h"
#include "setup/monitor/ErrorMask.h"
#include "setup/monitor/ErrorReports.h"
#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/WindowSlots.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The core's accesses through the kit's drive-I/O helper.
class WindowErrorAccess : public ErrorDriveAccess {
public:
    explicit WindowErrorAccess(win::WindowId owner) : m_Owner(owner) {}
    int ReadVar(int drive, const std::string& name, std::string& value) override;
    int WriteVar(int drive, const std::string& name, const std::string& value) override;
    int ReadDomainText(int drive, const std::string& name, std::string& text) override;

private:
    win::WindowId m_Owner;
    CoreErrorAccess m_Core;
};

class NvErrorActivePg : public CViewPropertyPage {
public:
    NvErrorActivePg(int drive, ErrorDriveAccess& access, QWidget* owner);

    void OnSetActive();
    void OnShowStatus(int argument);
    ActiveErrorPage& Page() { return *m_Page; }
    QListWidget* List() const { return m_List; }

private:
    void Refresh(const std::function<void()>& read);
    void ShowLines();

    std::unique_ptr<ActiveErrorPage> m_Page;
    bool m_Reading = false;
    std::function<void()> m_Pending;
    QListWidget* m_List;
    QWidget* m_Owner;
};

class NvErrorDisablePg : public CViewPropertyPage {
public:
    NvErrorDisablePg(int drive, ErrorDriveAccess& access, QWidget* owner);

    void OnSetActive();
    void OnAccessLevel();
    void UpdateTexts();
    ErrorMaskPage& Page() { return *m_Page; }
    // The write button: true when the drive took the mask.
    bool OnWrite();

private:
    void Fill();
    void OnGroupChosen(int index);

    int m_Drive;
    std::unique_ptr<ErrorMaskPage> m_Page;
    QWidget* m_Owner;
    QLabel* m_Note;
    QPushButton* m_Write;
    QGroupBox* m_Box;
    QComboBox* m_Groups;
    QListWidget* m_List;
    bool m_Filling = false;
};

class NvErrorView : public CPropPgFormView, public win::qt::QtWindow {
public:
    explicit NvErrorView(int drive);
    ~NvErrorView() override;

    bool Create(QWidget* parent) override;
    void OnInitialUpdate() override;
    void UpdateTexts();
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    NvErrorActivePg* ActivePage() const { return m_Active.get(); }
    NvErrorDisablePg* MaskPage() const { return m_Mask.get(); }
    int Drive() const { return m_Drive; }

private:
    void OnPageChanged(int index);

    const int m_Drive;
    WindowErrorAccess m_Access;
    std::unique_ptr<NvErrorDisablePg> m_Mask;
    std::unique_ptr<NvErrorActivePg> m_Active;
    std::optional<DocumentSlotGuard> m_Slot;
};
