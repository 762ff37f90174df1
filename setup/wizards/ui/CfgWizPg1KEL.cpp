// Wizard page 1 (164): AP1's mode and direction, the axis kind PP76 with
// LP143 and PP103 for a rotary modulo axis, and the position loop's PP57
// and PP159. Page 2.0 (166): the gear ratio NP121-NP123 with its picture,
// and GP2 and NP116 of a user motor. The combos write on the user's choice
// only; a refresh selects quietly.
#include "setup/wizards/ui/CfgWizPage.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/CGrupo.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/wizards/CfgWizPage1Rules.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

constexpr int kGearPictureHeight = 120;

// A combo's items; it shows none of them until a refresh selects one.
void FillCombo(QComboBox* combo, const std::vector<QString>& texts)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QString& text : texts)
        combo->addItem(text, 0);
    combo->setCurrentIndex(-1);
}

void SelectQuietly(QComboBox* combo, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= combo->count())
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(*index);
}

// A label of a dialog text, beside its control.
struct DialogLabel {
    int control;
    int label;
};

// A wizard page whose labels are texts of its dialog and of its group, set
// once, when the page is first shown: the wizard keeps its texts.
class LabelledPage : public CfgWizPage {
public:
    using CfgWizPage::CfgWizPage;

    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        for (const auto& [control, label] : dialogLabels_)
            label->setText(DialogText(table_.dialog, control));
    }

protected:
    QLabel* AddDialogLabel(int control)
    {
        QLabel* label = WithId(new QLabel(this), control);
        dialogLabels_.emplace_back(control, label);
        return label;
    }
    // The table's grids in order, each beside its label.
    void AddLabelledGrids(const std::vector<DialogLabel>& labels)
    {
        for (const setup::GridBinding& grid : table_.grids)
            for (const DialogLabel& label : labels)
                if (label.control == grid.control)
                    AddRow(AddDialogLabel(label.label), AddGrid(grid));
    }

private:
    std::vector<std::pair<int, QLabel*>> dialogLabels_;
};

// ---- Page 1 (164) -----------------------------------------------------------

class CfgWizPg1KEL : public LabelledPage {
public:
    explicit CfgWizPg1KEL(int drive) : LabelledPage(setup::CfgWizPage1Table(), drive)
    {
        mode_ = AddCombo(setup::kWizAp1ModeCombo);
        direction_ = AddCombo(setup::kWizAp1Bit3Combo);
        pp76_ = AddCombo(setup::kWizPp76Combo);
        lp143_ = AddCombo(setup::kWizLp143Combo);
        AddRow(AddLabel(1282), mode_);
        AddRow(AddDialogLabel(setup::kAp1Bit3Label), direction_);
        AddRow(AddLabel(1284), pp76_);
        AddRow(AddLabel(1285), lp143_);
        AddLabelledGrids({{setup::kWizPp57Grid, 1293}, {setup::kWizPp159Grid, 1296}, {setup::kWizPp103Grid, 1102}});
        QObject::connect(mode_, &QComboBox::activated, this, [this](int index) { OnAp1Mode(index); });
        QObject::connect(direction_, &QComboBox::activated, this, [this](int index) { OnAp1Bit3(index); });
        QObject::connect(pp76_, &QComboBox::activated, this, [this](int index) { OnPp76(index); });
        QObject::connect(lp143_, &QComboBox::activated, this, [this](int index) { OnLp143(index); });
    }

    void RefreshTexts() override
    {
        if (!bound_)
            return;
        LabelledPage::RefreshTexts();
        std::vector<QString> texts;
        for (int id : setup::kAp1ModeStrings)
            texts.push_back(StringText(id));
        FillCombo(mode_, texts);
        texts.clear();
        for (int id : setup::kAp1Bit3Strings)
            texts.push_back(StringText(id));
        FillCombo(direction_, texts);
        texts.clear();
        for (int text : setup::kWizPp76Texts)
            texts.push_back(GroupText(text));
        FillCombo(pp76_, texts);
        texts.clear();
        for (int text : setup::kWizLp143Texts)
            texts.push_back(GroupText(text));
        FillCombo(lp143_, texts);
    }

    void RefreshValues() override
    {
        if (!bound_)
            return;
        ShowAp1(ParameterValue("AP1"));
        if (const std::optional<uint32_t> pp76 = ParameterValue("PP76"))
            SelectQuietly(pp76_, setup::WizPp76Entry(*pp76));
        SelectQuietly(lp143_, setup::Lp143Refresh(ParameterValueText("LP143")));
        RefreshGrids({"PP103", "PP57", "PP159"});
        UpdateEnables();
    }

protected:
    void UpdateEnables() override
    {
        const setup::Page1Enables enables = setup::Page1EnablesFor(
            Cp1252Bytes(pp76_->currentText()), Cp1252Bytes(GroupText(11)), Cp1252Bytes(GroupText(3)),
            Cp1252Bytes(GroupText(5)), Cp1252Bytes(GroupText(4)), mode_->currentIndex());
        lp143_->setEnabled(enables.loopControls);
        if (NvGridPar* grid = Grid(setup::kWizPp103Grid))
            grid->setEnabled(enables.loopControls);
        direction_->setEnabled(enables.ap1Bit3);
    }

private:
    void ShowAp1(std::optional<uint32_t> ap1)
    {
        const setup::Ap1Selections selections = setup::Ap1SelectionsFor(ap1, mode_->currentIndex());
        SelectQuietly(mode_, selections.mode);
        SelectQuietly(direction_, selections.bit3);
    }

    // Writes an AP1 text the rule gave; a refused write shows the value
    // that stayed at once.
    void WriteAp1(const std::optional<std::string>& text)
    {
        if (!text)
            return;
        std::string value = *text;
        WriteParameter("AP1", value);
        if (value != *text) {
            const std::optional<int64_t> back = setup::ParseLeadingInt(value);
            ShowAp1(back ? std::optional<uint32_t>(static_cast<uint32_t>(*back)) : std::nullopt);
        }
        UpdateEnables();
    }

    // AP1's text and length; none for a drive without AP1.
    std::optional<std::pair<std::string, int>> Ap1() const
    {
        std::string text;
        if (!NvTarvikInfo::GetParameterText(drive_, text, "AP1", 0))
            return std::nullopt;
        const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
        const CParametro* item = groups ? groups->FindItem("AP1") : nullptr;
        return std::make_pair(text, item ? item->GetLength() : 2);
    }

    void OnAp1Mode(int index)
    {
        if (const auto ap1 = Ap1())
            WriteAp1(setup::Ap1ModeText(ap1->first, index, ap1->second));
    }
    void OnAp1Bit3(int index)
    {
        if (const auto ap1 = Ap1())
            WriteAp1(setup::Ap1Bit3Text(ap1->first, index, ap1->second));
    }
    void OnPp76(int index)
    {
        if (const std::optional<uint32_t> back = WriteBits("PP76", setup::WizPp76Change(index)))
            SelectQuietly(pp76_, setup::WizPp76Entry(*back));
        UpdateEnables();
    }
    void OnLp143(int index)
    {
        const std::vector<std::string>& values = setup::Lp143Values();
        if (index < 0 || index >= static_cast<int>(values.size()) || !NvTarvikInfo::HasItem(drive_, "LP143"))
            return;
        std::string value = values[static_cast<size_t>(index)];
        WriteParameter("LP143", value);
        SelectQuietly(lp143_, setup::ValueComboPosition(values, value));
    }

    QComboBox* mode_;
    QComboBox* direction_;
    QComboBox* pp76_;
    QComboBox* lp143_;
};

// ---- Page 2.0 (166) ---------------------------------------------------------

class CfgWizPg2_0KEL : public LabelledPage {
public:
    explicit CfgWizPg2_0KEL(int drive) : LabelledPage(setup::CfgWizPage2_0Table(), drive)
    {
        AddLabelledGrids({{setup::kGearNp121Grid, 1302},
                          {setup::kGearNp122Grid, 1127},
                          {setup::kGearNp123Grid, 1303},
                          {setup::kGearMp1Grid, 1108},
                          {setup::kGearGp2Grid, 1667},
                          {setup::kGearNp116Grid, 1670}});
        picture_ = WithId(new QLabel(this), setup::kGearPicture);
        picture_->setMinimumHeight(kGearPictureHeight);
        picture_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        AddRow(nullptr, picture_);
    }

    void RefreshValues() override
    {
        if (!bound_)
            return;
        RefreshGrids({"NP121", "NP122", "NP123", "MP1", "NP116", "GP2"});
        UpdateEnables();
    }

    void SetParameterSet(int set) override
    {
        if (!bound_)
            return;
        for (int control : setup::kGearSetGrids)
            if (NvGridPar* grid = Grid(control))
                grid->SetParameterSet(set);
        UpdateEnables();
    }

protected:
    void BindGrids() override
    {
        SetupPage::BindGrids();
        KeepMotorReadOnly();
        // A grid enabled again opens its cells: close MP1's once it has.
        if (NvGridPar* grid = Grid(setup::kGearMp1Grid))
            grid->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && watched == Grid(setup::kGearMp1Grid))
            QMetaObject::invokeMethod(this, [this] { KeepMotorReadOnly(); }, Qt::QueuedConnection);
        return LabelledPage::eventFilter(watched, event);
    }

    void OnGridMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
    {
        if (msg == VN_GRIDPAR_CHANGED && bound_)
            UpdateEnables();
    }

    void UpdateEnables() override
    {
        if (const std::optional<int> bitmap =
                setup::GearBitmapFor(ValueText(setup::kGearNp121Grid), ValueText(setup::kGearNp122Grid))) {
            if (picture_->property("bitmap").toInt() != *bitmap) {
                picture_->setPixmap(AppBitmap(*bitmap, kGearPictureHeight));
                picture_->setProperty("bitmap", *bitmap);
            }
        }
        const setup::GearEnables enables =
            setup::GearEnablesFor(ValueText(setup::kGearMp1Grid), ValueText(setup::kGearGp2Grid));
        if (NvGridPar* grid = Grid(setup::kGearGp2Grid))
            grid->setEnabled(enables.gp2);
        if (NvGridPar* grid = Grid(setup::kGearNp116Grid))
            grid->setEnabled(enables.np116);
        KeepMotorReadOnly();
    }

private:
    std::string ValueText(int control) const
    {
        std::string text;
        if (NvGridPar* grid = Grid(control))
            grid->GetValueText(&text);
        return text;
    }

    // MP1 is chosen on the motor page: its value cell takes no edit here.
    void KeepMotorReadOnly()
    {
        if (NvGridPar* grid = Grid(setup::kGearMp1Grid); grid && grid->GetRowCount() > 0)
            grid->EnableCell(0, grid->ValueColumn(), 0);
    }

    QLabel* picture_;
};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg1KEL(int drive)
{
    return std::make_unique<CfgWizPg1KEL>(drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_0KEL(int drive)
{
    return std::make_unique<CfgWizPg2_0KEL>(drive);
}
