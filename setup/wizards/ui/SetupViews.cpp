#include "setup/wizards/ui/SetupViews.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"
#include "setup/model/ParameterKinds.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/ui/NvButton.h"
#include "setup/ui/WindowKit.h"
#include "setup/wizards/MotorSelectCore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using setup::Bit;
using setup::BitChange;

constexpr int kIconMotor = 172, kIconInit = 241, kIconSave = 186, kIconRefresh = 185;
constexpr int kPictureHeight = 96;

// A button whose tip is a fixed text.
class TipButton : public NvButton {
public:
    TipButton(QWidget* parent, std::string tip) : NvButton(parent), tip_(std::move(tip)) {}
    std::string GetToolTipText() override { return tip_; }

private:
    std::string tip_;
};

}  // namespace

// ---- The page base ----------------------------------------------------------

SetupPage::SetupPage(const setup::PageTable& table, int drive)
    : CViewPropertyPage(table.dialog), table_(table), drive_(drive)
{
    auto* layout = new QVBoxLayout(this);
    rows_ = new QGridLayout;
    rows_->setColumnStretch(1, 1);
    layout->addLayout(rows_);
    layout->addStretch(1);
}

QString SetupPage::GroupText(int index) const
{
    return TableText(table_.textGroup, index);
}

QLabel* SetupPage::AddLabel(int control)
{
    QLabel* label = WithId(new QLabel(this), control);
    labels_[control] = label;
    return label;
}

QComboBox* SetupPage::AddCombo(int control)
{
    return WithId(new QComboBox(this), control);
}

QCheckBox* SetupPage::AddCheck(int control)
{
    return WithId(new QCheckBox(this), control);
}

QWidget* SetupPage::AddGrid(const setup::GridBinding& grid)
{
    NvGridPar* widget = grid.control == 1300 && table_.dialog == 380 ? new NvGridParBin(this) : new NvGridPar(this);
    WithId(widget, grid.control);
    grids_[grid.control] = widget;
    return widget;
}

void SetupPage::AddRow(QWidget* label, QWidget* field)
{
    if (label && field) {
        if (auto* text = qobject_cast<QLabel*>(label))
            text->setBuddy(field);
        rows_->addWidget(label, nextRow_, 0);
        rows_->addWidget(field, nextRow_++, 1);
    } else if (label || field) {
        rows_->addWidget(label ? label : field, nextRow_++, 0, 1, 2);
    }
}

QSize SetupPage::sizeHint() const
{
    return CViewPropertyPage::sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * widthInChars_, 0));
}

void SetupPage::AddGridRows(const std::vector<std::pair<int, int>>& labelOf)
{
    for (const setup::GridBinding& grid : table_.grids) {
        QLabel* label = nullptr;
        for (const auto& [control, labelId] : labelOf)
            if (control == grid.control)
                label = AddLabel(labelId);
        AddRow(label, AddGrid(grid));
    }
}

void SetupPage::RefreshAllGrids()
{
    for (const setup::GridBinding& grid : table_.grids)
        if (NvGridPar* widget = Grid(grid.control))
            widget->Refresh();
}

NvGridPar* SetupPage::Grid(int control) const
{
    const auto found = grids_.find(control);
    return found == grids_.end() ? nullptr : found->second;
}

void SetupPage::OnSetActive()
{
    if (!bound_) {
        bound_ = true;
        RefreshTexts();
        BindGrids();
    }
    RefreshValues();
}

void SetupPage::BindGrids()
{
    const int active = NvTarvikInfo::GetActiveSet(drive_);
    for (const setup::GridBinding& grid : table_.grids)
        if (NvGridPar* widget = Grid(grid.control))
            widget->Bind(drive_, grid.item, grid.activeSet ? active : 0);
}

void SetupPage::RefreshValues()
{
    if (!bound_)
        return;
    for (const setup::GridBinding& grid : table_.grids)
        if (NvGridPar* widget = Grid(grid.control); widget && grid.item[1] == 'P')
            widget->Refresh();
    UpdateEnables();
}

void SetupPage::RefreshGrids(const std::vector<const char*>& order)
{
    for (const char* item : order)
        for (const setup::GridBinding& grid : table_.grids)
            if (std::string(grid.item) == item)
                if (NvGridPar* widget = Grid(grid.control))
                    widget->Refresh();
}

void SetupPage::RefreshTexts()
{
    if (!bound_)
        return;
    for (const setup::LabelText& label : table_.labels)
        if (QLabel* widget = labels_.count(label.control) ? labels_[label.control] : nullptr)
            widget->setText(GroupText(label.text));
}

void SetupPage::WriteParameter(const std::string& mnemonic, std::string& value)
{
    NvTarvikInfo::SetParameter(drive_, value, mnemonic, 0);
}

std::string SetupPage::ParameterValueText(const std::string& mnemonic) const
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CParametro* item = groups ? groups->FindItem(mnemonic) : nullptr;
    return item ? item->GetValueText(true, 0) : std::string();
}

std::optional<uint32_t> SetupPage::ParameterValue(const std::string& mnemonic) const
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    return setup::BitValueOf(groups ? groups->FindItem(mnemonic) : nullptr, ParameterValueText(mnemonic));
}

std::optional<uint32_t> SetupPage::WriteBits(const std::string& mnemonic, BitChange change, bool* wrote)
{
    if (wrote)
        *wrote = false;
    std::string current;
    if (!NvTarvikInfo::GetParameterText(drive_, current, mnemonic, 0))
        return std::nullopt;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CParametro* item = groups ? groups->FindItem(mnemonic) : nullptr;
    if (!item)
        return std::nullopt;
    // A bit-field parameter's texts are base 2, read and written so.
    const std::optional<std::string> text = setup::BitWriteText(item, current, change);
    if (!text)
        return std::nullopt;
    std::string value = *text;
    WriteParameter(mnemonic, value);
    if (wrote)
        *wrote = true;
    if (value == *text)
        return std::nullopt;
    // The item may have gone with a reload meanwhile.
    groups = NvTarvikInfo::GetGroups(drive_);
    return setup::BitValueOf(groups ? groups->FindItem(mnemonic) : nullptr, value);
}

bool SetupPage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (QWidget* under = childAt(help->pos()); under && under != this; under = under->parentWidget())
            if (auto* control = dynamic_cast<NvQtlControl*>(under)) {
                const std::string text = control->GetToolTipText();
                if (!text.empty())
                    QToolTip::showText(help->globalPos(), win::qt::ToQString(text), this);
                else
                    QToolTip::hideText();
                return true;
            }
    }
    return CViewPropertyPage::event(event);
}

namespace {

// A combo's items from texts of the page's group.
void FillCombo(QComboBox* combo, const std::vector<QString>& texts)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QString& text : texts)
        combo->addItem(text, 0);
}

void SelectQuietly(QComboBox* combo, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= combo->count())
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(*index);
}

void CheckQuietly(QAbstractButton* button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

// ---- Motor (381) ----

class MotorPage : public SetupPage {
public:
    MotorPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        auto* buttons = new QHBoxLayout;
        const struct {
            int id;
            int icon;
            const char* tip;
            void (MotorPage::*handler)();
        } kButtons[] = {
            {1285, kIconMotor, "MP1: Seleccionar motor", &MotorPage::OnMotorSelect},
            {1286, kIconInit, "GC10: Iniciar par\xE1metros", &MotorPage::OnInitParameters},
            {1287, kIconSave, "GC1: Grabar par\xE1metros", &MotorPage::OnSaveParameters},
        };
        for (const auto& spec : kButtons) {
            auto* button = WithId(new TipButton(this, spec.tip), spec.id);
            button->setIcon(AppIcon(spec.icon));
            button->setIconSize(QSize(32, 32));
            button->setAccessibleName(win::qt::ToQString(spec.tip));
            const auto handler = spec.handler;
            QObject::connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        rows_->addLayout(buttons, nextRow_++, 0, 1, 2);
    }
    // The motor page shows no values and no texts of its own.
    void RefreshValues() override {}
    void RefreshTexts() override {}

    void OnMotorSelect()
    {
        MotorDialogService* service = GetMotorDialogService();
        if (!service)
            return;
        setup::CoreMotorPageDrive facts(drive_);
        if (const std::optional<MotorDialogRequest> request = setup::MotorPageRequest(facts, drive_))
            service->Open(this, *request);
    }
    void OnInitParameters()
    {
        std::string motor;
        if (NvTarvikInfo::GetParameterText(drive_, motor, "MP1", 0))
            NvTarvikInfo::InitMotorParameters(drive_, motor);
    }
    void OnSaveParameters() { NvTarvikInfo::RunGC1(drive_); }
};

// ---- General (380) ----

class GeneralPage : public SetupPage {
public:
    GeneralPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        ap1_ = AddCombo(setup::kAp1Combo);
        pp76_ = AddCombo(setup::kPp76Combo);
        lp143_ = AddCombo(setup::kLp143Combo);
        AddRow(AddLabel(1286), ap1_);
        AddRow(AddLabel(1287), pp76_);
        AddRow(AddLabel(1288), lp143_);
        AddRow(AddLabel(1289), nullptr);
        for (const setup::GridBinding& grid : table_.grids)
            AddRow(nullptr, AddGrid(grid));
        QObject::connect(ap1_, &QComboBox::activated, this, [this](int index) { OnAp1(index); });
        QObject::connect(pp76_, &QComboBox::activated, this, [this](int index) { OnPp76(index); });
        QObject::connect(lp143_, &QComboBox::activated, this, [this](int index) { OnLp143(index); });
    }
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        FillCombo(pp76_, {GroupText(3), GroupText(4), GroupText(5)});
        FillCombo(lp143_, {GroupText(7), GroupText(8), GroupText(9)});
        const QSignalBlocker quiet(ap1_);
        ap1_->clear();
        const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
        if (const auto* ap1 = dynamic_cast<const CVParameter*>(groups ? groups->FindItem("AP1") : nullptr))
            for (const std::string& item : setup::DescriptorComboItems(*ap1))
                ap1_->addItem(win::qt::ToQString(item));
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
        if (const auto* ap1 = dynamic_cast<const CVParameter*>(groups ? groups->FindItem("AP1") : nullptr);
            ap1 && ap1_->count() > 0)
            SelectQuietly(ap1_, setup::DescriptorComboSelection(*ap1, ParameterValueText("AP1")));
        if (const std::optional<uint32_t> pp76 = ParameterValue("PP76"))
            SelectQuietly(pp76_, setup::Pp76Refresh(*pp76));
        SelectQuietly(lp143_, setup::Lp143Refresh(ParameterValueText("LP143")));
        SetupPage::RefreshValues();
    }

protected:
    void UpdateEnables() override
    {
        const bool enabled =
            setup::GeneralLoopControlsEnabled(Cp1252Bytes(pp76_->currentText()), Cp1252Bytes(GroupText(3)),
                                              Cp1252Bytes(GroupText(5)));
        lp143_->setEnabled(enabled);
        if (NvGridPar* grid = Grid(setup::kPp103Grid))
            grid->setEnabled(enabled);
    }

private:
    void OnAp1(int index)
    {
        std::string value = setup::Ap1WriteText(index);
        WriteParameter("AP1", value);
        SelectQuietly(ap1_, setup::Ap1ReadBack(value));
    }
    void OnPp76(int index)
    {
        const std::optional<uint32_t> back = WriteBits("PP76", setup::Pp76Change(index));
        if (back)
            SelectQuietly(pp76_, setup::Pp76ReadBack(*back));
        UpdateEnables();
    }
    void OnLp143(int index)
    {
        const std::vector<std::string>& values = setup::Lp143Values();
        if (index < 0 || index >= static_cast<int>(values.size()))
            return;
        std::string value = values[static_cast<size_t>(index)];
        WriteParameter("LP143", value);
        SelectQuietly(lp143_, setup::ValueComboPosition(values, value));
    }

    QComboBox* ap1_;
    QComboBox* pp76_;
    QComboBox* lp143_;
};

// ---- Feedback (379) ----

class FeedbackPage : public SetupPage {
public:
    FeedbackPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        pp115_ = AddCombo(setup::kPp115Combo);
        pp115Bit3_ = AddCheck(setup::kPp115Bit3Check);
        pp55_ = AddCheck(setup::kPp55Check);
        mp1_ = WithId(new QLabel(this), setup::kMp1Text);
        picture_ = WithId(new QLabel(this), setup::kFeedbackPicture);
        // Room for the picture before the page first shows it.
        picture_->setMinimumHeight(kPictureHeight);
        AddRow(AddLabel(1312), mp1_);
        AddRow(AddLabel(1313), pp115_);
        AddRow(nullptr, pp115Bit3_);
        AddRow(nullptr, pp55_);
        const std::vector<std::pair<int, int>> labelOf = {{1304, 1302}, {1307, 1127}, {1310, 1303}, {1105, 1128},
                                  {1106, 1306}, {1101, 1129}, {1102, 1309}, {1103, 1130}};
        AddGridRows(labelOf);
        AddRow(AddLabel(1314), picture_);
        QObject::connect(pp115_, &QComboBox::activated, this, [this](int index) {
            WriteAndShow(setup::Pp115Bit0Change(index));
        });
        QObject::connect(pp115Bit3_, &QCheckBox::clicked, this, [this](bool checked) {
            WriteAndShow(checked ? BitChange{Bit(3), 0} : BitChange{0, Bit(3)});
        });
        QObject::connect(pp55_, &QCheckBox::clicked, this, [this](bool checked) {
            const BitChange change = checked ? BitChange{setup::kPp55FeedbackBits, 0}
                                             : BitChange{0, setup::kPp55FeedbackBits};
            if (const std::optional<uint32_t> back = WriteBits("PP55", change))
                CheckQuietly(pp55_, setup::Pp55FeedbackReadBack(*back));
        });
    }
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        FillCombo(pp115_, {GroupText(12), GroupText(13)});
        pp115Bit3_->setText(GroupText(14));
        pp55_->setText(GroupText(9));
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        RefreshAllGrids();
        const std::optional<uint32_t> pp55 = ParameterValue("PP55");
        pp55_->setEnabled(pp55.has_value());
        if (pp55)
            CheckQuietly(pp55_, setup::Pp55FeedbackRefresh(*pp55));
        mp1_->setText(Cp1252Text(ParameterValueText("MP1")));
        const std::optional<uint32_t> pp115 = ParameterValue("PP115");
        pp115_->setEnabled(pp115.has_value());
        pp115Bit3_->setEnabled(pp115.has_value());
        if (pp115) {
            SelectQuietly(pp115_, setup::Pp115Bit0Selection(*pp115));
            CheckQuietly(pp115Bit3_, (*pp115 & Bit(3)) != 0);
        }
        UpdateEnables();
    }

protected:
    void UpdateEnables() override
    {
        const setup::FeedbackEnables enables = setup::FeedbackEnablesFor(ParameterValueText("AP1"));
        for (int control : setup::FeedbackGroupA())
            if (QWidget* widget = findChild<QWidget*>(QString::number(control)))
                widget->setEnabled(enables.groupA);
        for (int control : setup::FeedbackGroupB())
            if (QWidget* widget = findChild<QWidget*>(QString::number(control)))
                widget->setEnabled(enables.groupB);
        pp55_->setEnabled(enables.groupC);
        if (enables.bitmap) {
            picture_->setPixmap(AppBitmap(*enables.bitmap, kPictureHeight));
            picture_->setProperty("bitmap", *enables.bitmap);
        }
    }

private:
    // PP115's two controls read back from the value as it came back.
    void WriteAndShow(BitChange change)
    {
        if (const std::optional<uint32_t> back = WriteBits("PP115", change)) {
            SelectQuietly(pp115_, setup::Pp115Bit0Selection(*back));
            CheckQuietly(pp115Bit3_, (*back & Bit(3)) != 0);
        }
    }

    QComboBox* pp115_;
    QCheckBox* pp115Bit3_;
    QCheckBox* pp55_;
    QLabel* mp1_;
    QLabel* picture_;
};

// ---- Limits (378) ----

class LimitsPage : public SetupPage {
public:
    LimitsPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        const std::vector<std::pair<int, int>> labelOf = {{1100, 1284}, {1102, 1316}, {1105, 1317}, {1107, 1285}, {1106, 1320}};
        AddGridRows(labelOf);
        for (int id : {1286, 1318, 1319})
            AddRow(AddLabel(id), nullptr);
        pp55_ = AddCheck(setup::kPp55Bit4Check);
        AddRow(nullptr, pp55_);
        QObject::connect(pp55_, &QCheckBox::clicked, this, [this](bool checked) {
            if (const std::optional<uint32_t> back = WriteBits("PP55", checked ? BitChange{Bit(4), 0}
                                                                               : BitChange{0, Bit(4)}))
                CheckQuietly(pp55_, (*back & Bit(4)) != 0);
        });
    }
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        pp55_->setText(GroupText(2));
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        RefreshAllGrids();
        const std::optional<uint32_t> pp55 = ParameterValue("PP55");
        pp55_->setEnabled(pp55.has_value());
        if (pp55)
            CheckQuietly(pp55_, (*pp55 & Bit(4)) != 0);
    }

private:
    QCheckBox* pp55_;
};

// ---- Homing (377) ----

class HomingPage : public SetupPage {
public:
    HomingPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        const std::vector<std::pair<int, int>> labelOf = {{1327, 1322}, {1328, 1323}, {1329, 1324}};
        AddGridRows(labelOf);
        homing_ = WithId(new NvGridPar(this), setup::kHomingGrid);
        grids_[setup::kHomingGrid] = homing_;
        homingLabel_ = WithId(new QLabel(this), setup::kHomingLabel);
        AddRow(homingLabel_, homing_);
        AddRow(AddLabel(1325), nullptr);
        set_ = WithId(new QRadioButton(this), setup::kBit3SetRadio);
        clear_ = WithId(new QRadioButton(this), setup::kBit3ClearRadio);
        AddRow(set_, clear_);
        AddRow(AddLabel(1331), nullptr);
        for (const setup::BitCheck& check : setup::HomingBitChecks()) {
            QCheckBox* box = AddCheck(check.control);
            checks_.push_back(box);
            AddRow(nullptr, box);
            const int bit = check.bit;
            QObject::connect(box, &QCheckBox::clicked, this, [this, box, bit](bool checked) {
                if (const std::optional<uint32_t> back =
                        WriteBits("PP147", checked ? BitChange{Bit(bit), 0} : BitChange{0, Bit(bit)}))
                    CheckQuietly(box, (*back & Bit(bit)) != 0);
            });
        }
        // The radio buttons take nothing from the answer; the next refresh shows it.
        QObject::connect(set_, &QRadioButton::clicked, this, [this] { WriteBits("PP147", {Bit(3), 0}); });
        QObject::connect(clear_, &QRadioButton::clicked, this, [this] { WriteBits("PP147", {0, Bit(3)}); });
    }
    void OnSetActiveHoming() {}
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        const int captions[] = {10, 9, 8};
        for (size_t i = 0; i < 3 && i < checks_.size(); ++i)
            checks_[i]->setText(GroupText(captions[i]));
        checks_[3]->setText(DialogText(table_.dialog, setup::kPp147Bit6Check));
        set_->setText(DialogText(table_.dialog, setup::kBit3SetRadio));
        clear_->setText(DialogText(table_.dialog, setup::kBit3ClearRadio));
        ShowHomingLabel();
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        RefreshGrids({"PP41", "PP42", "PP1"});
        const std::optional<uint32_t> pp147 = ParameterValue("PP147");
        if (pp147)
            homing_->Bind(drive_, setup::HomingGridFor(*pp147).item, 0);
        ShowHomingLabel();
        homing_->Refresh();
        for (QCheckBox* box : checks_)
            box->setEnabled(pp147.has_value());
        if (pp147) {
            const std::vector<setup::BitCheck>& bits = setup::HomingBitChecks();
            for (size_t i = 0; i < bits.size() && i < checks_.size(); ++i)
                CheckQuietly(checks_[i], (*pp147 & Bit(bits[i].bit)) != 0);
            CheckQuietly((*pp147 & Bit(3)) ? set_ : clear_, true);
        }
        const NvDriveInfo* record = g_Drives.GetAt(drive_);
        const int version = VersionToNumber(NvTarvikInfo::GetSoftwareVersion(drive_));
        checks_[3]->setVisible(setup::ShowsHomingBit6(record ? record->m_Family : 0, version));
    }

private:
    void ShowHomingLabel()
    {
        const std::optional<uint32_t> pp147 = ParameterValue("PP147");
        homingLabel_->setText(pp147 ? GroupText(setup::HomingGridFor(*pp147).labelText) : QString());
    }

    NvGridPar* homing_;
    QLabel* homingLabel_;
    QRadioButton* set_;
    QRadioButton* clear_;
    std::vector<QCheckBox*> checks_;
};

// ---- Position loop (376) ----

class PositionLoopPage : public SetupPage {
public:
    PositionLoopPage(const setup::PageTable& table, int drive) : SetupPage(table, drive)
    {
        AddRow(AddLabel(1338), nullptr);
        const std::vector<std::pair<int, int>> labelOf = {{1346, 1339}, {1345, 1342}, {1341, 1343}, {1340, 1344}};
        AddGridRows(labelOf);
    }
};

// ---- Speed and current loop (372, 373) ----

class LoopPage : public SetupPage {
public:
    LoopPage(const setup::PageTable& table, int drive, const std::vector<setup::ValueCombo>& combos,
             std::vector<const char*> parameters, std::vector<const char*> variables, int refreshId)
        : SetupPage(table, drive), combos_(combos), parameters_(std::move(parameters)), variables_(std::move(variables))
    {
        widthInChars_ = 64;
        for (const setup::ValueCombo& spec : combos_) {
            QComboBox* combo = AddCombo(spec.control);
            boxes_.push_back(combo);
            auto* label = new QLabel(win::qt::ToQString(spec.item), this);
            AddRow(label, combo);
            const setup::ValueCombo* bound = &spec;
            QObject::connect(combo, &QComboBox::activated, this, [this, combo, bound](int index) {
                if (index < 0 || index >= static_cast<int>(bound->values.size()))
                    return;
                std::string value = bound->values[static_cast<size_t>(index)];
                WriteParameter(bound->item, value);
                SelectQuietly(combo, setup::ValueComboPosition(bound->values, value));
            });
        }
        for (const setup::GridBinding& grid : table_.grids)
            AddRow(nullptr, AddGrid(grid));
        refresh_ = WithId(new QPushButton(this), refreshId);
        refresh_->setIcon(AppIcon(kIconRefresh));
        AddRow(nullptr, refresh_);
        QObject::connect(refresh_, &QPushButton::clicked, this, [this] { RefreshGrids(variables_); });
    }
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        for (size_t i = 0; i < combos_.size(); ++i) {
            std::vector<QString> texts;
            for (int text : combos_[i].texts)
                texts.push_back(GroupText(text));
            FillCombo(boxes_[i], texts);
        }
        refresh_->setText(DialogText(table_.dialog, refresh_->objectName().toInt()));
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        RefreshGrids(parameters_);
        for (size_t i = 0; i < combos_.size(); ++i)
            SelectQuietly(boxes_[i], setup::ValueComboPosition(combos_[i].values, ParameterValueText(combos_[i].item)));
    }
    QPushButton* RefreshButton() const { return refresh_; }

private:
    const std::vector<setup::ValueCombo>& combos_;
    std::vector<const char*> parameters_;
    std::vector<const char*> variables_;
    std::vector<QComboBox*> boxes_;
    QPushButton* refresh_;
};

}  // namespace

// ---- The views --------------------------------------------------------------

SetupView::SetupView(int templateIndex, int drive, const std::vector<setup::PageTable>& tables)
    : CPropPgFormView(setup::kSetupFormId),
      QtWindow(this),
      template_(templateIndex),
      drive_(drive),
      slot_(drive, GetDocTemplateInfo(templateIndex).slot, Id())
{
    setObjectName(QString::fromLatin1(GetDocTemplateInfo(templateIndex).viewClass));
    (void)tables;
}

SetupView::~SetupView()
{
    QObject::disconnect(&Sheet(), nullptr, this, nullptr);
}

bool SetupView::Create(QWidget* parent)
{
    if (!CPropPgFormView::Create(parent))
        return false;
    for (const auto& page : pages_) {
        // An unbound grid asks for a list's height; it shows one row.
        for (NvGridPar* grid : page->findChildren<NvGridPar*>())
            grid->FitHeightToRows();
        Sheet().AddPage(page.get());
    }
    if (!Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0))
        return false;
    QObject::connect(&Sheet(), &CViewPropertySheet::PageChanged, this, [this](int index) {
        if (index >= 0 && index < PageCount())
            Page(index).OnSetActive();
    });
    return true;
}

void SetupView::OnInitialUpdate()
{
    CPropPgFormView::OnInitialUpdate();
    for (int i = 0; i < PageCount() && i < Sheet().count(); ++i)
        Sheet().setTabText(i, win::qt::ToQString(Page(i).Table().tabText));
    setWindowTitle(win::qt::ToQString(CutBeforeFirstDigit(TemplateTitle(template_))));
    if (PageCount() > 0)
        Page(Sheet().GetActiveIndex() >= 0 ? Sheet().GetActiveIndex() : 0).OnSetActive();
}

win::LRESULT SetupView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg != win::WM_APPNOTIFY)
        return QtWindow::OnMessage(msg, wParam, lParam);
    switch (wParam) {
    case APPN_CONNECTION:
    case ID_FILE_CLOSE:
        CloseViewFrame(this);
        break;
    case APPN_VALUESREAD:
        OnValuesRead();
        break;
    case APPN_LANGUAGE:
        OnLanguage();
        break;
    default:
        break;
    }
    return 0;
}

NvAxisCfgView::NvAxisCfgView(int drive) : SetupView(kTemplate, drive, setup::AxisConfigPages())
{
    const std::vector<setup::PageTable>& tables = setup::AxisConfigPages();
    pages_.push_back(std::make_unique<MotorPage>(tables[0], drive));
    pages_.push_back(std::make_unique<GeneralPage>(tables[1], drive));
    pages_.push_back(std::make_unique<FeedbackPage>(tables[2], drive));
    pages_.push_back(std::make_unique<LimitsPage>(tables[3], drive));
    pages_.push_back(std::make_unique<HomingPage>(tables[4], drive));
    pages_.push_back(std::make_unique<PositionLoopPage>(tables[5], drive));
}

void NvAxisCfgView::OnValuesRead()
{
    for (const auto& page : pages_)
        page->RefreshValues();
}

void NvAxisCfgView::OnLanguage()
{
    for (int i = 0; i < PageCount() && i < Sheet().count(); ++i)
        Sheet().setTabText(i, TableText(Page(i).Table().textGroup, 0));
    for (const auto& page : pages_)
        page->RefreshTexts();
}

NvAxisAdjustmentView::NvAxisAdjustmentView(int drive) : SetupView(kTemplate, drive, setup::AxisAdjustmentPages())
{
    const std::vector<setup::PageTable>& tables = setup::AxisAdjustmentPages();
    pages_.push_back(std::make_unique<LoopPage>(tables[0], drive, setup::SpeedLoopCombos(),
                                                setup::SpeedLoopParameterOrder(), setup::SpeedLoopVariableOrder(),
                                                setup::kSpeedLoopRefresh));
    pages_.push_back(std::make_unique<LoopPage>(tables[1], drive, setup::CurrentLoopCombos(),
                                                setup::CurrentLoopParameterOrder(), setup::CurrentLoopVariableOrder(),
                                                setup::kCurrentLoopRefresh));
}

void NvAxisAdjustmentView::OnValuesRead()
{
    Page(0).RefreshValues();
}

void NvAxisAdjustmentView::OnLanguage()
{
    if (Sheet().count() > 0)
        Sheet().setTabText(0, QString::fromLatin1(setup::kVelocityLoopTabText));
    Page(0).RefreshTexts();
}

void RegisterSetupViews()
{
    const auto created = [](SetupView* view) -> QWidget* {
        if (!view->Create(nullptr)) {
            delete view;
            return nullptr;
        }
        return view;
    };
    RegisterViewFactory(NvAxisCfgView::kTemplate, [created](int drive) { return created(new NvAxisCfgView(drive)); });
    RegisterViewFactory(NvAxisAdjustmentView::kTemplate,
                        [created](int drive) { return created(new NvAxisAdjustmentView(drive)); });
}
