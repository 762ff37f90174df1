#include "setup/ui/NvSingleInput.h"

#include "setup/ui/DialogSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

NvSingleInput::NvSingleInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    edit_ = WithId(new QLineEdit(this), 1096);
    edit_->setMinimumWidth(200);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, [this] {
        value_ = Cp1252Bytes(edit_->text());
        accept();
    });
}

NvSingleInput::~NvSingleInput() = default;

int NvSingleInput::exec()
{
    setWindowTitle(Cp1252Text(caption_));
    edit_->setText(Cp1252Text(value_));
    if (digitsOnly_)
        edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    return QDialog::exec();
}
