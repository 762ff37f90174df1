#include "setup/ui/CPassDlg.h"

#include "setup/ui/DialogSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CPassDlg::CPassDlg(QWidget* parent, const std::string& caption) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(Cp1252Text(caption));
    edit_ = WithId(new QLineEdit(this), 1036);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMinimumWidth(200);
    // The prompt has no level to show.
    QLabel* prompt = WithId(new QLabel(DialogText(kDialogId, 1094), this), 1094);
    QLabel* level = WithId(new QLabel(this), 1151);
    prompt->hide();
    level->hide();
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(level);
    layout->addWidget(edit_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] {
        text_ = Cp1252Bytes(edit_->text());
        accept();
    });
}

CPassDlg::~CPassDlg()
{
    std::fill(text_.begin(), text_.end(), '\0');
}
