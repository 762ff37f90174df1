#include "setup/params/CParameterConfigurationView.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/textfile.h"
#include "platform/win/wait.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/ShellMessages.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/WindowKit.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/ParameterFileCheck.h"
#include "setup/model/CGrupo.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/CParameterListCtrl.h"
#include "setup/params/ItemRowsModel.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/params/ParameterViewRules.h"
#include "setup/params/ParamsTexts.h"
#include "setup/params/ViewSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

using win::qt::FromQString;
using win::qt::ToQString;

constexpr int kDocumentTemplate = 0;
// The drive's parameter table file.
constexpr const char* kDriveTableFile = "1.PAR";

QString T9(int index)
{
    return ToQString(ParamsText(kParameterTable, index));
}

QString LevelText(int level)
{
    if (level == 3)
        return QStringLiteral("KORED");
    return ToQString(NvTarvikInfo::GetText(level + 4, 2));
}

// Escape in a value field puts the shown value back: what was typed is
// dropped, so a following Enter writes nothing.
class EscapeReverts : public QObject {
public:
    EscapeReverts(QWidget* field, std::function<void()> revert) : QObject(field), revert_(std::move(revert))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!key || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            revert_();
        return true;
    }

private:
    std::function<void()> revert_;
};

}  // namespace

CParameterConfigurationView::CParameterConfigurationView(int drive, QWidget* parent)
    : QWidget(parent), QtWindow(this), drive_(drive), slot_(drive, kSlot, Id())
{
    setObjectName(QStringLiteral("CParameterConfigurationView"));
    BuildControls();
    seenVersion_ = NvTarvikInfo::GetSoftwareVersion(drive_);
    WaitCursor wait;
    setWindowTitle(T9(Connected() ? 2 : 1));
    accessLevel_ = NvTarvikInfo::GetAccessLevel(drive_);
    showUpperLevels_ = NvTarvikInfo::GetViewUpperLevel();
    FillSetCombo();
    UpdateForConnection();
    // The first size is the smallest: the controls stay where they are anchored.
    setMinimumSize(sizeHint());
}

CParameterConfigurationView::~CParameterConfigurationView() = default;

void CParameterConfigurationView::BuildControls()
{
    applyButton_ = MakeItemTableControls(this, {kParameterForm, 1033, 1029, 160, 24, true});
    setList_ = new QComboBox(this);
    setList_->setObjectName(QStringLiteral("1088"));
    setList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setList_->setToolTip(DialogText(kParameterForm, 1088));

    list_ = new CParameterListCtrl(this);
    list_->setObjectName(QStringLiteral("1021"));
    rows_ = new ItemRowsModel(3, list_);
    list_->setModel(rows_);
    list_->setMinimumSize(680, 280);

    fileLabelControl_ = new QLabel(this);
    fileLabelControl_->setObjectName(QStringLiteral("1159"));
    fileLabelControl_->hide();

    motorButton_ = MakeIconButton(this, kParameterForm, 1048, 172);
    readButton_ = MakeIconButton(this, kParameterForm, 1014, 185);
    sendButton_ = MakeIconButton(this, kParameterForm, 1012, 184);
    initButton_ = MakeIconButton(this, kParameterForm, 1077, 241);
    storeButton_ = MakeIconButton(this, kParameterForm, 1076, 186);
    gc4Button_ = MakeIconButton(this, kParameterForm, 1017, 141);
    loadButton_ = MakeIconButton(this, kParameterForm, 1015, 214);
    saveButton_ = MakeIconButton(this, kParameterForm, 1016, 213);

    SetBoldFont({list_, valueEdit_, valueList_, setList_, groupList_, rangeLabel_, goToEdit_, descriptionLabel_});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {motorButton_, readButton_, sendButton_, initButton_, storeButton_, gc4Button_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(loadButton_);
    buttons->addWidget(saveButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ItemTableTopRow({setList_}));
    layout->addWidget(list_, 1);
    layout->addWidget(descriptionLabel_);
    auto* labels = new QHBoxLayout;
    labels->addWidget(rangeLabel_);
    labels->addWidget(fileLabelControl_, 1);
    layout->addLayout(labels);
    layout->addLayout(ItemTableValueRow());
    layout->addLayout(buttons);

    SetTabOrder({groupList_, setList_, goToEdit_, goToButton_, list_, valueEdit_, valueList_, applyButton_,
                 motorButton_, readButton_, sendButton_, initButton_, storeButton_, gc4Button_, loadButton_,
                 saveButton_});
    ConnectItemTable(this, list_, filling_,
                     {[this] { GroupChange(); }, [this] { OnGoTo(); }, [this] { OnApply(); },
                      [this](int column) { OnColumnClick(column); }, [this](int row) { OnCurrentRowChanged(row); }});
    QObject::connect(setList_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSetChange(); });
    QObject::connect(valueEdit_, &QLineEdit::textEdited, this, [this] { SetHint(16); });
    for (QWidget* field : {static_cast<QWidget*>(valueEdit_), static_cast<QWidget*>(valueList_->lineEdit())})
        new EscapeReverts(field, [this] {
            LoadEditValue();
            SetHint(15);
        });
    QObject::connect(valueList_, qOverload<int>(&QComboBox::activated), this, [this](int) { SetHint(16); });
    QObject::connect(motorButton_, &QPushButton::clicked, this, [this] { OnSelectMotor(); });
    QObject::connect(readButton_, &QPushButton::clicked, this, [this] { ReadFromDrive(); });
    QObject::connect(sendButton_, &QPushButton::clicked, this, [this] { SendToDrive(); });
    QObject::connect(initButton_, &QPushButton::clicked, this, [this] { OnInitParameters(); });
    QObject::connect(storeButton_, &QPushButton::clicked, this, [this] { OnStoreParameters(); });
    QObject::connect(gc4Button_, &QPushButton::clicked, this, [this] { OnRunGC4(); });
    QObject::connect(loadButton_, &QPushButton::clicked, this, [this] { OnLoadFile(); });
    QObject::connect(saveButton_, &QPushButton::clicked, this, [this] { OnSaveFile(); });
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == valueEdit_)
            SetHint(16);
        else if (now == valueList_ || (now && now->parentWidget() == valueList_))
            SetHint(17);
    });
}

NvDriveInfo* CParameterConfigurationView::Record() const
{
    return g_Drives.GetAt(drive_);
}

const CGroupList* CParameterConfigurationView::Groups() const
{
    return NvTarvikInfo::GetGroups(drive_);
}

CParametro* CParameterConfigurationView::ItemOfRow(uint32_t key) const
{
    const CGroupList* groups = Groups();
    if (!groups || key == 0)
        return nullptr;
    return const_cast<CParametro*>(static_cast<const CParametro*>(ItemOfKey(*groups, ItemKind::Parameters, key)));
}

ListFilter CParameterConfigurationView::Filter() const
{
    return {seenDriveKind_, seenMotorKind_, accessLevel_, showUpperLevels_};
}

bool CParameterConfigurationView::Connected() const
{
    return NvTarvikInfo::GetConnectionStatus() == kConnected;
}

std::string CParameterConfigurationView::CurrentMnemonic() const
{
    const CGroupList* groups = Groups();
    return groups && currentKey_ ? RowMnemonic(*groups, ItemKind::Parameters, currentKey_, -1) : std::string();
}

// ---- Lists ------------------------------------------------------------------

void CParameterConfigurationView::FillGroupCombo()
{
    const int remembered = groupList_->currentIndex() >= 0 ? groupList_->currentData().toInt() : 0;
    groupList_->clear();
    const CGroupList* groups = Groups();
    entries_ = groups ? BuildGroupEntries(*groups, ItemKind::Parameters, Filter(), ParamsText(kParameterTable, 4))
                      : std::vector<GroupEntry>{};
    for (const GroupEntry& entry : entries_)
        groupList_->addItem(ToQString(entry.text), entry.data);
    groupList_->setCurrentIndex(EntryToSelect(entries_, remembered));
}

void CParameterConfigurationView::FillSetCombo()
{
    const CGroupList* groups = Groups();
    const bool hasSets = groups && groups->HasSetParameters();
    setList_->setVisible(hasSets);
    setList_->clear();
    if (!hasSets)
        return;
    for (int n = 0; n < 8; ++n)
        setList_->addItem(T9(3) + QLatin1Char(' ') + QString::number(n), n);
    set_ = std::min(set_, 7);
    setList_->setCurrentIndex(set_);
}

QStringList CParameterConfigurationView::RowTexts(uint32_t key) const
{
    const CGroupList* groups = Groups();
    const CParametro* item = ItemOfRow(key);
    if (!groups || !item)
        return {};
    QStringList texts{ToQString(RowMnemonic(*groups, ItemKind::Parameters, key, set_)), ToQString(item->GetName()),
                      LevelText(item->GetAccessLevel()), ToQString(item->GetValueText(true, set_))};
    if (rows_->columnCount() > 4)
        texts.append(ToQString(item->GetSecondValueText(true, set_)));
    return texts;
}

void CParameterConfigurationView::ResetList()
{
    currentKey_ = 0;
    UpdateEditArea();
    const CGroupList* groups = Groups();
    if (!groups || entries_.empty())
        return;
    WaitCursor wait;
    const std::vector<uint32_t> keys =
        BuildRowKeys(*groups, ItemKind::Parameters, Filter(), entries_, groupList_->currentIndex());
    std::vector<ItemRow> rows;
    rows.reserve(keys.size());
    for (uint32_t key : keys) {
        const CParametro* item = ItemOfRow(key);
        rows.push_back({key, RowTexts(key), RowImageIndex(false, accessLevel_, item ? item->GetAccessLevel() : 0)});
    }
    filling_ = true;
    rows_->SetRows(std::move(rows));
    filling_ = false;
}

void CParameterConfigurationView::GroupChange()
{
    ResetList();
    if (rows_->rowCount() > 0)
        SelectKey(rows_->Row(0).key);
    list_->setFocus();
}

void CParameterConfigurationView::BuildColumns()
{
    const NvDriveInfo* record = Record();
    const ValueColumnTitles titles = ValueTitlesFor(Connected(), record ? record->m_ParamReadMode : 2);
    QStringList names{T9(11), T9(5), T9(6), T9(titles.value)};
    if (titles.second >= 0)
        names.append(T9(titles.second));
    SetColumnTitles(names);
    // Width units of a fortieth of the list; never narrower than the titles,
    // the level names and a value of 12 digits. The name takes the rest.
    const int unit = std::max(list_->viewport()->width(), list_->minimumWidth()) / 40;
    const int widths[] = {4, 16, 4, 7, 7};
    const QFontMetrics metrics = list_->fontMetrics();
    int levels = 0;
    for (int level = 0; level <= 3; ++level)
        levels = std::max(levels, metrics.horizontalAdvance(LevelText(level)) + 12);
    const int digits = metrics.horizontalAdvance(QStringLiteral("-0000000.0000")) + 12;
    for (int column = 0; column < names.size(); ++column) {
        int width = std::max(widths[column] * unit, TitleWidth(list_, column));
        if (column == 2)
            width = std::max(width, levels);
        if (column >= 3)
            width = std::max(width, digits);
        list_->setColumnWidth(column, width);
    }
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void CParameterConfigurationView::SetColumnTitles(const QStringList& titles)
{
    // A new column count resets the model: the current row is chosen again.
    filling_ = true;
    rows_->SetTitles(titles);
    // The value columns say what they hold and what their highlight means.
    const NvDriveInfo* record = Record();
    const ValueColumnTitles value = ValueTitlesFor(titles.size() > 4, record ? record->m_ParamReadMode : 2);
    QStringList tips(titles.size());
    if (value.valueTip >= 0 && tips.size() > 3)
        tips[3] = T9(value.valueTip);
    if (value.secondTip >= 0 && tips.size() > 4)
        tips[4] = T9(value.secondTip);
    rows_->SetTitleTips(tips);
    if (const int row = rows_->FindKey(currentKey_); row >= 0)
        list_->selectionModel()->setCurrentIndex(rows_->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    filling_ = false;
}

void CParameterConfigurationView::RefreshNamesAndLevels()
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const CParametro* item = ItemOfRow(rows_->Row(row).key);
        if (!item)
            continue;
        rows_->SetText(row, 1, ToQString(item->GetName()));
        rows_->SetText(row, 2, LevelText(item->GetAccessLevel()));
    }
}

void CParameterConfigurationView::RefreshValues()
{
    const bool second = rows_->columnCount() > 4;
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const CParametro* item = ItemOfRow(rows_->Row(row).key);
        if (!item)
            continue;
        rows_->SetText(row, 3, ToQString(item->GetValueText(true, set_)));
        if (second)
            rows_->SetText(row, 4, ToQString(item->GetSecondValueText(true, set_)));
    }
}

void CParameterConfigurationView::ShowSource(bool fromDrive)
{
    setWindowTitle(T9(fromDrive ? 2 : 1));
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowTitle(windowTitle());
    const NvDriveInfo* record = Record();
    const int readMode = record ? record->m_ParamReadMode : 2;
    if (fromDrive) {
        if (!Connected() || rows_->columnCount() < 5) {
            const ValueColumnTitles titles = ValueTitlesFor(true, readMode);
            SetColumnTitles({T9(11), T9(5), T9(6), T9(titles.value), T9(titles.second)});
            list_->setColumnWidth(4, std::max((list_->viewport()->width() / 20) * 4, list_->columnWidth(3)));
            RefreshValues();
            RefreshNamesAndLevels();
        }
        fileLabelControl_->hide();
        fileLabel_ = "?";
    } else if (Connected() && rows_->columnCount() > 4) {
        SetColumnTitles({T9(11), T9(5), T9(6), T9(8)});
    }
    list_->SetConnected(fromDrive);
    const RowColors colours = RowDrawColors(Connected(), false);
    SetControlColours(this, colours.text, colours.back);
    list_->viewport()->update();
}

void CParameterConfigurationView::SetFileLabel(const std::string& path)
{
    // As chosen: an upper-cased path names no file here.
    fileLabel_ = path;
    fileLabelControl_->setText(ToQString(path));
    fileLabelControl_->show();
}

void CParameterConfigurationView::SetRowImages()
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const ItemRow& entry = rows_->Row(row);
        const CParametro* item = ItemOfRow(entry.key);
        rows_->SetImage(row, RowImageIndex(entry.key == currentKey_, accessLevel_, item ? item->GetAccessLevel() : 0));
    }
}

void CParameterConfigurationView::SelectKey(uint32_t key)
{
    const int row = rows_->FindKey(key);
    if (row < 0)
        return;
    const QModelIndex index = rows_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
    // The current row again reloads its value too.
    OnCurrentRowChanged(row);
    list_->setFocus();
}

void CParameterConfigurationView::OnCurrentRowChanged(int row)
{
    const uint32_t previous = currentKey_;
    currentKey_ = row >= 0 && row < rows_->rowCount() ? rows_->Row(row).key : 0;
    for (uint32_t key : {previous, currentKey_}) {
        const int at = rows_->FindKey(key);
        const CParametro* item = ItemOfRow(key);
        if (at >= 0 && item)
            rows_->SetImage(at, RowImageIndex(key == currentKey_, accessLevel_, item->GetAccessLevel()));
    }
    LoadEditValue();
    UpdateDescription();
}

void CParameterConfigurationView::OnSetChange()
{
    const int set = setList_->currentData().toInt();
    if (set != set_) {
        set_ = set;
        const CGroupList* groups = Groups();
        for (int row = 0; row < rows_->rowCount() && groups; ++row) {
            const uint32_t key = rows_->Row(row).key;
            const CParametro* item = ItemOfRow(key);
            if (!item || !item->HasSets())
                continue;
            const QStringList texts = RowTexts(key);
            for (int column = 0; column < texts.size(); ++column)
                if (column != 1 && column != 2)
                    rows_->SetText(row, column, texts[column]);
        }
        LoadEditValue();
    }
    list_->setFocus();
}

void CParameterConfigurationView::UpdateDescription()
{
    const NvDriveInfo* record = Record();
    ShowItemDescription(descriptionLabel_, rangeLabel_, ItemOfRow(currentKey_), T9(10),
                        record ? record->GetPP76Text() : std::string());
}

// ---- Connection ---------------------------------------------------------------

void CParameterConfigurationView::UpdateForConnection()
{
    const bool connected = Connected();
    if (connected) {
        rows_->SetRows({});
        BuildColumns();
        GroupChange();
        ShowSource(true);
    } else {
        ShowSource(false);
        BuildColumns();
        GroupChange();
    }
    NvDriveInfo* record = Record();
    const ConnectionControls controls =
        ControlsForConnection({NvTarvikInfo::GetConnectionStatus(), record ? record->m_ParamReadMode : 2,
                               record && record->m_HasGC4, record ? record->m_Family : 0, accessLevel_});
    const std::string version = NvTarvikInfo::GetSoftwareVersion(drive_);
    const int driveKind = NvTarvikInfo::GetDriveKind(drive_);
    const int motorKind = NvTarvikInfo::IsAsynchronousMotor(drive_);
    if (version != seenVersion_ || driveKind != seenDriveKind_ || motorKind != seenMotorKind_) {
        seenVersion_ = version;
        seenDriveKind_ = driveKind;
        seenMotorKind_ = motorKind;
        FillGroupCombo();
        GroupChange();
        if (record && record->m_ParamReadMode >= 0 && record->m_ParamReadMode <= 2) {
            sendButton_->setVisible(controls.sendReadVisible);
            readButton_->setVisible(controls.sendReadVisible);
        }
        gc4Button_->setVisible(controls.gc4Visible);
    } else {
        RefreshValues();
    }
    readButton_->setEnabled(controls.driveButtonsEnabled);
    sendButton_->setEnabled(controls.driveButtonsEnabled);
    storeButton_->setEnabled(controls.driveButtonsEnabled && !pending_);
    gc4Button_->setEnabled(controls.driveButtonsEnabled);
    saveButton_->setVisible(controls.fileButtonsVisible);
    loadButton_->setVisible(controls.fileButtonsVisible);
    initButton_->setEnabled(controls.initEnabled);
    initButton_->setVisible(controls.initVisible);
}

void CParameterConfigurationView::RebuildKeepingSelection()
{
    showUpperLevels_ = NvTarvikInfo::GetViewUpperLevel();
    const uint32_t remembered = currentKey_;
    const CGroupList* groups = Groups();
    if (!groups || groups->IsEmpty())
        return;
    FillGroupCombo();
    ResetList();
    if (rows_->rowCount() == 0)
        return;
    SelectKey(rows_->FindKey(remembered) >= 0 ? remembered : rows_->Row(0).key);
}

void CParameterConfigurationView::ReloadTexts()
{
    FillGroupCombo();
    FillSetCombo();
    const NvDriveInfo* record = Record();
    const ValueColumnTitles titles = ValueTitlesFor(rows_->columnCount() > 4, record ? record->m_ParamReadMode : 2);
    QStringList names{T9(11), T9(5), T9(6), T9(titles.value)};
    if (titles.second >= 0)
        names.append(T9(titles.second));
    SetColumnTitles(names);
    RefreshNamesAndLevels();
    UpdateDescription();
    LoadEditValue();
    setWindowTitle(T9(Connected() ? 2 : 1));
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != hint_)
            button->setToolTip(DialogText(kParameterForm, button->objectName().toInt()));
}

// ---- Value row ------------------------------------------------------------------

void CParameterConfigurationView::SetHint(int index)
{
    hint_->setText(T9(index));
}

void CParameterConfigurationView::LoadEditValue()
{
    const CParametro* item = ItemOfRow(currentKey_);
    if (item && item->GetAccessLevel() <= accessLevel_) {
        const std::string value = item->GetValueText(true, set_);
        if (item->HasEnumeratedValues()) {
            FillValueList(value);
            if (!item->IsWritable())
                valueEdit_->setText(ToQString(value));
        } else {
            valueEdit_->setText(ToQString(value));
        }
    }
    UpdateEditArea();
}

void CParameterConfigurationView::FillValueList(const std::string& valueText)
{
    valueList_->clear();
    const CParametro* item = ItemOfRow(currentKey_);
    listed_ = item && item->GetDataType() <= 1 ? ListedEntriesOf(*item) : std::vector<ListedEntry>{};
    for (size_t i = 0; i < listed_.size(); ++i)
        valueList_->addItem(ToQString(EntryText(listed_[i])), static_cast<int>(i));
    const int found = FindListedEntry(listed_, valueText);
    valueList_->setCurrentIndex(found);
    if (found < 0)
        valueList_->setEditText(ToQString(valueText));
}

void CParameterConfigurationView::UpdateEditArea()
{
    const CParametro* item = ItemOfRow(currentKey_);
    const NvDriveInfo* record = Record();
    ValueRowInput input;
    input.hasRow = item != nullptr;
    if (item) {
        input.itemLevel = item->GetAccessLevel();
        input.viewLevel = accessLevel_;
        input.mnemonic = CurrentMnemonic();
        std::string mp1 = "MP1";
        if (const CGroupList* groups = Groups())
            if (const CParametro* motor = groups->FindItem("MP1"))
                mp1 = motor->GetValueText(true, 0);
        input.mp1Text = mp1;
        input.readMode = record ? record->m_ParamReadMode : 2;
        input.writable = item->IsWritable();
        input.enumerated = item->HasEnumeratedValues();
    }
    const ValueRow row = EvaluateValueRow(input);
    if (!row.keepEditors) {
        valueEdit_->setVisible(row.editVisible);
        valueEdit_->setReadOnly(row.editReadOnly);
        valueList_->setVisible(row.listVisible);
    }
    hint_->setVisible(row.hintVisible);
    applyButton_->setVisible(row.applyVisible);
    motorButton_->setVisible(row.motorVisible);
    if (row.setHint)
        SetHint(15);
}

void CParameterConfigurationView::OnApply()
{
    CParametro* item = ItemOfRow(currentKey_);
    if (!item)
        return;
    std::string text;
    if (item->HasEnumeratedValues() && item->IsWritable()) {
        const int chosen = valueList_->currentIndex();
        // The listed value itself, never a cut of the shown entry.
        if (chosen >= 0 && chosen < static_cast<int>(listed_.size()) &&
            valueList_->itemText(chosen) == valueList_->currentText())
            text = listed_[static_cast<size_t>(chosen)].value;
        else
            text = FromQString(valueList_->currentText());
    } else {
        text = FromQString(valueEdit_->text());
    }
    const std::string mnemonic = CurrentMnemonic();
    ApplyValue(text);
    const NvDriveInfo* record = Record();
    if (record && record->m_ParamReadMode == 2) {
        std::string mp1 = "MP1";
        if (const CGroupList* groups = Groups())
            if (const CParametro* motor = groups->FindItem("MP1"))
                mp1 = motor->GetValueText(true, 0);
        if (IsLockedMotorParameter(mnemonic, mp1))
            DriveIoRunner::Run(Id(), [drive = drive_] { NvTarvikInfo::ReadParameterStream(drive); });
    }
}

void CParameterConfigurationView::ApplyValue(const std::string& text)
{
    CParametro* item = ItemOfRow(currentKey_);
    if (!item)
        return;
    if (text == item->GetValueText(true, set_)) {
        SetHint(15);
        list_->setFocus();
        return;
    }
    if (text.empty() || !item->ValidateText(text)) {
        // The focus first: its own hint must not replace this one.
        if (item->HasEnumeratedValues() && valueList_->isVisible())
            valueList_->setFocus();
        else
            valueEdit_->setFocus();
        SetHint(19);
        return;
    }
    if (!Connected()) {
        StoreValue(*item, text);
        Announce(*item);
        return;
    }
    applyButton_->setEnabled(false);
    const std::string rememberedRaw = item->GetValueText(false, set_);
    item->SetValueText(text, true, set_);
    const std::string raw = item->GetValueText(false, set_);
    item->SetValueText(rememberedRaw, false, set_);
    std::string mnemonic = CurrentMnemonic();
    if (item->HasSets())
        mnemonic += "." + std::to_string(set_);
    const uint32_t key = currentKey_;
    // A write whose answer was lost is read back by the core, which then
    // tells every window what the drive holds.
    const int result = NvTarvikInfo::WriteParameterValue(drive_, mnemonic, raw);
    applyButton_->setEnabled(true);
    // The write may have let a reload run: look the item up again.
    item = ItemOfRow(key);
    if (result != 0 || !item)
        return;
    StoreValue(*item, text);
    Announce(*item);
    win::Beep();
}

void CParameterConfigurationView::StoreValue(CParametro& item, const std::string& text)
{
    item.SetValueText(text, true, set_);
    const std::string shown = item.GetValueText(true, set_);
    if (const int row = rows_->FindKey(currentKey_); row >= 0) {
        rows_->SetText(row, 3, ToQString(shown));
        if (rows_->columnCount() > 4)
            rows_->SetText(row, 4, ToQString(item.GetSecondValueText(true, set_)));
    }
    valueEdit_->setText(ToQString(shown));
    list_->setFocus();
    SetHint(15);
    if (Connected() && CurrentMnemonic() == "MP1")
        if (ShellServices* shell = NvTarvikInfo::GetShellServices())
            shell->UpdateMainFrameControls();
}

void CParameterConfigurationView::Announce(const CParametro& item)
{
    const Announcement announcement = AnnouncementFor(item.GetAffectsParameters());
    NvTarvikInfo::Notify(announcement.code, announcement.argument);
}

// ---- Search and sort ------------------------------------------------------------------

void CParameterConfigurationView::OnGoTo()
{
    const std::string text = FromQString(goToEdit_->text().toUpper());
    const CGroupList* groups = Groups();
    if (!groups || entries_.empty())
        return;
    const std::optional<GoToHit> hit =
        GoTo(*groups, ItemKind::Parameters, Filter(), entries_, groupList_->currentIndex(), currentKey_, text);
    if (!hit) {
        ShowBox(ParamsText(kParameterTable, 20) + text);
        return;
    }
    if (groupList_->currentIndex() != hit->entry) {
        groupList_->setCurrentIndex(hit->entry);
        ResetList();
    }
    SelectKey(hit->key);
}

void CParameterConfigurationView::OnColumnClick(int column)
{
    if (const CGroupList* groups = Groups())
        SortRowsKeepingCurrent(list_, rows_, *groups, ItemKind::Parameters, column, currentKey_, filling_);
}

// ---- Commands and files ---------------------------------------------------------------

void CParameterConfigurationView::ShowBox(const std::string& text) const
{
    win::MessageBox(Id(), text, ParamsText(kParameterTable, 0), win::MB_OK | win::MB_ICONINFORMATION);
}

bool CParameterConfigurationView::SaveParameterFile(const std::string& path, bool header, std::string* reason) const
{
    win::TextWriter file;
    errno = 0;
    if (!file.Open(path)) {
        if (reason)
            *reason = std::strerror(errno ? errno : EACCES);
        return false;
    }
    if (header) {
        AppendHeaderFile(NvTarvikInfo::GetFullPath("CONFIG\\HEADER.TXT"), file);
        WriteDateLine(file, ";");
    }
    // The table is the current drive's; the view's drive is made current for it.
    const int current = g_Drives.GetCurrentIndex();
    g_Drives.SetCurrentIndex(drive_);
    NvTarvikInfo::WriteParameterTable(file);
    g_Drives.SetCurrentIndex(current);
    errno = 0;
    if (!file.Close()) {
        if (reason)
            *reason = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

void CParameterConfigurationView::SendToDrive()
{
    if (entries_.empty())
        return;
    sendButton_->setEnabled(false);
    const std::string work = NvTarvikInfo::GetFullPath("TMP\\TMP.TMP");
    std::string reason;
    if (!SaveParameterFile(work, false, &reason)) {
        // Nothing is sent: an old work file is not this table.
        win::MessageBox(Id(), FillTextFields(NvTarvikInfo::GetText(kTextWorkFileNotWritten), {work, reason}),
                        ParamsText(kParameterTable, 0), win::MB_OK | win::MB_ICONERROR);
        sendButton_->setEnabled(true);
        return;
    }
    int code = 0;
    if (!DriveIoRunner::Run(Id(), [&, drive = drive_] {
            code = NvTarvikInfo::WriteTab(drive, NvTarvikInfo::GetFullPath("TMP") + "/", "TMP.TMP", kDriveTableFile);
        }) ||
        code != 0)
        return;
    ShowSource(true);
    RefreshValues();
    LoadEditValue();
    win::Beep();
    sendButton_->setEnabled(true);
    ShowBox(FillTextFields(ParamsText(kParameterTable, 22), {kDriveTableFile}));
}

void CParameterConfigurationView::ReadFromDrive()
{
    if (entries_.empty())
        return;
    readButton_->setEnabled(false);
    int code = 0;
    if (!DriveIoRunner::Run(Id(), [&, drive = drive_] {
            code = NvTarvikInfo::ReadTabIntoTmp(drive, kDriveTableFile, "TMP.TMP", true);
        }) ||
        code != 0)
        return;
    const NvDriveInfo* record = Record();
    NvTarvikInfo::LoadParameterTextFile(drive_, "", record && record->m_ParamReadMode == 2 ? 1 : 0);
    ShowSource(true);
    RefreshValues();
    LoadEditValue();
    win::Beep();
    readButton_->setEnabled(true);
}

std::string CParameterConfigurationView::StartFolder() const
{
    // The label's folder, else the last folder used, else the work folder;
    // a relative one is the program folder's, never the process's.
    std::vector<std::string> folders;
    if (fileLabel_ != "?")
        if (const size_t cut = fileLabel_.find_last_of("\\/"); cut != std::string::npos)
            folders.push_back(fileLabel_.substr(0, cut + 1));
    folders.push_back(NvTarvikInfo::GetLastFolder());
    folders.push_back(NvTarvikInfo::GetMmiSettings().WorkDir);
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string full = NvTarvikInfo::GetFullPath(folder);
        std::error_code error;
        if (std::filesystem::is_directory(full, error))
            return full;
    }
    return NvTarvikInfo::GetFullPath(".");
}

void CParameterConfigurationView::OnSaveFile()
{
    if (entries_.empty())
        return;
    std::string path = StartFolder();
    std::string unused;
    if (!ShowFileDialog(path, unused, ParamsText(kParameterTable, 13), false, "", "",
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NvTarvikInfo::GetText(kTextParameterFileFilter)))
        return;
    NvTarvikInfo::SetLastFolderFromPath(path);
    std::string reason;
    if (!SaveParameterFile(path, true, &reason)) {
        win::MessageBox(Id(), FillTextFields(NvTarvikInfo::GetText(kTextParameterFileNotWritten), {path, reason}),
                        ParamsText(kParameterTable, 0), win::MB_OK | win::MB_ICONERROR);
        return;
    }
    if (!Connected())
        SetFileLabel(path);
}

void CParameterConfigurationView::OnLoadFile()
{
    if (entries_.empty())
        return;
    std::string path = StartFolder();
    std::string unused;
    if (!ShowFileDialog(path, unused, ParamsText(kParameterTable, 14), true, "", "",
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NvTarvikInfo::GetText(kTextParameterFileFilter)))
        return;
    NvTarvikInfo::SetLastFolderFromPath(path);
    int loaded = 0;
    ParameterFileFaults faults;
    {
        WaitCursor wait;
        // A file with a line of neither form, or a value out of its
        // parameter's range, is not taken at all.
        if (const CGroupList* groups = Groups())
            faults = CheckParameterFile(*groups, path, ParameterFileForms::Either);
        if (faults.Clean()) {
            const std::string work = NvTarvikInfo::GetFullPath("TMP\\TMP.TMP");
            const int current = g_Drives.GetCurrentIndex();
            g_Drives.SetCurrentIndex(drive_);
            const bool converted = NvTarvikInfo::ConvertIdParameterFile(path, work) == 1;
            g_Drives.SetCurrentIndex(current);
            loaded = NvTarvikInfo::LoadParameterTextFile(drive_, converted ? work : path, 0, &faults);
        }
    }
    if (faults.opened && !faults.Clean()) {
        win::MessageBox(Id(), ParameterFileMessage(path, faults), ParamsText(kParameterTable, 0),
                        win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    if (!loaded) {
        ShowBox(NvTarvikInfo::GetText(kTextParameterFileNotLoaded));
        return;
    }
    RefreshValues();
    LoadEditValue();
    SetFileLabel(path);
    ShowSource(false);
}

void CParameterConfigurationView::OnRunGC4()
{
    NvTarvikInfo::RunCommand("GC4");
}

void CParameterConfigurationView::OnStoreParameters()
{
    if (NvTarvikInfo::RunCommand("GC1")) {
        pending_ = 1;
        storeButton_->setEnabled(false);
    }
}

void CParameterConfigurationView::OpenMotorDialog(bool connected, const std::string& mp1Text, double rating, int mode,
                                                  const std::string& rv7)
{
    MotorDialogService* service = GetMotorDialogService();
    if (!service)
        return;
    const int version = VersionToNumber(NvTarvikInfo::GetSoftwareVersion(drive_));
    MotorDialogRequest request;
    request.kind = ChooseMotorDialog(version, connected);
    request.drive = connected ? drive_ : 0;
    request.mp1Text = mp1Text;
    request.rating = rating;
    request.mode = mode;
    request.rv7Text = rv7;
    service->Open(this, request);
}

void CParameterConfigurationView::OnInitParameters()
{
    const NvDriveInfo* record = Record();
    if (!record)
        return;
    if (record->m_IsMcFamily) {
        NvTarvikInfo::RunCommand(NvTarvikInfo::HasItem(drive_, "GC10") ? "GC10" : "GV10");
        return;
    }
    std::string rv7;
    if (NvTarvikInfo::ReadVar(drive_, "RV7", rv7, true) != 0)
        return;
    const double rating = Connected() ? NvTarvikInfo::GetRatedCurrent(drive_) : -1.0;
    OpenMotorDialog(true, "", rating, 1, rv7);
}

void CParameterConfigurationView::OnSelectMotor()
{
    if (!Connected()) {
        OpenMotorDialog(false, "", -1.0, 0, "");
        return;
    }
    std::string rv7;
    if (NvTarvikInfo::HasItem(drive_, "RV7") && NvTarvikInfo::ReadVar(drive_, "RV7", rv7, true) != 0)
        return;
    const CParametro* item = ItemOfRow(currentKey_);
    const std::string mp1 = item ? item->GetValueText(true, set_) : std::string();
    OpenMotorDialog(true, mp1, NvTarvikInfo::GetRatedCurrent(drive_), 0, rv7);
}

int CParameterConfigurationView::AfterCommandEnded()
{
    const NvDriveInfo* record = Record();
    StoreFollowUpInput input;
    input.pending = pending_ != 0;
    input.readMode = record ? record->m_ParamReadMode : 2;
    input.hasGC4 = record && record->m_HasGC4;
    input.hasGC11 = NvTarvikInfo::HasItem(drive_, "GC11");
    if (input.pending) {
        pending_ = 0;
        storeButton_->setEnabled(true);
    }
    StoreFollowUpActions actions;
    actions.readFromDrive = [this] { ReadFromDrive(); };
    actions.askStore = [this] {
        return win::MessageBox(Id(), ParamsText(kParameterTable, 23), ParamsText(kParameterTable, 0),
                               win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
    };
    actions.runCommand = [](const std::string& command) { return NvTarvikInfo::RunCommand(command); };
    return RunStoreFollowUp(input, actions);
}

void CParameterConfigurationView::CommandFailed()
{
    pending_ = 0;
    storeButton_->setEnabled(Connected());
    if (QWidget* main = window())
        main->setEnabled(true);
    win::Beep();
}

void CParameterConfigurationView::OnAppNotify(uint32_t code, win::LPARAM argument)
{
    switch (code) {
    case APPN_CONNECTION:
        if (NvTarvikInfo::IsCommandEnabled(drive_, CC_DOC_0))
            UpdateForConnection();
        else
            CloseViewFrame(this);
        break;
    case APPN_ACCESSLEVEL:
        accessLevel_ = NvTarvikInfo::GetAccessLevel(drive_);
        initButton_->setEnabled(readButton_->isEnabled() && accessLevel_ > 0);
        if (showUpperLevels_ != 1) {
            RebuildKeepingSelection();
        } else if (const CGroupList* groups = Groups(); groups && !groups->IsEmpty()) {
            SetRowImages();
            LoadEditValue();
        }
        break;
    case APPN_VALUESREAD: {
        const int status = NvTarvikInfo::GetConnectionStatus();
        if (argument != 0 && (status == kDisconnected || status == kConnected)) {
            RefreshValues();
            LoadEditValue();
        }
        break;
    }
    case APPN_LANGUAGE:
        ReloadTexts();
        break;
    case APPN_COMMANDDONE:
        if (AfterCommandEnded() == 0)
            CommandFailed();
        break;
    case APPN_COMMANDERROR:
        CommandFailed();
        break;
    case APPN_UPDATEVIEWS:
        RebuildKeepingSelection();
        break;
    case APPN_GC1STARTED:
        pending_ = 1;
        storeButton_->setEnabled(false);
        break;
    default:
        break;
    }
}

win::LRESULT CParameterConfigurationView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        if (wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE)) {
            CloseViewFrame(this);
            return 0;
        }
        OnAppNotify(static_cast<uint32_t>(wParam), lParam);
        return 0;
    }
    if (msg == ReadFromDriveMessage()) {
        ReadFromDrive();
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
