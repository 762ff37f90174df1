#pragma once
// The watch sheet without its widgets: the watch list, its pages and their
// presenters, the sheet's reactions to notifications and its watch files.
// All pages exist from the start; Open fills the motion-controller and PLC
// lists before the drive page's, so nothing is chosen or loaded before them.
#include "setup/core/TextTables.h"
#include "setup/monitor/SelectionPages.h"
#include "setup/monitor/WatchDrive.h"
#include "setup/monitor/WatchEffects.h"
#include "setup/monitor/WatchList.h"
#include "setup/monitor/WatchPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WatchSheetModel {
public:
    WatchSheetModel(const WatchDriveFacts& facts, WatchDriveAccess& drive, WatchEffects effects);
    WatchSheetModel(const WatchSheetModel&) = delete;
    WatchSheetModel& operator=(const WatchSheetModel&) = delete;

    // The pages in sheet order: drive, PLC (with the logic option), motion
    // controller (with that option), watch.
    enum class Page { Drive, Plc, Mc, Watch };
    std::vector<Page> Pages() const;
    static TextRef TitleOf(Page page);

    void Open();

    const WatchDriveFacts& Facts() const { return m_Facts; }
    WatchList& Entries() { return m_Entries; }
    const WatchList& Entries() const { return m_Entries; }
    DrivePageModel& DrivePage() { return m_DrivePage; }
    const DrivePageModel& DrivePage() const { return m_DrivePage; }
    McPageModel* McPage() { return m_McPage.get(); }
    const McPageModel* McPage() const { return m_McPage.get(); }
    PlcPageModel* PlcPage() { return m_PlcPage.get(); }
    const PlcPageModel* PlcPage() const { return m_PlcPage.get(); }
    WatchPresenter& Watch() { return m_Watch; }

    // The sheet's handling of a notification code. now: the drive's facts
    // as they are (the access level after 35001); drivePageActive: the
    // active page is the drive page; watchEnabled: the watch command's
    // class still holds. True when the sheet closes (35000).
    bool OnNotify(unsigned code, const WatchDriveFacts& now, bool drivePageActive, bool watchEnabled);

    // Watch files: the dialog through the effects; 1 when written or read,
    // 0 when cancelled or failed (a box says which). Loading empties the
    // pages only once the file is open.
    int SaveWatchList();
    int LoadWatchList();
    // One number line of a watch file; false when it adds nothing.
    bool AddSavedEntry(int code, uint32_t number, int axis);
    // The lines a save writes, by the drive's form.
    std::vector<std::string> WatchFileLines() const;

private:
    bool AddNameLine(const std::string& name);

    WatchDriveFacts m_Facts;
    WatchEffects m_Effects;
    WatchDriveAccess& m_Drive;
    WatchList m_Entries;
    DrivePageModel m_DrivePage;
    std::unique_ptr<PlcPageModel> m_PlcPage;
    std::unique_ptr<McPageModel> m_McPage;
    WatchPresenter m_Watch;
};
