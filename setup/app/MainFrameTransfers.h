#pragma once
// The main frame's file transfers: the download command (PC to drive) and
// the upload command (drive to PC) on the current drive. The frame owns one
// and calls it from its command handlers. Everything it needs it reaches
// directly: the core (drive, transfers, texts, tasks, notifications, the
// command bar through NvTarvikInfo::RunCommand), the file dialogs and the
// message boxes (owned by the main window, g_hMainWnd).
//
// Two paths, by the drive: motion controllers and the ZAL, UJ-ZAL and GRU
// families write and read values item by item and run GC1 after a
// download; every other drive moves whole drive files (one parameter file
// at read mode 1, several files of any listed kind at read mode 2, which
// end with GV11).
#include <string>

class NvDriveInfo;
namespace win {
class TextReader;
}

class MainFrameTransfers {
public:
    // Command 32777.
    void OnDownload();
    // Command 32776.
    void OnUpload();
    // The item-by-item download; true when the whole file was written (the
    // caller then runs GC1).
    bool DownloadParameterValues();
    // The item-by-item upload of the values held for the drive.
    void UploadParameterValues();

    // True for the drives that hold no parameter table file.
    static bool TransfersItemByItem(const NvDriveInfo& drive);

private:
    void DownloadParameterFile(int drive);
    void DownloadFiles(int drive);
    // False when the file cannot be opened (reported).
    bool DownloadVariableList(int drive, const std::string& path);
    // The drive's side of the two item-by-item downloads (run on a worker):
    // false when a line ended the download; stored, when a value went into
    // the descriptor copy.
    bool WriteParameterValues(int drive, win::TextReader& file, bool& stored);
    void WriteVariableList(int drive, win::TextReader& file);
    void UploadFiles(int drive);
};
