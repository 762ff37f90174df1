#pragma once
// The watch sheet: the tool window of tool slot 6, titled "Watch", with its
// pages in a CViewPropertySheet over one WatchSheetModel of the drive current
// when it was made. It enters its slot when made, leaves it when destroyed,
// closes on WM_CLOSE (and when the drive loses the watch command) and frees
// itself.
#include "setup/monitor/WatchDrive.h"
#include "setup/monitor/WatchSheetModel.h"
#include "setup/ui/ToolWindow.h"

#include <QSize>

#include <memory>
#include <vector>

class CViewPropertySheet;
class QTimer;
class WatchListPage;
class WatchSelectionPage;

class WatchSheet : public ToolWindow {
public:
    explicit WatchSheet(QWidget* frame);
    ~WatchSheet() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    WatchSheetModel& Model() { return *m_Model; }
    CViewPropertySheet* Pages() const { return m_Pages; }
    WatchListPage* WatchPage() const { return m_WatchPage; }
    // Timer 113: one tick of the watch, then the pages show it.
    void Tick();
    // Shows the page of a kind; false when the sheet has none.
    bool ShowPage(WatchSheetModel::Page page);

private:
    WatchEffects MakeEffects();
    void OnPageChanged(int index);
    void Activate(WatchSheetModel::Page page);
    void SyncAll();
    void UpdateTexts();
    // On the watch page with fewer than ten entries the sheet ends one row
    // below the last shown; on any other page it has its full size.
    void FitToRows();

    CoreWatchAccess m_Access;
    std::unique_ptr<WatchSheetModel> m_Model;
    std::vector<WatchSheetModel::Page> m_Kinds;
    CViewPropertySheet* m_Pages = nullptr;
    WatchSelectionPage* m_DrivePage = nullptr;
    std::vector<WatchSelectionPage*> m_SelectionPages;
    WatchListPage* m_WatchPage = nullptr;
    QTimer* m_Timer = nullptr;
    int m_Active = -1;
    bool m_Closing = false;
    QSize m_FullSize;
    bool m_Fitted = false;
};
