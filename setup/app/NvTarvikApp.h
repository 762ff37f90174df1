#pragma once
// The application object: start-up in its fixed order (crash-report hook,
// settings and texts, single instance, the twelve document templates, the
// main frame, the first connection), opening views by template, and
// shut-down (settings written, crash-report library freed, the core ended
// last). One instance per process, made by the executable after the
// QApplication; the command line is not read.
#include "platform/win/instance.h"
#include "platform/win/library.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/core/NvTarvikInfo.h"

#include <QObject>

#include <memory>
#include <string>

class QLocalServer;
class QMdiSubWindow;
class NvTarvikMainFrm;
class ShellServices;

// The tag the crash-report library is told, with the program folder.
inline constexpr const char* kCrashReportTag = "TKS";
// The lock one running instance holds on its program folder.
inline constexpr const char* kInstanceLockFile = "TMP\\TarvikSetup.lock";

class NvTarvikApp {
public:
    NvTarvikApp();
    ~NvTarvikApp();
    NvTarvikApp(const NvTarvikApp&) = delete;
    NvTarvikApp& operator=(const NvTarvikApp&) = delete;

    // The one instance (it must exist).
    static NvTarvikApp& Instance();
    static bool HasInstance();

    // True when the main frame is up; false ends the program (ExitInstance is
    // still called).
    bool InitInstance();
    // Settings written whatever SaveSettings says, then the crash-report
    // library freed. 0.
    int ExitInstance();

    void HookCrashReport();
    void FreeCrashReport();
    bool IsCrashReportLoaded() const { return crashReport_.IsLoaded(); }
    // 1 when no other instance runs on this program folder: this one now
    // holds the folder's lock (against every user) and answers later starts
    // of its user. 0 when one runs: an instance of this user was asked to
    // come to the front; one it cannot ask (another user's) is named in a
    // box. A folder that cannot hold a lock (read-only) does not stop it.
    int ActivateOtherInstance();
    // The program folder without a trailing separator.
    static void GetAppDirectory(std::string* out);
    // A new, untitled document of a template (0-11) in a new window of the
    // template's frame and document kinds (MakeDocumentWindow), shown; null
    // for an index of no template, without a main frame, or when the view or
    // its frame could not be made.
    CDocument* OpenView(int index);
    void OnAppAbout();

    NvTarvikMainFrm* MainFrame() const { return frame_.get(); }

private:
    void BringToFront();

    // Constructed first and destroyed last: its destructor ends the
    // connection and the workers after every window is gone.
    NvTarvikInfo info_;
    win::Library crashReport_;
    std::unique_ptr<ShellServices> services_;
    std::unique_ptr<win::FolderLock> instanceLock_;
    std::unique_ptr<QLocalServer> instanceServer_;
    std::unique_ptr<NvTarvikMainFrm> frame_;
};
