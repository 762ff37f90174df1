#include "platform/chart/ChartEditDialog.h"

#include <QColorDialog>
#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace chart {

namespace {

QColor ToQColor(Rgb rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
}

}  // namespace

ChartEditDialog::ChartEditDialog(const LineAttributes& attributes, const EditTexts& texts, QWidget* parent)
    : QDialog(parent), attributes_(attributes)
{
    setObjectName(QStringLiteral("ChartEditDialog"));
    setWindowTitle(texts.caption);
    auto* form = new QFormLayout;
    colorButton_ = new QPushButton(this);
    colorButton_->setObjectName(QStringLiteral("color"));
    colorButton_->setMinimumWidth(60);
    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("width"));
    width_->setRange(0, kMaxWidth);
    width_->setValue(std::clamp(attributes.width, 0, kMaxWidth));
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("style"));
    style_->addItems(texts.styles.size() == 3 ? texts.styles : QStringList{QStringLiteral("—"), QStringLiteral("- -"), QStringLiteral("···")});
    style_->setCurrentIndex(std::clamp(attributes.style, 0, 2));
    form->addRow(texts.color, colorButton_);
    form->addRow(texts.width, width_);
    form->addRow(texts.style, style_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    if (!texts.ok.isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    if (!texts.cancel.isEmpty())
        buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(colorButton_, &QPushButton::clicked, this, [this] { ChooseColor(); });
    SetColor(attributes.color);
    // Wide enough for the title beside a title bar's icon and buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(texts.caption) + kTitleBarRoom);
}

void ChartEditDialog::SetColor(Rgb color)
{
    attributes_.color = color & 0xFFFFFF;
    colorButton_->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(attributes_.color).name()));
}

void ChartEditDialog::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(ToQColor(attributes_.color), this);
    if (chosen.isValid())
        SetColor(MakeRgb(chosen.red(), chosen.green(), chosen.blue()));
}

LineAttributes ChartEditDialog::Attributes() const
{
    return {style_->currentIndex(), width_->value(), attributes_.color};
}

}  // namespace chart
