#include "setup/app/NvDeviceSelectionDlg.h"

#include "setup/ui/DialogSupport.h"
#include "setup/app/VersionFolders.h"
#include "setup/model/DriveFamily.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

NvDeviceSelectionDlg::NvDeviceSelectionDlg(QWidget* parent, int driveKind, const std::string& folder, int family)
    : VersionDialogBase(parent, kDialogId, driveKind, folder), family_(family)
{
    motionController_ = versions::IsMotionControllerFolder(folder);
    families_ = WithId(new QComboBox(this), 1046);
    for (int f = 1; f <= kDriveFamilyCount; ++f)
        families_->addItem(QString::fromStdString(GetDriveFamilyName(f)), f);
    BuildLayout(WithId(new QLabel(DialogText(kDialogId, 1047), this), 1047), families_);
    connect(families_, &QComboBox::activated, this, [this] { OnFamilyChanged(); });
    Initialize();
}

void NvDeviceSelectionDlg::EnableFamilyChoice(bool enable)
{
    familyChoice_ = enable;
    families_->setEnabled(enable);
}

int NvDeviceSelectionDlg::FamilyOfSelection() const
{
    const int family = FindDriveFamily(Cp1252Bytes(families_->currentText()));
    return family > 0 ? family : -1;
}

void NvDeviceSelectionDlg::Initialize()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (family_ == -1) {
        families_->setCurrentIndex(0);
    } else {
        const int shown = IsDriveFamily(family_) ? family_ : FamilyKEL;
        const int index = families_->findText(QString::fromStdString(GetDriveFamilyName(shown)), Qt::MatchExactly);
        families_->setCurrentIndex(index >= 0 ? index : 0);
    }
    families_->setEnabled(familyChoice_);
    family_ = FamilyOfSelection();
    ListFolders(versions::FolderPatternOf(family_));
    SetMotionController(IsMcDriveFamily(family_));
    QGuiApplication::restoreOverrideCursor();
}

void NvDeviceSelectionDlg::OnFamilyChanged()
{
    family_ = FamilyOfSelection();
    SetMotionController(IsMcDriveFamily(family_));
    ListFolders(versions::FolderPatternOf(family_));
    if (versions_->count() > 0) {
        versions_->setCurrentIndex(0);
        folder_ = Cp1252Bytes(versions_->currentText());
    }
}
