// The options diagram (389), the limits (177) and the two homing pages
// (388, 390) of the configuration wizard, over the rules of
// CfgWizLastPagesRules.h.
#include "setup/wizards/ui/CfgWizPage.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/wizards/CfgWizLastPagesRules.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using setup::BitBox;
using setup::BitChange;

constexpr int kDiagramHeight = 150;
constexpr int kHomingPictureHeight = 96;

void CheckQuietly(QAbstractButton* button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

void ShowBitmap(QLabel* picture, int bitmap, int height)
{
    picture->setPixmap(AppBitmap(bitmap, height));
    picture->setProperty("bitmap", bitmap);
}

QLabel* AddPicture(QWidget* parent, int control, int height)
{
    QLabel* picture = WithId(new QLabel(parent), control);
    // Room for the whole picture (the drawings are twice as wide as high)
    // before the page first shows it.
    picture->setMinimumSize(2 * height, height);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// What the four pages share: bit controls written from the parameter's
// current text, and the fixed tips of the controls the template holds.
class LastPage : public CfgWizPage {
public:
    using CfgWizPage::CfgWizPage;

protected:
    QCheckBox* AddBitBox(const std::vector<BitBox>& table, int control)
    {
        QCheckBox* box = AddCheck(control);
        boxes_[control] = box;
        const BitBox* entry = setup::FindBitBox(table, control);
        QObject::connect(box, &QCheckBox::clicked, this, [this, entry](bool checked) { OnBitBox(*entry, checked); });
        return box;
    }
    QCheckBox* Box(int control) const
    {
        const auto found = boxes_.find(control);
        return found == boxes_.end() ? nullptr : found->second;
    }
    virtual void OnBitBox(const BitBox& entry, bool checked)
    {
        QCheckBox* partner = entry.partner ? Box(entry.partner) : nullptr;
        if (partner)
            CheckQuietly(partner, checked);
        bool wrote = false;
        if (const std::optional<uint32_t> back = WriteBits(entry.parameter, setup::BitBoxChange(entry, checked), &wrote)) {
            const bool state = setup::BitBoxReadBack(entry, *back);
            if (QCheckBox* box = Box(entry.control))
                CheckQuietly(box, state);
            if (partner)
                CheckQuietly(partner, state);
        }
        AfterBitBox(entry, wrote);
    }
    virtual void AfterBitBox(const BitBox& entry, bool wrote) { (void)entry, (void)wrote; }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            for (QWidget* under = childAt(help->pos()); under && under != this; under = under->parentWidget()) {
                if (dynamic_cast<NvQtlControl*>(under))
                    break;  // the control's own tip
                bool isId = false;
                const int id = under->objectName().toInt(&isId);
                if (!isId)
                    continue;
                if (const std::optional<std::string> tip = setup::FixedToolTip(table_.dialog, id)) {
                    QToolTip::showText(help->globalPos(), win::qt::ToQString(*tip), this);
                    event->accept();
                    return true;
                }
            }
        }
        return CfgWizPage::event(event);
    }

    std::map<int, QCheckBox*> boxes_;
};

// ---- Page 2.2: options over a diagram (389) ---------------------------------

class OptionsPage : public LastPage {
public:
    explicit OptionsPage(int drive) : LastPage(setup::CfgWizOptionsTable(), drive)
    {
        auto* checks = new QVBoxLayout;
        for (int control : setup::OptionsBoxes()) {
            QCheckBox* box = AddBitBox(setup::OptionsBitBoxes(), control);
            box->setText(DialogText(table_.dialog, control));
            box->setEnabled(false);
            checks->addWidget(box);
        }
        checks->addStretch(1);
        picture_ = AddPicture(this, setup::kOptionsPicture, kDiagramHeight);
        // The boxes, then the picture below them at its whole width.
        rows_->addLayout(checks, nextRow_++, 0, 1, 2);
        rows_->addWidget(picture_, nextRow_++, 0, 1, 2, Qt::AlignLeft);
    }
    // The page shows no texts but its controls' own.
    void RefreshTexts() override {}
    void RefreshValues() override
    {
        if (!bound_)
            return;
        setup::OptionsValues values;
        std::string pp55;
        if (NvTarvikInfo::GetParameterText(drive_, pp55, "PP55", 0))
            if (const std::optional<int64_t> parsed = setup::ParseLeadingInt(pp55))
                values.pp55 = static_cast<uint32_t>(*parsed);
        values.ap1 = ParameterValue("AP1");
        values.pp115 = ParameterValue("PP115");
        values.sp43 = ParameterValue("SP43");
        const std::optional<setup::OptionsView> view = setup::OptionsViewFor(values);
        if (!view) {
            for (const auto& [control, box] : boxes_)
                box->setEnabled(false);
            return;
        }
        for (const setup::OptionsBoxState& state : view->boxes)
            if (QCheckBox* box = Box(state.control)) {
                box->setVisible(state.shown);
                box->setEnabled(state.enabled);
                CheckQuietly(box, state.checked);
            }
        ShowBitmap(picture_, view->bitmap, kDiagramHeight);
    }

private:
    QLabel* picture_;
};

// ---- Page 3: limits (177) -----------------------------------------------------

class LimitsPage : public LastPage {
public:
    explicit LimitsPage(int drive) : LastPage(setup::CfgWizLimitsTable(), drive)
    {
        AddRow(AddLabel(1286), nullptr);
        AddGridRows({{setup::kLimitsPp49Grid, 1284},
                     {setup::kLimitsPp50Grid, 1316},
                     {setup::kLimitsSp10Grid, 1317},
                     {setup::kLimitsCp20Grid, 1285}});
        lv160Label_ = WithId(new QLabel(DialogText(table_.dialog, setup::kLimitsLv160Label), this),
                             setup::kLimitsLv160Label);
        lv160_ = WithId(new NvGridPar(this), setup::kLimitsLv160Grid);
        AddRow(lv160Label_, lv160_);
        pp55_ = AddBitBox(setup::LimitsBitBoxes(), setup::kLimitsPp55Check);
        AddRow(nullptr, pp55_);
        ShowLv160(false);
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
        RefreshGrids({"PP49", "PP50", "SP10", "CP20"});
        RefreshLv160();
        const std::optional<uint32_t> pp55 = ParameterValue("PP55");
        pp55_->setEnabled(pp55.has_value());
        if (pp55)
            CheckQuietly(pp55_, setup::BitBoxReadBack(setup::LimitsBitBoxes()[0], *pp55));
    }
    void SetParameterSet(int set) override
    {
        if (!bound_)
            return;
        for (int control : setup::LimitsSetGrids())
            if (NvGridPar* grid = Grid(control))
                grid->SetParameterSet(set);
    }

protected:
    void BindGrids() override
    {
        const int active = NvTarvikInfo::GetActiveSet(drive_);
        for (const char* item : {"PP49", "PP50", "SP10"})
            for (const setup::GridBinding& grid : table_.grids)
                if (std::string(grid.item) == item)
                    Grid(grid.control)->Bind(drive_, grid.item, active);
        const bool wun = setup::ShowsLv160(Family());
        if (wun)
            lv160_->Bind(drive_, "LV160", active);
        ShowLv160(wun);
        Grid(setup::kLimitsCp20Grid)->Bind(drive_, "CP20", active);
    }

private:
    int Family() const
    {
        const NvDriveInfo* record = g_Drives.GetAt(drive_);
        return record ? record->m_Family : FamilyNone;
    }
    void ShowLv160(bool shown)
    {
        lv160_->setVisible(shown);
        lv160Label_->setVisible(shown);
    }
    void RefreshLv160()
    {
        const setup::Lv160Refresh what = setup::Lv160RefreshFor(Family(), NvTarvikInfo::GetConnectionStatus());
        // A refresh that comes while the read runs leaves it to that read.
        if (what == setup::Lv160Refresh::Skip || reading_ || lv160_->Name() != "LV160")
            return;
        std::string text = setup::kNoValueText;
        if (what == setup::Lv160Refresh::Read) {
            std::string raw;
            bool ok = false;
            reading_ = true;
            const QPointer<QWidget> alive(this);
            const bool stayed = DriveIoRunner::Run(
                Id(), [&raw, &ok, drive = drive_] { ok = NvTarvikInfo::ReadVar(drive, "LV160", raw, false) == 0; });
            if (!stayed || !alive)
                return;
            reading_ = false;
            text = setup::Lv160CellText(ok, raw, NvTarvikInfo::FindItem(drive_, "LV160"));
        }
        lv160_->SetCellText(0, lv160_->ValueColumn(), text);
    }

    QLabel* lv160Label_;
    NvGridPar* lv160_;
    QCheckBox* pp55_;
    bool reading_ = false;
};

// ---- Pages 4 and 4.1: homing (388, 390) ---------------------------------------

class HomingPageBase : public LastPage {
public:
    HomingPageBase(const setup::PageTable& table, int drive) : LastPage(table, drive)
    {
        items_ = WithId(new NvGridOfItems(this), setup::kHomingItemGrid);
        pp52_ = WithId(new QRadioButton(DialogText(table_.dialog, setup::kHomeInPp52Radio), this),
                       setup::kHomeInPp52Radio);
        pp54_ = WithId(new QRadioButton(DialogText(table_.dialog, setup::kHomeInPp54Radio), this),
                       setup::kHomeInPp54Radio);
        // They take nothing from the answer: the refresh the write brings shows it.
        for (QRadioButton* radio : {pp52_, pp54_}) {
            const int id = radio->objectName().toInt();
            QObject::connect(radio, &QRadioButton::clicked, this,
                             [this, id] { WriteBits("PP147", setup::HomingRadioChange(id)); });
        }
    }

protected:
    // The rows that follow bit 3, from row first on, bound to the active set
    // of now; false when PP147 is no number (the radios are then disabled and
    // nothing moves).
    std::optional<uint32_t> ShowHomePosition(int first)
    {
        const std::optional<uint32_t> pp147 = ParameterValue("PP147");
        pp52_->setEnabled(pp147.has_value());
        pp54_->setEnabled(pp147.has_value());
        if (pp147) {
            CheckQuietly(setup::HomingCheckedRadio(*pp147) == setup::kHomeInPp54Radio ? pp54_ : pp52_, true);
            const int active = NvTarvikInfo::GetActiveSet(drive_);
            int row = first;
            for (const char* item : setup::HomePositionRows(*pp147))
                items_->SetItem(row++, drive_, item, active, 0);
        }
        return pp147;
    }
    // The rows are made empty with the page, so that the sheet, sized
    // before any page is shown, has room for them; they are bound when the
    // page is first shown.
    void MakeRows(int count)
    {
        items_->SetAutoHeight(1);
        items_->SetRowCount(count);
    }
    void BindItems(const std::vector<const char*>& items)
    {
        const int active = NvTarvikInfo::GetActiveSet(drive_);
        int row = 0;
        for (const char* item : items)
            items_->SetItem(row++, drive_, item, active, 0);
    }

    NvGridOfItems* items_;
    QRadioButton* pp52_;
    QRadioButton* pp54_;
};

class HomingPage : public HomingPageBase {
public:
    explicit HomingPage(int drive) : HomingPageBase(setup::CfgWizHomingTable(), drive)
    {
        MakeRows(6);
        AddRow(nullptr, items_);
        auto* radios = new QHBoxLayout;
        radios->addWidget(pp52_);
        radios->addWidget(pp54_);
        radios->addStretch(1);
        rows_->addLayout(radios, nextRow_++, 0, 1, 2);
        AddRow(AddLabel(1331), nullptr);
        auto* checks = new QVBoxLayout;
        for (const BitBox& entry : setup::HomingBitBoxes()) {
            QCheckBox* box = AddBitBox(setup::HomingBitBoxes(), entry.control);
            box->setEnabled(false);
            checks->addWidget(box);
        }
        Box(1101)->setText(DialogText(table_.dialog, 1101));
        checks->addStretch(1);
        switch_ = AddPicture(this, setup::kHomingSwitchPicture, kHomingPictureHeight);
        position_ = AddPicture(this, setup::kHomingPositionPicture, kHomingPictureHeight);
        rows_->addLayout(checks, nextRow_++, 0, 1, 2);
        auto* pictures = new QHBoxLayout;
        pictures->addWidget(switch_);
        pictures->addWidget(position_);
        pictures->addStretch(1);
        rows_->addLayout(pictures, nextRow_++, 0, 1, 2);
    }
    // Every activation shows the texts again, after the values.
    void OnSetActive() override
    {
        HomingPageBase::OnSetActive();
        RefreshTexts();
    }
    void RefreshTexts() override
    {
        if (!bound_)
            return;
        SetupPage::RefreshTexts();
        Box(1332)->setText(GroupText(8));
        Box(1333)->setText(GroupText(9));
        Box(1334)->setText(GroupText(10));
    }
    void RefreshValues() override
    {
        if (!bound_)
            return;
        const std::optional<uint32_t> pp147 = ShowHomePosition(3);
        for (const BitBox& entry : setup::HomingBitBoxes()) {
            QCheckBox* box = Box(entry.control);
            box->setEnabled(pp147.has_value());
            if (pp147)
                CheckQuietly(box, setup::BitBoxReadBack(entry, *pp147));
        }
        items_->Refresh(-1);
        UpdatePictures();
    }

protected:
    void BindGrids() override
    {
        std::vector<const char*> items(setup::HomingFixedRows().begin(), setup::HomingFixedRows().end());
        items.insert(items.end(), {"PP52", "PP150", "PP177"});
        BindItems(items);
    }
    void AfterBitBox(const BitBox& entry, bool wrote) override
    {
        if (wrote && (entry.control == 1334 || entry.control == 1333))
            UpdatePictures();
    }

private:
    void UpdatePictures()
    {
        const std::optional<uint32_t> pp147 = ParameterValue("PP147");
        if (!pp147)
            return;
        ShowBitmap(switch_, setup::HomingSwitchBitmap(*pp147), kHomingPictureHeight);
        ShowBitmap(position_, setup::HomingPositionBitmap(*pp147), kHomingPictureHeight);
    }

    QLabel* switch_;
    QLabel* position_;
};

class Homing1Page : public HomingPageBase {
public:
    explicit Homing1Page(int drive) : HomingPageBase(setup::CfgWizHoming1Table(), drive)
    {
        widthInChars_ = 64;
        MakeRows(3);
        AddRow(nullptr, items_);
        auto* radios = new QHBoxLayout;
        radios->addWidget(pp52_);
        radios->addWidget(pp54_);
        radios->addStretch(1);
        rows_->addLayout(radios, nextRow_++, 0, 1, 2);
    }
    // The page shows no texts but its controls' own.
    void RefreshTexts() override {}
    void RefreshValues() override
    {
        if (!bound_)
            return;
        ShowHomePosition(0);
        items_->Refresh(-1);
    }

protected:
    void BindGrids() override { BindItems({"PP52", "PP150", "PP177"}); }
};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_2KEL(int drive)
{
    return std::make_unique<OptionsPage>(drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg3KEL(int drive)
{
    return std::make_unique<LimitsPage>(drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg4KEL(int drive)
{
    return std::make_unique<HomingPage>(drive);
}

std::unique_ptr<CfgWizPage> MakeCfgWizPg4_1KEL(int drive)
{
    return std::make_unique<Homing1Page>(drive);
}
