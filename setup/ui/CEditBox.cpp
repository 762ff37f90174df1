#include "setup/ui/CEditBox.h"

#include "setup/ui/DialogSupport.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kIconEditOk = 160;

}  // namespace

CEditBox::CEditBox(QWidget* owner, const std::string& caption, int requestCode)
    : QDialog(owner), owner_(owner), requestCode_(requestCode)
{
    setObjectName(QString::number(kDialogId));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setEnabled(true);
    setWindowTitle(Cp1252Text(caption));
    edit_ = WithId(new QLineEdit(this), 1215);
    edit_->setMinimumWidth(200);
    QPushButton* ok = MakeButton(this, kIdOk, DialogText(kDialogId, kIdOk), kIconEditOk);
    ok->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(ok);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] {
        text_ = Cp1252Bytes(edit_->text());
        okPressed_ = true;
        close();
    });
    connect(this, &QDialog::rejected, this, [this] { close(); });
    show();
}

void CEditBox::closeEvent(QCloseEvent* event)
{
    Finish();
    QDialog::closeEvent(event);
}

void CEditBox::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (requestCode_ != kRequestWatchName || !owner_)
        return;
    if (auto* receiver = dynamic_cast<EditBoxResultReceiver*>(owner_.data()))
        receiver->OnEditBoxResult(okPressed_, text_);
}
