#include "setup/app/VersionDialogBase.h"

#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/app/VersionFolders.h"
#include "setup/core/NvTarvikInfo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kDeviceTable = 16;
// The pictures of the two kinds, drawn at this size.
constexpr int kPictureAxis = 1230;
constexpr int kPictureSpindle = 1232;
constexpr int kPictureSize = 48;

QLabel* Picture(QWidget* parent, int id)
{
    auto* label = WithId(new QLabel(parent), id);
    label->setPixmap(AppPixmap(id, kPictureSize));
    label->setFixedSize(kPictureSize, kPictureSize);
    return label;
}

}  // namespace

VersionDialogBase::VersionDialogBase(QWidget* parent, int dialogId, int driveKind, const std::string& folder)
    : QDialog(parent),
      QtWindow(this),
      folder_(folder),
      kindChoice_(driveKind == 1 ? 0 : 1),
      dialogId_(dialogId)
{
    setObjectName(QString::number(dialogId));
    setWindowTitle(TableText(kDeviceTable, 0));
    versions_ = WithId(new QComboBox(this), 1045);
    versions_->setMinimumContentsLength(12);
    axis_ = WithId(new QRadioButton(TableText(kDeviceTable, 5), this), 1041);
    spindle_ = WithId(new QRadioButton(TableText(kDeviceTable, 6), this), 1042);
    kindText_ = WithId(new QLabel(this), 1044);
    axisPicture_ = Picture(this, kPictureAxis);
    spindlePicture_ = Picture(this, kPictureSpindle);
    (kindChoice_ == 0 ? axis_ : spindle_)->setChecked(true);
    connect(axis_, &QRadioButton::clicked, this, [this] { ShowKind(); });
    connect(spindle_, &QRadioButton::clicked, this, [this] { ShowKind(); });
}

void VersionDialogBase::BuildLayout(QWidget* familyLabel, QWidget* familyList)
{
    auto* grid = new QGridLayout;
    int row = 0;
    intro_ = WithId(new QLabel(TableText(kDeviceTable, 1), this), 1043);
    grid->addWidget(intro_, row++, 0, 1, 3);
    if (familyLabel && familyList) {
        grid->addWidget(familyLabel, row, 0);
        grid->addWidget(familyList, row++, 1, 1, 2);
    }
    grid->addWidget(WithId(new QLabel(DialogText(dialogId_, 1048), this), 1048), row, 0);
    grid->addWidget(versions_, row++, 1, 1, 2);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(axis_);
    kinds->addWidget(spindle_);
    grid->addLayout(kinds, row, 1);
    // One picture at a time, in a place of its own size.
    auto* pictures = new QStackedWidget(this);
    pictures->addWidget(axisPicture_);
    pictures->addWidget(spindlePicture_);
    grid->addWidget(pictures, row++, 2);
    grid->addWidget(kindText_, row++, 0, 1, 3);
    kindNote_ = WithId(new QLabel(TableText(kDeviceTable, 4), this), kKindNoteId);
    kindNote_->hide();
    grid->addWidget(kindNote_, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    QPushButton* ok = nullptr;
    layout->addLayout(MakeOkCancelRow(this, dialogId_, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok_ = ok;
    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    // Reading order: the family, the version, the kind, the buttons.
    QWidget* order[] = {familyList, versions_, axis_, spindle_, ok_, findChild<QPushButton*>(QString::number(kIdCancel))};
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (!widget)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    ShowKind();
}

void VersionDialogBase::ListFolders(const std::string& pattern)
{
    const std::vector<std::string> folders = versions::ListVersionFolders(pattern);
    versions_->clear();
    for (const std::string& name : folders)
        versions_->addItem(Cp1252Text(name));
    const int selected = versions::PreselectedFolder(folders, folder_);
    if (selected >= 0) {
        folder_ = folders[static_cast<size_t>(selected)];
        versions_->setCurrentIndex(selected);
    }
    versions_->setEnabled(selected >= 0);
    ok_->setEnabled(selected >= 0);
}

void VersionDialogBase::SetMotionController(bool motionController)
{
    motionController_ = motionController;
    spindle_->setEnabled(!motionController);
    if (motionController)
        axis_->setChecked(true);
    ShowKind();
}

void VersionDialogBase::DisableKindWhenConnected()
{
    const int status = NvTarvikInfo::GetConnectionStatus();
    const bool connected = status == kConnected || status == kConnecting;
    kindNote_->setVisible(connected);
    if (!connected)
        return;
    axis_->setEnabled(false);
    spindle_->setEnabled(false);
}

void VersionDialogBase::ShowKind()
{
    kindChoice_ = spindle_->isChecked() ? 1 : 0;
    kindText_->setText(TableText(kDeviceTable, 2) + TableText(kDeviceTable, kindChoice_ == 0 ? 7 : 8));
    if (auto* pictures = qobject_cast<QStackedWidget*>(axisPicture_->parentWidget()))
        pictures->setCurrentWidget(kindChoice_ == 0 ? axisPicture_ : spindlePicture_);
}

void VersionDialogBase::OnOk()
{
    ShowKind();
    folder_ = Cp1252Bytes(versions_->currentText());
    accept();
}

void VersionDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    DisableKindWhenConnected();
    if (motionController_)
        spindle_->setEnabled(false);
}
