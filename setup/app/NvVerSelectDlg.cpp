#include "setup/app/NvVerSelectDlg.h"

#include "setup/ui/DialogSupport.h"
#include "setup/app/VersionFolders.h"
#include "setup/core/LanguageLibrary.h"
#include "platform/win/host.h"
#include "platform/win/messagebox.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

// How often a dialog run for a waiting worker looks whether its prompt was
// cancelled.
constexpr int kCancelPollMs = 100;

}  // namespace

NvVerSelectDlg::NvVerSelectDlg(QWidget* parent, int driveKind, const std::string& folder)
    : VersionDialogBase(parent, kDialogId, driveKind, folder)
{
    motionController_ = versions::IsMotionControllerFolder(folder);
    BuildLayout(nullptr, nullptr);
    // Which folder was looked for, and where: the dialog has no family list.
    const std::string sought = NvTarvikInfo::GetFullPath("DESCRIP\\" + folder);
    intro_->setText(Cp1252Text(FillTextFields(Cp1252Bytes(DialogText(kDialogId, 1043)), {sought})));
    const NvDriveInfo* drive = g_Drives.GetCurrent();
    const int family = drive ? drive->m_Family : -1;
    ListFolders(versions::VersionDialogPattern(motionController_, NvTarvikInfo::GetConnectionStatus(), family));
    SetMotionController(motionController_);

    if (win::InPromptCall()) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] {
            if (win::PromptsCancelled())
                reject();
        });
        poll->start(kCancelPollMs);
    }
}
