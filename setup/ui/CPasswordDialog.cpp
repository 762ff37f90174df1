#include "setup/ui/CPasswordDialog.h"

#include "setup/ui/AccessRules.h"
#include "setup/ui/DialogSupport.h"
#include "setup/core/NvTarvikInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPasswordDialog::CPasswordDialog(const std::string& levelWord, QWidget* parent)
    : QDialog(parent), levelWord_(levelWord)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(DialogCaption(kDialogId));
    QLabel* prompt = WithId(new QLabel(DialogText(kDialogId, 1094), this), 1094);
    level_ = WithId(new QLabel(Cp1252Text(levelWord_), this), 1151);
    edit_ = WithId(new QLineEdit(this), 1036);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMinimumWidth(200);
    prompt->setBuddy(edit_);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edit_);
    layout->addWidget(level_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
}

CPasswordDialog::~CPasswordDialog() = default;

void CPasswordDialog::OnOk()
{
    levelWord_ = accessrules::BootLevelWord(Cp1252Bytes(edit_->text()), NvTarvikInfo::GetAccessWords());
    level_->setText(Cp1252Text(levelWord_));
    accept();
}
