#pragma once
// The pages of the configuration wizard of the KEL, WUN and HOP drives
// (template 11). Each page is a set-up page (SetupPage: it binds its grids
// when it is first shown, and does nothing before) that also receives the
// messages of its own grids (VN_GRIDPAR_CHANGED and its kin), since a grid
// tells the nearest window above it. The sheet (CfgWizard.h) owns the eight
// pages, shows seven of them, refreshes them on 35002 and moves the
// set-bound grids of pages 2.0, 2.1 and 3 on 35020.
#include "platform/win/qt/QtWindow.h"
#include "setup/wizards/ui/SetupViews.h"

#include <memory>

class CfgWizPage : public SetupPage, public win::qt::QtWindow {
public:
    CfgWizPage(const setup::PageTable& table, int drive);

    // Moves the page's set-bound grids to another parameter set; nothing
    // while the page was never shown, and on pages without such grids.
    virtual void SetParameterSet(int set) { (void)set; }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

protected:
    // A message of one of the page's grids (the registered grid messages).
    virtual void OnGridMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
    {
        (void)msg, (void)wParam, (void)lParam;
    }
};

// The pages in the sheet's order; each page file makes its own.
std::unique_ptr<CfgWizPage> MakeCfgWizPg0KEL(int drive);    // motor (165)
std::unique_ptr<CfgWizPage> MakeCfgWizPg1KEL(int drive);    // page 1 (164)
std::unique_ptr<CfgWizPage> MakeCfgWizPg2_0KEL(int drive);  // gear ratio (166)
std::unique_ptr<CfgWizPage> MakeCfgWizPg2_1KEL(int drive);  // external feedback (171)
std::unique_ptr<CfgWizPage> MakeCfgWizPg2_2KEL(int drive);  // options diagram (389)
std::unique_ptr<CfgWizPage> MakeCfgWizPg3KEL(int drive);    // limits (177)
std::unique_ptr<CfgWizPage> MakeCfgWizPg4KEL(int drive);    // homing (388)
std::unique_ptr<CfgWizPage> MakeCfgWizPg4_1KEL(int drive);  // homing, AP1 & 7 == 2 (390)
