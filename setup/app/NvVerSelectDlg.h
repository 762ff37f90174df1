#pragma once
// The version dialog (169), asked for while connecting when the version
// folder the drive reports is missing: another folder of the drive's kind.
// Its text (1043) names the folder looked for, as a full path.
// Run for a waiting connect worker, it closes as Cancel when the prompts
// are cancelled (disconnect, shut-down).
#include "setup/app/VersionDialogBase.h"

class NvVerSelectDlg : public VersionDialogBase {
public:
    static constexpr int kDialogId = 169;

    NvVerSelectDlg(QWidget* parent, int driveKind, const std::string& folder);
};
