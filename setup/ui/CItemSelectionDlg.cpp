#include "setup/ui/CItemSelectionDlg.h"

#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kSelectionTable = 24;
constexpr int kItemTable = 11;
constexpr int kIconRow = 202;
constexpr int kIconSelectedRow = 159;
// Column widths in fortieths of the list's width.
constexpr int kNameUnits = 8;
constexpr int kDescriptionUnits = 32;
constexpr int kWidthUnits = 40;

}  // namespace

CItemSelectionDlg::CItemSelectionDlg(QWidget* parent) : QDialog(parent), drive_(NvTarvikInfo::GetCurrentDrive())
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(TableText(kSelectionTable, 0));
    combo_ = WithId(new QComboBox(this), 1155);
    list_ = WithId(new QTreeWidget(this), 1183);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({TableText(kItemTable, 6), TableText(kItemTable, 2)});
    list_->setIconSize(QSize(16, 16));
    list_->setMinimumSize(360, 240);
    list_->setStyleSheet(QStringLiteral("QTreeWidget { background: white; color: black; }"));
    checkBox_ = WithId(new QCheckBox(TableText(kSelectionTable, 3), this), 1404);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(combo_);
    layout->addWidget(list_, 1);
    layout->addWidget(checkBox_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOk(); });
    connect(combo_, &QComboBox::activated, this, [this] {
        FillList();
        SelectRow(list_->topLevelItem(0));
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (before)
            before->setIcon(0, AppIcon(kIconRow));
        if (now)
            now->setIcon(0, AppIcon(kIconSelectedRow));
    });
}

CItemSelectionDlg::~CItemSelectionDlg() = default;

void CItemSelectionDlg::SetPosition(int x, int y)
{
    x_ = x;
    y_ = y;
    positioned_ = true;
}

int CItemSelectionDlg::exec()
{
    Populate();
    return QDialog::exec();
}

void CItemSelectionDlg::Populate()
{
    if (positioned_)
        move(x_, y_);
    groups_.clear();
    combo_->clear();
    if (const CGroupList* groups = NvTarvikInfo::GetGroups(drive_)) {
        const int motorKind = NvTarvikInfo::IsAsynchronousMotor(drive_) ? 1 : 0;
        groups_ = smalldialogs::VariableGroups(*groups, NvTarvikInfo::GetDriveKind(drive_), motorKind,
                                               NvTarvikInfo::GetText(1, kItemTable));
    }
    for (const smalldialogs::GroupEntry& entry : groups_)
        combo_->addItem(Cp1252Text(entry.text), entry.group);
    combo_->setCurrentIndex(smalldialogs::GroupEntryOf(groups_, item_));
    FillList();
    const QList<QTreeWidgetItem*> found = list_->findItems(Cp1252Text(item_), Qt::MatchExactly, 0);
    SelectRow(found.isEmpty() ? nullptr : found.first());
    list_->setFocus();
    const int unit = list_->viewport()->width() / kWidthUnits;
    list_->setColumnWidth(0, kNameUnits * unit);
    list_->setColumnWidth(1, kDescriptionUnits * unit);
    list_->setEnabled(selectionEnabled_);
    combo_->setEnabled(selectionEnabled_);
    checkBox_->setChecked(check_);
}

void CItemSelectionDlg::FillList()
{
    list_->clear();
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    if (!groups || combo_->count() == 0)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (const smalldialogs::VariableRow& row : smalldialogs::VariableRows(*groups, groups_, combo_->currentIndex())) {
        auto* item = new QTreeWidgetItem(list_, {Cp1252Text(row.mnemonic), Cp1252Text(row.name)});
        item->setIcon(0, AppIcon(kIconRow));
    }
    QGuiApplication::restoreOverrideCursor();
}

void CItemSelectionDlg::SelectRow(QTreeWidgetItem* row)
{
    list_->setCurrentItem(row);
    if (row) {
        row->setSelected(true);
        list_->scrollToItem(row);
    }
    list_->setFocus();
}

void CItemSelectionDlg::OnOk()
{
    check_ = checkBox_->isChecked();
    if (const QTreeWidgetItem* row = list_->currentItem(); row && row->isSelected())
        item_ = Cp1252Bytes(row->text(0));
    accept();
}
