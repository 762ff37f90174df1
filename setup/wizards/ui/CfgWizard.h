#pragma once
// The configuration wizard of the KEL, WUN and HOP drives (template 11,
// slot 11): a frame whose toolbar chooses the active parameter set and runs
// GC1, the motor initialisation and GC4, around a sheet of seven pages, the
// last one of the two homing pages by AP1. The wizard stays open across
// connection changes; 57602 closes it.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/WindowSlots.h"
#include "setup/wizards/CfgWizRules.h"
#include "setup/wizards/ui/CfgWizPage.h"

#include <array>
#include <memory>

class NvTBarParametros;
class QTimer;

class NvCfgWizFrm : public CMDIChildWnd, public CommandTarget {
public:
    bool OnCommand(int id) override;
    std::optional<CommandUpdate> OnUpdateCommand(int id) override;

    NvTBarParametros* ToolBar() const { return toolbar_; }
    // The wizard's drive: its view's, or the current drive without a view.
    int Drive() const;
    // The toolbar's states and the combo's selection, as the update timer
    // sets them.
    void UpdateToolBar();

protected:
    bool OnCreate(QWidget* view) override;

private:
    NvTBarParametros* toolbar_ = nullptr;
    QTimer* updates_ = nullptr;
};

class NvCfgWizSheetKEL : public CPropPgFormView, public win::qt::QtWindow {
public:
    // The pages in the sheet's order; page 4 and page 4.1 are never in the
    // sheet together.
    enum PageIndex { kMotor, kPage1, kPage2_0, kPage2_1, kPage2_2, kPage3, kPage4, kPage4_1, kPageCount };

    explicit NvCfgWizSheetKEL(int drive);
    ~NvCfgWizSheetKEL() override;

    bool Create(QWidget* parent) override;
    void OnInitialUpdate() override;
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    int Drive() const { return drive_; }
    CfgWizPage& Page(PageIndex index) { return *pages_[static_cast<size_t>(index)]; }
    // The homing page in the sheet.
    setup::HomingPage HomingPageInSheet() const;
    void RefreshTabTexts();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnValuesRead();
    void OnActiveSet(win::LPARAM lParam);
    bool InSheet(PageIndex index) const;

    const int drive_;
    std::array<std::unique_ptr<CfgWizPage>, kPageCount> pages_;
    DocumentSlotGuard slot_;
};

// Template 11's view and the frame kind of the wizard.
void RegisterConfigWizard();
