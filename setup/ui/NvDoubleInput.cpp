#include "setup/ui/NvDoubleInput.h"

#include "setup/ui/DialogSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

NvDoubleInput::NvDoubleInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    firstEdit_ = WithId(new QLineEdit(this), 1099);
    secondEdit_ = WithId(new QLineEdit(this), 1097);
    firstLabel_ = WithId(new QLabel(this), 1098);
    secondLabel_ = WithId(new QLabel(this), 1100);
    firstLabel_->setBuddy(firstEdit_);
    secondLabel_->setBuddy(secondEdit_);
    auto* grid = new QGridLayout;
    grid->addWidget(firstLabel_, 0, 0);
    grid->addWidget(firstEdit_, 0, 1);
    grid->addWidget(secondLabel_, 0, 2);
    grid->addWidget(secondEdit_, 0, 3);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(firstEdit_, &QLineEdit::textChanged, this, [this] { OnFirstChanged(); });
    connect(secondEdit_, &QLineEdit::textChanged, this, [this] {
        if (!copying_)
            linked_ = false;
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        first_ = Cp1252Bytes(firstEdit_->text());
        second_ = Cp1252Bytes(secondEdit_->text());
        accept();
    });
}

void NvDoubleInput::SetTexts(const std::string& caption, const std::string& firstLabel, const std::string& secondLabel)
{
    setWindowTitle(Cp1252Text(caption));
    firstLabel_->setText(Cp1252Text(firstLabel));
    secondLabel_->setText(Cp1252Text(secondLabel));
}

void NvDoubleInput::SetDigitsOnly(bool digitsOnly)
{
    for (QLineEdit* edit : {firstEdit_, secondEdit_})
        edit->setValidator(digitsOnly ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit)
                                      : nullptr);
}

void NvDoubleInput::OnFirstChanged()
{
    if (!linked_ || secondEdit_->text() == firstEdit_->text())
        return;
    copying_ = true;
    secondEdit_->setText(firstEdit_->text());
    copying_ = false;
}
