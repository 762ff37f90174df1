#include "setup/ui/NvSelListDlg.h"

#include "setup/ui/AppStrings.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/SmallDialogRules.h"
#include "platform/win/messagebox.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

NvSelListDlg::NvSelListDlg(QWidget* parent, const std::string& caption) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(Cp1252Text(caption));
    list_ = WithId(new QListWidget(this), 1001);
    list_->setMinimumWidth(220);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
}

void NvSelListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!filled_)
        Fill();
}

void NvSelListDlg::Fill()
{
    filled_ = true;
    list_->clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        auto* item = new QListWidgetItem(Cp1252Text(items_[i]), list_);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    if (items_.empty())
        return;
    std::vector<std::string> shown;
    for (int row = 0; row < list_->count(); ++row)
        shown.push_back(Cp1252Bytes(list_->item(row)->text()));
    const int row = preselection_.empty() ? 0 : smalldialogs::FindEntryWithPrefix(shown, preselection_);
    if (row >= 0) {
        list_->setCurrentRow(row);
        return;
    }
    QTimer::singleShot(0, this, [] {
        win::MessageBox(NvTarvikInfo::GetMainWindow(), LoadResourceString(kStringNoSuchEntry), std::string(),
                        win::MB_OK | win::MB_ICONERROR);
    });
}

void NvSelListDlg::OnOk()
{
    const QListWidgetItem* item = list_->currentItem();
    if (item && item->isSelected()) {
        position_ = list_->row(item);
        index_ = item->data(Qt::UserRole).toInt();
        text_ = Cp1252Bytes(item->text());
    } else {
        position_ = -1;
        index_ = -1;
        text_.clear();
    }
    accept();
}
