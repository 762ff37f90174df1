#pragma once
// The way to the motor selection dialogs of the set-up subsystem. The view
// hands the choice and its arguments to the installed service; with none
// installed nothing opens.

#include <string>

class QWidget;

enum class MotorDialogKind { Single, PerSet };  // dialog 173, dialog 391

// The versions whose drives keep a motor per parameter set (versions as
// VersionToNumber gives them): 610-699 and above 800.
inline bool IsPerSetMotorVersion(int versionNumber)
{
    return (versionNumber >= 610 && versionNumber <= 699) || versionNumber > 800;
}

struct MotorDialogRequest {
    MotorDialogKind kind = MotorDialogKind::Single;
    int drive = 0;
    std::string mp1Text;   // the current MP1 value text, or empty
    double rating = -1;    // the drive's rated current, or -1
    int mode = 0;          // 0 the dialog writes MP1, 1 it applies the motor through the core
    std::string rv7Text;   // the hardware reference variable RV7, or empty
};

class MotorDialogService {
public:
    virtual ~MotorDialogService() = default;
    // Opens the modeless dialog over parent.
    virtual void Open(QWidget* parent, const MotorDialogRequest& request) = 0;
};

// Not owned; null removes it.
void SetMotorDialogService(MotorDialogService* service);
MotorDialogService* GetMotorDialogService();
