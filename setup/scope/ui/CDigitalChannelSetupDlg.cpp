#include "setup/scope/ui/CDigitalChannelSetupDlg.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/scope/ScopeTexts.h"
#include "setup/ui/DialogSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using scope::kDigitalSetupTable;
using win::qt::ToQString;

QString T23(int index)
{
    return ToQString(NvTarvikInfo::GetText(index, kDigitalSetupTable));
}

QColor ColourOf(uint32_t rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
}

}  // namespace

CDigitalChannelSetupDlg::CDigitalChannelSetupDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(scope::kDigitalSetupDialog));
    setWindowTitle(T23(0));
    channels_ = WithId(new QComboBox(this), 1392);
    sourceLabel_ = WithId(new QLabel(T23(1), this), 1405);
    sources_ = WithId(new QComboBox(this), 1390);
    sources_->setMinimumWidth(sources_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM[15]")) + 40);
    name_ = WithId(new QLineEdit(this), 1393);
    name_->setMaxLength(static_cast<int>(scope::kMaxAliasLength));
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMM")) + 12);
    shown_ = WithId(new QCheckBox(T23(2), this), 1403);
    colour_ = WithId(new QPushButton(T23(3), this), 1402);
    colour_->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(channels_, 0, 0, 1, 2);
    fields->addWidget(sourceLabel_, 1, 0);
    fields->addWidget(sources_, 1, 1);
    fields->addWidget(name_, 2, 0, 1, 2);
    fields->addWidget(shown_, 3, 0);
    fields->addWidget(colour_, 3, 1);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(MakeOkCancelRow(this, scope::kDigitalSetupDialog, &ok));
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    QObject::connect(channels_, &QComboBox::currentIndexChanged, this, [this](int index) { OnChannel(index); });
    QObject::connect(sources_, &QComboBox::currentIndexChanged, this, [this](int index) { OnSource(index); });
    QObject::connect(colour_, &QPushButton::clicked, this, [this] { OnColour(); });
    setTabOrder(channels_, sources_);
    setTabOrder(sources_, name_);
    setTabOrder(name_, shown_);
    setTabOrder(shown_, colour_);
}

void CDigitalChannelSetupDlg::Open()
{
    setup_.Init();
    filling_ = true;
    channels_->clear();
    for (const std::string& text : setup_.ChannelTexts())
        channels_->addItem(ToQString(text));
    sources_->clear();
    for (const scope::SourceEntry& source : setup_.Sources())
        sources_->addItem(ToQString(source.text));
    filling_ = false;
    ShowControls();
    open();
}

void CDigitalChannelSetupDlg::ShowControls()
{
    filling_ = true;
    channels_->setCurrentIndex(setup_.current);
    sources_->setCurrentIndex(setup_.sourceIndex);
    name_->setText(ToQString(setup_.nameText));
    shown_->setChecked(setup_.enabledCheck);
    filling_ = false;
    PreviewColour();
}

void CDigitalChannelSetupDlg::ReadControls()
{
    setup_.sourceIndex = sources_->currentIndex();
    setup_.nameText = Cp1252Bytes(name_->text());
    setup_.enabledCheck = shown_->isChecked();
}

void CDigitalChannelSetupDlg::PreviewColour()
{
    const auto& entries = setup_.GetEntries();
    if (setup_.current < 0 || setup_.current >= static_cast<int>(entries.size()))
        return;
    const QColor colour = ColourOf(entries[static_cast<size_t>(setup_.current)].colour);
    for (QWidget* control : std::initializer_list<QWidget*>{name_, sources_}) {
        QPalette colours = control->palette();
        colours.setColor(QPalette::Base, QColor(128, 128, 128));
        colours.setColor(QPalette::Text, colour);
        control->setPalette(colours);
    }
}

void CDigitalChannelSetupDlg::OnChannel(int index)
{
    if (filling_ || index < 0)
        return;
    ReadControls();
    setup_.SelectChannel(index);
    ShowControls();
}

void CDigitalChannelSetupDlg::OnSource(int index)
{
    if (filling_ || index < 0)
        return;
    ReadControls();
    setup_.SelectSource(index);
    ShowControls();
}

void CDigitalChannelSetupDlg::OnColour()
{
    const auto& entries = setup_.GetEntries();
    if (setup_.current < 0 || setup_.current >= static_cast<int>(entries.size()))
        return;
    const QColor chosen = QColorDialog::getColor(ColourOf(entries[static_cast<size_t>(setup_.current)].colour), this);
    if (!chosen.isValid())
        return;
    setup_.SetColour(static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
                     static_cast<uint32_t>(chosen.blue()) << 16);
    PreviewColour();
}

void CDigitalChannelSetupDlg::OnOk()
{
    ReadControls();
    if (!setup_.Confirm())
        win::MessageBox(0,
                        scope::FormatText(LoadResourceString(scope::kStringAliasesNotWritten), {setup_.AliasPath()}),
                        "Error", win::MB_OK | win::MB_ICONINFORMATION);
    accept();
}
