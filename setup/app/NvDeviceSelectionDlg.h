#pragma once
// The device dialog (374) for offline work: a drive family, the kind of
// drive and a version folder of the family's pattern. NvTarvikInfo::
// SelectDeviceOffline asks for it through the shell.
#include "setup/app/VersionDialogBase.h"

class QComboBox;

class NvDeviceSelectionDlg : public VersionDialogBase {
public:
    static constexpr int kDialogId = 374;

    // driveKind 1 (axis) chooses the first kind button, any other the
    // second; family 1-12, or -1 for none.
    NvDeviceSelectionDlg(QWidget* parent, int driveKind, const std::string& folder, int family);

    void EnableFamilyChoice(bool enable);
    // The family chosen, 1-12.
    int GetFamily() const { return family_; }

private:
    void Initialize();
    void OnFamilyChanged();
    int FamilyOfSelection() const;

    int family_;
    bool familyChoice_ = true;
    QComboBox* families_;
};
