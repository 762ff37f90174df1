#include "setup/ui/NvQuestionBox.h"

#include "setup/ui/DialogSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NvQuestionBox::NvQuestionBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    text_ = WithId(new QLabel(this), 1630);
    text_->setWordWrap(true);
    text_->setMinimumWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok_, &cancel_));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void NvQuestionBox::SetCaption(const std::string& caption)
{
    setWindowTitle(Cp1252Text(caption));
}

void NvQuestionBox::SetQuestion(const std::string& question)
{
    text_->setText(Cp1252Text(question));
}

void NvQuestionBox::SetOkText(const std::string& text)
{
    ok_->setText(Cp1252Text(text));
}

void NvQuestionBox::SetCancelText(const std::string& text)
{
    cancel_->setText(Cp1252Text(text));
}
