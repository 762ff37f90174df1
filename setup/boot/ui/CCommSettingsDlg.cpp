#include "setup/boot/ui/CCommSettingsDlg.h"

#include "platform/win/ports.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/ui/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString BootText(int control)
{
    for (const boot::ControlText& entry : boot::kSettingsControlTexts)
        if (entry.control == control)
            return TableText(boot::kBootTextTable, entry.text);
    return {};
}

QComboBox* MakeList(QWidget* parent, int id, const std::vector<std::string>& entries)
{
    auto* list = WithId(new QComboBox(parent), id);
    for (const std::string& entry : entries)
        list->addItem(Cp1252Text(entry));
    return list;
}

QLabel* MakeLabel(QWidget* parent, int id, QWidget* buddy)
{
    auto* label = WithId(new QLabel(BootText(id), parent), id);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CCommSettingsDlg::CCommSettingsDlg(const boot::CommSettingsRecord& record, std::vector<win::PortInfo> ports,
                                   bool serviceMode, QWidget* parent)
    : QDialog(parent), form_(record, std::move(ports), serviceMode), record_(record)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(TableText(boot::kBootTextTable, boot::kTextSettingsCaption));
    const boot::CommSettingsForm::View& view = form_.GetView();

    auto* line = WithId(new QGroupBox(BootText(1095), this), 1095);
    ports_ = MakeList(line, boot::kPortList, view.ports);
    bauds_ = MakeList(line, boot::kBaudListControl, view.bauds);
    dataBits_ = MakeList(line, boot::kDataBitsControl, view.dataBits);
    stopBits_ = MakeList(line, boot::kStopBitsControl, view.stopBits);
    parities_ = MakeList(line, boot::kParityControl, view.parities);
    auto* lineForm = new QFormLayout(line);
    lineForm->addRow(MakeLabel(line, 1098, ports_), ports_);
    lineForm->addRow(MakeLabel(line, 1097, bauds_), bauds_);
    lineForm->addRow(MakeLabel(line, 1099, dataBits_), dataBits_);
    lineForm->addRow(MakeLabel(line, 1100, stopBits_), stopBits_);
    lineForm->addRow(MakeLabel(line, 1101, parities_), parities_);

    auto* drive = WithId(new QGroupBox(BootText(1096), this), 1096);
    saveTable_ = WithId(new QCheckBox(BootText(boot::kSaveTableBox), drive), boot::kSaveTableBox);
    writeTable_ = WithId(new QCheckBox(BootText(boot::kWriteTableBox), drive), boot::kWriteTableBox);
    writeMotor_ = WithId(new QCheckBox(BootText(boot::kWriteMotorBox), drive), boot::kWriteMotorBox);
    auto* driveLayout = new QVBoxLayout(drive);
    driveLayout->addWidget(saveTable_);
    driveLayout->addWidget(writeTable_);
    driveLayout->addWidget(writeMotor_);

    QPushButton* ok = nullptr;
    QHBoxLayout* buttons = MakeOkCancelRow(this, kDialogId, &ok);
    QPushButton* defaults =
        MakeButton(this, boot::kDefaultButton, DialogText(kDialogId, boot::kDefaultButton), 0);
    buttons->insertWidget(0, defaults);
    buttons->insertStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line);
    layout->addWidget(drive);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ports_, &QComboBox::activated, this, [this](int index) { form_.SelectPort(index); });
    connect(bauds_, &QComboBox::activated, this, [this](int index) { form_.SelectBaud(index); });
    connect(saveTable_, &QCheckBox::toggled, this, [this](bool checked) {
        if (showing_)
            return;
        form_.SetSaveTable(checked);
        ShowView();
    });
    connect(writeTable_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_)
            form_.SetWriteTable(checked);
    });
    connect(writeMotor_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_)
            form_.SetWriteMotor(checked);
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        form_.Default();
        ShowView();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        record_ = form_.Accept();
        accept();
    });
    ShowView();
    ports_->setFocus();
}

CCommSettingsDlg::~CCommSettingsDlg() = default;

void CCommSettingsDlg::ShowView()
{
    const boot::CommSettingsForm::View& view = form_.GetView();
    showing_ = true;
    ports_->setCurrentIndex(view.portIndex);
    bauds_->setCurrentIndex(view.baudIndex);
    dataBits_->setCurrentIndex(view.dataBitsIndex);
    stopBits_->setCurrentIndex(view.stopBitsIndex);
    parities_->setCurrentIndex(view.parityIndex);
    for (QComboBox* list : {dataBits_, stopBits_, parities_})
        list->setEnabled(view.frameListsEnabled);
    saveTable_->setChecked(view.saveTable);
    writeTable_->setChecked(view.writeTable);
    writeTable_->setEnabled(view.writeTableEnabled);
    writeMotor_->setChecked(view.writeMotor);
    showing_ = false;
}

std::optional<boot::CommSettingsRecord> CCommSettingsDlg::Edit(const boot::CommSettingsRecord& record, QWidget* parent)
{
    CCommSettingsDlg dialog(record, win::EnumeratePorts(win::PortMap::Load()), NvTarvikInfo::IsServiceMode() != 0,
                            parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Record();
}
