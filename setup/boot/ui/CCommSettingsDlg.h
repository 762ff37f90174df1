#pragma once
// The serial settings of the boot (dialog 347), modal: a thin window over
// boot::CommSettingsForm. Only port and speed can be chosen; the frame
// lists show the fixed settings.
#include "setup/boot/rules/CommSettingsRules.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;

class CCommSettingsDlg : public QDialog {
public:
    static constexpr int kDialogId = 347;

    // ports: the ports present (win::EnumeratePorts over the port map).
    CCommSettingsDlg(const boot::CommSettingsRecord& record, std::vector<win::PortInfo> ports, bool serviceMode,
                     QWidget* parent = nullptr);
    ~CCommSettingsDlg() override;

    // The record after OK (the one given before).
    boot::CommSettingsRecord Record() const { return record_; }

    // The ports present and the process's service mode, then the dialog run
    // modally; the record after OK, none after Cancel.
    static std::optional<boot::CommSettingsRecord> Edit(const boot::CommSettingsRecord& record, QWidget* parent);

private:
    void ShowView();

    boot::CommSettingsForm form_;
    boot::CommSettingsRecord record_;
    QComboBox* ports_;
    QComboBox* bauds_;
    QComboBox* dataBits_;
    QComboBox* stopBits_;
    QComboBox* parities_;
    QCheckBox* saveTable_;
    QCheckBox* writeTable_;
    QCheckBox* writeMotor_;
    bool showing_ = false;
};
