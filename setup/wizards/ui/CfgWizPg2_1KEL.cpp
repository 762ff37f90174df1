#include "setup/wizards/ui/CfgWizPage.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/CParametro.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/wizards/CfgWizFeedbackRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Page 2.1 (171): the external position feedback. The view state of
// CfgWizFeedbackRules decides what is shown and enabled; NP118 follows
// NP117 only after the user edited NP117 here or unchecked 1385.
namespace {

using setup::Bit;
using setup::BitChange;

// The pictures' room, fixed so that a layout change never moves the page.
constexpr int kPictureHeight = 120, kPictureWidth = 240;

void SelectQuietly(QComboBox* combo, int index)
{
    if (index < -1 || index >= combo->count())
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
}

void CheckQuietly(QAbstractButton* button, bool checked)
{
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

class CfgWizPg2_1KEL : public CfgWizPage {
public:
    explicit CfgWizPg2_1KEL(int drive) : CfgWizPage(setup::CfgWizFeedbackPage(), drive)
    {
        widthInChars_ = 96;
        auto* columns = new QHBoxLayout;
        auto* left = new QGridLayout;
        left->setColumnStretch(1, 1);
        auto* right = new QVBoxLayout;
        columns->addLayout(left, 1);
        columns->addLayout(right);
        rows_->addLayout(columns, nextRow_++, 0, 1, 2);

        int row = 0;
        const auto wide = [left, &row](QWidget* widget) { left->addWidget(widget, row++, 0, 1, 2); };
        const auto pair = [left, &row](QLabel* label, QWidget* field) {
            label->setBuddy(field);
            left->addWidget(label, row, 0);
            left->addWidget(field, row++, 1);
        };

        master_ = AddCheck(setup::kFbMasterCheck);
        wide(master_);
        wide(MakeGrid(setup::kFbGp10Grid));
        Grid(setup::kFbGp10Grid)->SetStyle(setup::kFbGp10GridStyle);
        layout_ = AddCombo(setup::kFbLayoutCombo);
        pair(AddLabel(setup::kFbLayoutLabel), layout_);
        marks_ = AddCheck(setup::kFbMarksCheck);
        wide(marks_);
        negative_ = AddCheck(setup::kFbNegativeMarkCheck);
        wide(negative_);
        encoder_ = AddCombo(setup::kFbEncoderCombo);
        for (const setup::EncoderPreset& preset : setup::EncoderPresets())
            encoder_->addItem(QString::fromLatin1(preset.text), 0);
        // Counted as hidden until the marks call for it; it then comes on "...".
        encoder_->setCurrentIndex(-1);
        pair(AddLabel(setup::kFbEncoderLabel), encoder_);
        wide(MakeGrid(setup::kFbLinearPeriodGrid));
        wide(MakeGrid(setup::kFbRotaryPeriodGrid));
        wide(MakeGrid(setup::kFbNp118Grid));
        own_ = AddCheck(setup::kFbOwnNp118Check);
        wide(own_);
        for (int id : {setup::kFbNp131Grid, setup::kFbNp132Grid, setup::kFbNp133Grid, setup::kFbLinearFixedGrid,
                       setup::kFbLinearVariableGrid, setup::kFbRotaryFixedGrid, setup::kFbRotaryVariableGrid})
            wide(MakeGrid(id));

        for (int id : {setup::kFbLinearPicture, setup::kFbRotaryPicture})
            right->addWidget(MakePicture(id));
        right->addWidget(AddLabel(setup::kFbMotorLabel));
        right->addWidget(MakePicture(setup::kFbGearPicture));
        right->addStretch(1);

        ShowTexts();

        QObject::connect(master_, &QCheckBox::clicked, this, [this](bool checked) { OnGP10(checked); });
        QObject::connect(layout_, &QComboBox::activated, this,
                         [this](int entry) { WritePp115(setup::Pp115LayoutChange(entry)); });
        QObject::connect(marks_, &QCheckBox::clicked, this, [this](bool checked) {
            WritePp115(checked ? BitChange{Bit(1), 0} : BitChange{0, Bit(1)});
        });
        QObject::connect(negative_, &QCheckBox::clicked, this, [this](bool checked) {
            WritePp115(checked ? BitChange{Bit(5), 0} : BitChange{0, Bit(5)});
        });
        QObject::connect(encoder_, &QComboBox::activated, this, [this](int entry) { OnEncoder(entry); });
        QObject::connect(own_, &QCheckBox::clicked, this, [this](bool checked) { OnOwnNp118(checked); });
    }

    void OnSetActive() override
    {
        if (!bound_) {
            bound_ = true;
            RefreshTexts();
            BindGrids();
        }
        CheckQuietly(own_, setup::OwnNp118Checked(GridText(setup::kFbLinearPeriodGrid), GridText(setup::kFbNp118Grid)));
        RefreshValues();
    }

    void RefreshTexts() override
    {
        if (bound_)
            ShowTexts();
    }

    void RefreshValues() override
    {
        if (!bound_)
            return;
        for (int id : setup::FeedbackRefreshOrder())
            if (NvGridPar* grid = Grid(id))
                grid->Refresh();
        const std::optional<uint32_t> pp115 = Pp115FromCopy();
        pp115Readable_ = pp115.has_value();
        if (pp115)
            ShowPp115(*pp115);
        const std::optional<int64_t> gp10 = setup::ParseLeadingInt(ParameterValueText("GP10"));
        gp10Readable_ = gp10.has_value();
        if (gp10)
            CheckQuietly(master_, *gp10 != 0);
        UpdateEnables();
    }

    void SetParameterSet(int set) override
    {
        for (const auto& [id, grid] : grids_)
            grid->SetParameterSet(set);
        UpdateEnables();
    }

protected:
    void UpdateEnables() override
    {
        if (!bound_)
            return;
        setup::FeedbackInputs in;
        in.gp10Readable = gp10Readable_;
        in.master = master_->isChecked();
        in.pp115Readable = pp115Readable_;
        in.marks = marks_->isChecked();
        in.layoutEntry = layout_->currentIndex();
        in.encoderShown = encoderShown_;
        in.encoderEntry = encoder_->currentIndex();
        in.ownNp118 = own_->isChecked();
        in.np131Text = GridText(setup::kFbNp131Grid);
        in.np132Text = GridText(setup::kFbNp132Grid);
        const int active = NvTarvikInfo::GetActiveSet(drive_);
        NvTarvikInfo::GetParameterText(drive_, in.np121Text, "NP121", active);
        NvTarvikInfo::GetParameterText(drive_, in.np122Text, "NP122", active);

        const setup::FeedbackView view = setup::FeedbackViewFor(in);
        SelectQuietly(encoder_, view.encoderEntry);
        encoderShown_ = view.controls.at(setup::kFbEncoderCombo).shown;
        for (const auto& [id, state] : view.controls)
            if (QWidget* control = findChild<QWidget*>(QString::number(id))) {
                control->setHidden(!state.shown);
                control->setEnabled(state.enabled);
            }
        ShowBitmap(setup::kFbLinearPicture, view.linearBitmap);
        ShowBitmap(setup::kFbRotaryPicture, view.rotaryBitmap);
        if (view.gearBitmap)
            ShowBitmap(setup::kFbGearPicture, *view.gearBitmap);
    }

    void OnGridMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override
    {
        (void)wParam;
        NvGridPar* period = Grid(setup::kFbLinearPeriodGrid);
        // A refresh posts (0, 0); only the grid's own edit names the grid.
        if (msg != VN_GRIDPAR_CHANGED || !period || lParam != static_cast<win::LPARAM>(period->Id()))
            return;
        FollowNp117();
    }

private:
    // Also at construction: the sheet takes its size from its pages before
    // any of them is shown.
    void ShowTexts()
    {
        const int dialog = table_.dialog;
        for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{master_, marks_, negative_, own_})
            box->setText(DialogText(dialog, box->objectName().toInt()));
        for (int id : {setup::kFbLayoutLabel, setup::kFbEncoderLabel})
            labels_[id]->setText(DialogText(dialog, id));
        labels_[setup::kFbMotorLabel]->setText(TableText(setup::kFbLabelGroup, setup::kFbMotorText));
        const QSignalBlocker quiet(layout_);
        layout_->clear();
        layout_->addItem(TableText(setup::kFbLabelGroup, setup::kFbLinearText), 0);
        layout_->addItem(TableText(setup::kFbLabelGroup, setup::kFbRotaryText), 0);
        layout_->setCurrentIndex(-1);
    }

    NvGridPar* MakeGrid(int id)
    {
        for (const setup::GridBinding& grid : table_.grids)
            if (grid.control == id)
                return static_cast<NvGridPar*>(AddGrid(grid));
        return nullptr;
    }

    QLabel* MakePicture(int id)
    {
        QLabel* picture = WithId(new QLabel(this), id);
        picture->setFixedSize(kPictureWidth, kPictureHeight);
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }

    void ShowBitmap(int id, int bitmap)
    {
        auto* picture = findChild<QLabel*>(QString::number(id));
        if (!picture || picture->property("bitmap").toInt() == bitmap)
            return;
        QPixmap pixmap = AppBitmap(bitmap, kPictureHeight);
        if (!pixmap.isNull() && pixmap.width() > kPictureWidth)
            pixmap = pixmap.scaledToWidth(kPictureWidth, Qt::SmoothTransformation);
        picture->setPixmap(pixmap);
        picture->setProperty("bitmap", bitmap);
    }

    std::string GridText(int id) const
    {
        std::string text;
        if (NvGridPar* grid = Grid(id))
            grid->GetValueText(&text);
        return text;
    }

    // PP115 of the descriptor copy, base 2 for a bit-field parameter.
    std::optional<uint32_t> Pp115FromCopy() const
    {
        const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
        const CParametro* item = groups ? groups->FindItem("PP115") : nullptr;
        if (!item)
            return std::nullopt;
        return setup::Pp115Value(item->GetValueText(true, 0), item->GetDataType() == 2);
    }

    void ShowPp115(uint32_t value)
    {
        const setup::Pp115Controls controls = setup::Pp115ControlsFor(value);
        SelectQuietly(layout_, controls.layoutEntry);
        CheckQuietly(marks_, controls.marks);
        CheckQuietly(negative_, controls.negativeMark);
    }

    void OnGP10(bool checked)
    {
        std::string value = checked ? "1" : "0";
        WriteParameter("GP10", value);
        UpdateEnables();
    }

    void WritePp115(BitChange change)
    {
        std::string current;
        const auto* item = dynamic_cast<const CParametro*>(NvTarvikInfo::FindItem(drive_, "PP115"));
        if (!item || !NvTarvikInfo::GetParameterText(drive_, current, "PP115", 0))
            return;
        const bool bitKind = item->GetDataType() == 2;
        const std::optional<std::string> text = setup::Pp115WriteText(current, bitKind, item->GetLength(), change);
        if (!text)
            return;
        std::string value = *text;
        WriteParameter("PP115", value);
        if (value != *text)
            if (const std::optional<uint32_t> back = setup::Pp115Value(value, bitKind))
                ShowPp115(*back);
        UpdateEnables();
    }

    void OnEncoder(int entry)
    {
        const std::vector<setup::EncoderPreset>& presets = setup::EncoderPresets();
        if (entry >= 0 && entry < static_cast<int>(presets.size()) && presets[static_cast<size_t>(entry)].np166) {
            const setup::EncoderPreset& preset = presets[static_cast<size_t>(entry)];
            const int active = NvTarvikInfo::GetActiveSet(drive_);
            std::string np166 = preset.np166;
            NvTarvikInfo::SetParameter(drive_, np166, "NP166", active);
            std::string np165 = preset.np165;
            NvTarvikInfo::SetParameter(drive_, np165, "NP165", active);
        }
        // "..." writes nothing and frees the mark grids at once.
        UpdateEnables();
    }

    void OnOwnNp118(bool checked)
    {
        if (checked) {
            UpdateEnables();
            return;
        }
        FollowNp117();
        RefreshValues();
    }

    // NP117 into NP118 through its grid while NP118 has no value of its own.
    void FollowNp117()
    {
        const bool linear = !pp115Readable_ || layout_->currentIndex() == 0;
        const std::optional<std::string> text = setup::Np118FollowText(
            linear, own_->isChecked(), GridText(setup::kFbLinearPeriodGrid), GridText(setup::kFbNp118Grid));
        if (NvGridPar* np118 = Grid(setup::kFbNp118Grid); text && np118)
            np118->SetValue(*text, 0);
        UpdateEnables();
    }

    QCheckBox* master_;
    QComboBox* layout_;
    QCheckBox* marks_;
    QCheckBox* negative_;
    QComboBox* encoder_;
    QCheckBox* own_;
    bool encoderShown_ = false;
    bool pp115Readable_ = false;
    bool gp10Readable_ = false;
};

}  // namespace

std::unique_ptr<CfgWizPage> MakeCfgWizPg2_1KEL(int drive)
{
    return std::make_unique<CfgWizPg2_1KEL>(drive);
}
