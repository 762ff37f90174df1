#include "setup/app/QtShellDialogs.h"

#include "setup/app/CPasswordDlg.h"
#include "setup/app/CPrefSheet.h"
#include "setup/app/NvDeviceSelectionDlg.h"
#include "setup/app/NvQuestionBox.h"
#include "setup/app/NvSelListDlg.h"
#include "setup/app/NvVerSelectDlg.h"
#include "setup/core/NvTarvikInfo.h"

bool QtShellDialogs::OpenPreferences(QWidget* frame)
{
    if (sheet_) {
        sheet_->show();
        sheet_->raise();
        sheet_->activateWindow();
        return true;
    }
    sheet_ = new CPrefSheet(NvTarvikInfo::GetComSettings(), NvTarvikInfo::GetMmiSettings(),
                            NvTarvikInfo::GetFullPath("IDIOMA\\"), frame);
    sheet_->show();
    return true;
}

bool QtShellDialogs::OpenAccessLevel(QWidget* frame, bool applyAtOnce, const std::string& password)
{
    // The user's command brings the open dialog forward; a resend of the
    // code takes its place.
    if (access_ && !applyAtOnce) {
        access_->raise();
        access_->activateWindow();
        return true;
    }
    if (access_)
        access_->Supersede();
    access_ = new CPasswordDlg(frame, applyAtOnce, password);
    access_->show();
    return true;
}

bool QtShellDialogs::AskQuestion(QWidget* parent, const std::string& caption, const std::string& question,
                                 const std::string& okText, const std::string& cancelText)
{
    NvQuestionBox box(parent);
    box.SetCaption(caption);
    box.SetQuestion(question);
    box.SetOkText(okText);
    box.SetCancelText(cancelText);
    return box.exec() == QDialog::Accepted;
}

std::optional<int> QtShellDialogs::ChooseFromList(QWidget* parent, const std::string& caption,
                                                  const std::vector<std::string>& entries, int preselected)
{
    NvSelListDlg dialog(parent, caption);
    dialog.SetItems(entries);
    if (preselected >= 0 && preselected < static_cast<int>(entries.size()))
        dialog.SetPreselection(entries[static_cast<size_t>(preselected)]);
    if (dialog.exec() != QDialog::Accepted || dialog.GetSelectedIndex() < 0)
        return std::nullopt;
    return dialog.GetSelectedIndex();
}

std::optional<ShellServices::DeviceChoice> QtShellDialogs::SelectDevice(QWidget* frame,
                                                                       const ShellServices::DeviceChoice& initial)
{
    NvDeviceSelectionDlg dialog(frame, initial.driveKind, initial.versionFolder, initial.family);
    dialog.EnableFamilyChoice(true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ShellServices::DeviceChoice choice;
    choice.versionFolder = dialog.GetVersionFolder();
    choice.driveKind = dialog.GetDriveKind();
    choice.family = dialog.GetFamily();
    return choice;
}

std::optional<std::string> QtShellDialogs::SelectVersionFolder(QWidget* frame, int driveKind, const std::string& sought)
{
    NvVerSelectDlg dialog(frame, driveKind, sought);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetVersionFolder();
}
