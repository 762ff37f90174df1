#include "setup/params/ItemValueGrid.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/ParameterKinds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

WizardGridFactory& Factory()
{
    static WizardGridFactory factory;
    return factory;
}

// The listed text of a raw value, empty when it has none.
std::string ListedTextOf(const CData& item, const std::string& value)
{
    if (const auto* parameter = dynamic_cast<const CVParameter*>(&item)) {
        const int at = parameter->FindEnumValue(value);
        return at >= 0 ? parameter->GetEnumText(at) : std::string();
    }
    if (const auto* variable = dynamic_cast<const CVVariable*>(&item))
        return variable->GetEnumTextOfValue(value);
    return {};
}

}  // namespace

void SetWizardGridFactory(WizardGridFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<WizardGrid> MakeWizardGrid(QWidget* parent, int controlId)
{
    if (Factory())
        if (std::unique_ptr<WizardGrid> grid = Factory()(parent, controlId))
            return grid;
    return std::make_unique<ItemValueGrid>(parent, controlId);
}

ItemValueGrid::ItemValueGrid(QWidget* parent, int controlId) : QWidget(parent)
{
    setObjectName(QString::number(controlId));
    name_ = new QLabel(this);
    value_ = new QLineEdit(this);
    value_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    description_ = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(name_, 1);
    layout->addWidget(value_);
    layout->addWidget(description_);
    QObject::connect(value_, &QLineEdit::returnPressed, this, [this] { Apply(); });
}

void ItemValueGrid::SetStyle(int style)
{
    name_->setVisible(style != kGridStyleValueOnly);
}

void ItemValueGrid::Bind(int drive, const std::string& mnemonic, int set)
{
    drive_ = drive;
    mnemonic_ = mnemonic;
    set_ = set;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CData* item = groups ? groups->FindAnyItem(mnemonic_) : nullptr;
    setEnabled(item != nullptr);
    name_->setText(item ? win::qt::ToQString(item->GetName()) : QString());
    value_->setReadOnly(!item || !item->IsWritable());
    Refresh();
}

void ItemValueGrid::Refresh()
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CData* item = groups ? groups->FindAnyItem(mnemonic_) : nullptr;
    if (!item) {
        value_->clear();
        description_->clear();
        return;
    }
    std::string shown;
    std::string listed;
    if (const auto* parameter = dynamic_cast<const CParametro*>(item)) {
        shown = parameter->GetValueText(true, set_);
        listed = ListedTextOf(*item, parameter->GetValueText(false, set_));
    } else {
        std::string raw;
        const auto* variable = static_cast<const CVariable*>(item);
        if (NvTarvikInfo::GetConnectionStatus() == kConnected && item->IsReadable() &&
            NvTarvikInfo::ReadVar(drive_, mnemonic_, raw, false) == 0) {
            shown = variable->GetValueText(raw, true);
            listed = ListedTextOf(*item, raw);
        } else {
            shown = "-";
        }
    }
    value_->setText(win::qt::ToQString(shown));
    description_->setText(win::qt::ToQString(listed));
}

std::string ItemValueGrid::GetToolTipText()
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CData* item = groups ? groups->FindAnyItem(mnemonic_) : nullptr;
    std::string text = item ? mnemonic_ + ": " + item->GetDescription() : std::string();
    return text.substr(0, 80);
}

QString ItemValueGrid::ValueText() const
{
    return value_->text();
}

void ItemValueGrid::Apply()
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CData* item = groups ? groups->FindAnyItem(mnemonic_) : nullptr;
    if (!item || !item->IsWritable())
        return;
    std::string text = win::qt::FromQString(value_->text());
    if (dynamic_cast<const CParametro*>(item)) {
        NvTarvikInfo::SetParameter(drive_, text, mnemonic_, set_);
    } else {
        const auto* variable = static_cast<const CVariable*>(item);
        if (variable->ValidateText(text) &&
            NvTarvikInfo::WriteVar(drive_, mnemonic_, variable->GetValueText(text, false), true) == 0)
            NvTarvikInfo::Notify(APPN_VALUESREAD, 0);
    }
    Refresh();
}
