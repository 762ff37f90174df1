#pragma once
// The motor selection's facts read from the drive services core.
#include "setup/wizards/MotorSelectRules.h"

namespace setup {

class CoreMotorPageDrive : public MotorPageDrive {
public:
    explicit CoreMotorPageDrive(int drive) : drive_(drive) {}
    int ConnectionStatus() override;
    bool HasItem(const std::string& mnemonic) override;
    bool ReadVar(const std::string& mnemonic, std::string& value) override;
    bool ParameterText(const std::string& mnemonic, std::string& value) override;
    double RatedCurrent() override;

private:
    int drive_;
};

// The list's facts of a dialog over a drive. Reads the drive's motor file
// first when the catalogue lacks its kind and the drive keeps one.
MotorListFacts ReadMotorListFacts(int drive, MotorDialogKind dialog, int mode);
// Texts 9, 11, 12 and 13 of group 10 in the current language.
MotorSpecialTexts CurrentMotorSpecialTexts();
constexpr int kMotorTextGroup = 10;

}  // namespace setup
