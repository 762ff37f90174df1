#include "setup/wizards/ui/CfgWizPage.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridMotor.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/Helpers.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/NvButton.h"
#include "setup/wizards/CfgWizRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

namespace {

using namespace setup;

constexpr int kMotorTextGroup = 10, kUnknownMotorText = 11;
constexpr int kItemRowsShown = 8, kMotorRowsShown = 13;

const PageTable kPg0Table{165, 31, "", {{kMp1Grid, "MP1", true}, {kRv7Grid, "RV7", false}}, {}};

// The apply button: its tip is what a press writes to MP1.
class ApplyButton : public NvButton {
public:
    ApplyButton(QWidget* parent, std::function<std::string()> tip) : NvButton(parent), tip_(std::move(tip)) {}
    std::string GetToolTipText() override { return tip_(); }

private:
    std::function<std::string()> tip_;
};

class NvCfgWizPg0KEL : public CfgWizPage {
public:
    explicit NvCfgWizPg0KEL(int drive) : CfgWizPage(kPg0Table, drive)
    {
        choices_ = MotorChoices(VersionToNumber(NvTarvikInfo::GetSoftwareVersion(drive)),
                                NvTarvikInfo::IsAsynchronousMotor(drive) == 1,
                                Cp1252Bytes(TableText(kMotorTextGroup, kUnknownMotorText)));
        choice_ = AddCombo(kMotorChoiceCombo);
        apply_ = WithId(new ApplyButton(this, [this] { return MotorApplyTip(ApplyValue().value_or("")); }),
                        kMotorApply);
        apply_->setIcon(AppIcon(kApplyIcon));
        apply_->setIconSize(QSize(24, 24));
        motor_ = WithId(new NvGridMotor(this), kMotorGrid);
        items_ = WithId(new NvGridOfItems(this), kMotorItemsGrid);
        // Both lists get their height before the sheet measures the page.
        widthInChars_ = 72;
        for (const auto& [grid, rows] : {std::pair<NvGridCtrl*, int>{motor_, kMotorRowsShown}, {items_, kItemRowsShown}})
            grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * rows + 2 * grid->frameWidth());
        auto* mp1 = AddGrid(kPg0Table.grids[0]);
        auto* rv7 = AddGrid(kPg0Table.grids[1]);

        auto* top = new QHBoxLayout;
        choiceLabel_ = new QLabel(this);
        choiceLabel_->setBuddy(choice_);
        top->addWidget(choiceLabel_);
        top->addWidget(choice_, 1);
        top->addWidget(apply_);
        rows_->addLayout(top, nextRow_++, 0, 1, 2);
        AddRow(nullptr, mp1);
        AddRow(nullptr, motor_);
        AddRow(nullptr, items_);
        AddRow(nullptr, rv7);

        QObject::connect(choice_, &QComboBox::activated, this, [this](int index) { OnSelchangeChoice(index); });
        QObject::connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    }

    void OnSetActive() override
    {
        // The motor grid offers the drive's catalogue: read it from the drive
        // first when it has none of the motor's kind.
        if (NvTarvikInfo::GetConnectionStatus() == 1 && NvTarvikInfo::HasMotorsOfKind(drive_) == 0) {
            const int drive = drive_;
            if (!DriveIoRunner::Run(Id(), [drive] { NvTarvikInfo::ReadMotorFile(drive); }))
                return;
        }
        CfgWizPage::OnSetActive();
    }

    void RefreshTexts() override
    {
        choiceLabel_->setText(DialogText(kPg0Table.dialog, kMotorChoiceCombo));
        apply_->setText(DialogText(kPg0Table.dialog, kMotorApply));
    }

    void RefreshValues() override
    {
        if (!bound_)
            return;
        NvGridPar* mp1 = Grid(kMp1Grid);
        mp1->Refresh();
        const std::string text = Mp1Text();
        const MotorPageState state = MotorPageStateFor(text);
        for (int row = 0; row < items_->GetRowCount(); ++row)
            items_->EnableCell(row, 1, state.valuesEditable ? 1 : 0);
        {
            const QSignalBlocker quiet(choice_);
            if (const std::optional<int> index = MotorChoiceIndex(choices_, state.choice))
                choice_->setCurrentIndex(*index);
        }
        motor_->setEnabled(state.motorGridEnabled);
        motor_->Refresh();
        items_->Refresh(-1);
        motor_->AutoSizeColumns();
        items_->AutoSizeColumns();
        if (NvGridPar* rv7 = Grid(kRv7Grid))
            rv7->Refresh();
    }

protected:
    void BindGrids() override
    {
        const int active = NvTarvikInfo::GetActiveSet(drive_);
        NvGridPar* mp1 = Grid(kMp1Grid);
        mp1->Bind(drive_, "MP1", active);
        motor_->Bind(drive_, "MP1", active);
        items_->SetAutoHeight(0);
        for (const std::string& row :
             MotorParameterRows(NvTarvikInfo::GetGroups(drive_), NvTarvikInfo::IsAsynchronousMotor(drive_)))
            items_->AddItem(drive_, row, active, 0);
        NvGridPar* rv7 = Grid(kRv7Grid);
        rv7->Bind(drive_, "RV7", 0);
        rv7->EnableCell(0, 1, 0);
        mp1->Refresh();
        const std::string text = Mp1Text();
        const QSignalBlocker quiet(choice_);
        choice_->clear();
        for (const MotorChoice& choice : choices_)
            choice_->addItem(Cp1252Text(choice.text));
        choice_->setCurrentIndex(MotorChoiceIndex(choices_, text).value_or(0));
    }

private:
    std::string Mp1Text() const
    {
        std::string text;
        Grid(kMp1Grid)->GetValueText(&text);
        return text;
    }
    std::string MotorCode() const
    {
        std::string code;
        motor_->GetCode(&code);
        return code;
    }
    // What apply writes: the entry shown, the motor grid's code for "...".
    std::optional<std::string> ApplyValue() const
    {
        return MotorApplyValue(choices_, choice_->currentIndex(), MotorCode());
    }
    void OnSelchangeChoice(int index)
    {
        if (index >= 0 && index < static_cast<int>(choices_.size()))
            motor_->setEnabled(choices_[static_cast<size_t>(index)].motorGrid);
    }
    void OnApply()
    {
        if (const std::optional<std::string> value = ApplyValue())
            Grid(kMp1Grid)->SetValue(*value, 0);
    }

    std::vector<MotorChoice> choices_;
    QComboBox* choice_;
    QLabel* choiceLabel_;
    ApplyButton* apply_;
    NvGridMotor* motor_;
    NvGridOfItems* items_;
};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg0KEL(int drive)
{
    return std::make_unique<NvCfgWizPg0KEL>(drive);
}
