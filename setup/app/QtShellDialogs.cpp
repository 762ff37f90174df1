#include "setup/app/QtShellDialogs.h"

#include "setup/ui/CEditBox.h"
#include "setup/ui/CItemSelectionDlg.h"
#include "setup/ui/CPassDlg.h"
#include "setup/ui/CPasswordDialog.h"
#include "setup/app/CPasswordDlg.h"
#include "setup/app/CPrefSheet.h"
#include "setup/app/NvDeviceSelectionDlg.h"
#include "setup/ui/NvDoubleInput.h"
#include "setup/ui/NvQuestionBox.h"
#include "setup/ui/NvSelListDlg.h"
#include "setup/ui/NvSingleInput.h"
#include "setup/ui/NvTByDSelDlg.h"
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

std::optional<ShellDialogs::ItemChoice> QtShellDialogs::SelectItem(QWidget* parent, const ItemRequest& request)
{
    CItemSelectionDlg dialog(parent);
    if (request.x >= 0 && request.y >= 0)
        dialog.SetPosition(request.x, request.y);
    dialog.SetSelectedItem(request.item);
    dialog.SetCheck(request.check);
    dialog.EnableSelection(request.selectionEnabled);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ItemChoice{dialog.GetSelectedItem(), dialog.GetCheck()};
}

std::optional<ShellDialogs::TimeBase> QtShellDialogs::SelectTimeBase(QWidget* parent, const TimeBase& initial)
{
    NvTByDSelDlg dialog(parent);
    dialog.SetSamples(initial.samples);
    dialog.SetPeriod(initial.period);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TimeBase{dialog.GetSamples(), dialog.GetPeriod()};
}

bool QtShellDialogs::OpenEditBox(QWidget* owner, const std::string& text, int requestCode)
{
    // It shows itself and frees itself when it closes.
    new CEditBox(owner, text, requestCode);
    return true;
}

std::optional<std::string> QtShellDialogs::InputValue(QWidget* parent, const std::string& caption,
                                                      const std::string& value, bool digitsOnly)
{
    NvSingleInput dialog(parent);
    dialog.SetCaption(caption);
    dialog.SetValue(value);
    dialog.SetDigitsOnly(digitsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetValue();
}

std::optional<std::pair<std::string, std::string>> QtShellDialogs::InputTwoValues(QWidget* parent,
                                                                                  const std::string& caption,
                                                                                  const std::string& firstLabel,
                                                                                  const std::string& secondLabel,
                                                                                  bool digitsOnly)
{
    NvDoubleInput dialog(parent);
    dialog.SetTexts(caption, firstLabel, secondLabel);
    dialog.SetDigitsOnly(digitsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(dialog.GetFirstValue(), dialog.GetSecondValue());
}

std::optional<std::string> QtShellDialogs::AskServiceCode(QWidget* parent, const std::string& caption)
{
    CPassDlg dialog(parent, caption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetText();
}

std::string QtShellDialogs::AskBootLevel(QWidget* parent, const std::string& levelWord)
{
    CPasswordDialog dialog(levelWord, parent);
    dialog.exec();
    return dialog.GetLevelWord();
}
