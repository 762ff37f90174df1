#include "setup/params/CVariableConfigurationView.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/wait.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/WindowKit.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/ItemRowsModel.h"
#include "setup/params/ParamsTexts.h"
#include "setup/params/ViewSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using win::qt::FromQString;
using win::qt::ToQString;

// Bytes asked of a memory domain: the reply is two characters a byte.
constexpr int kDomainBytes = 512;
const QColor kTeal(0, 128, 128);

QString T11(int index)
{
    return ToQString(ParamsText(kVariableTable, index));
}

}  // namespace

CVariableConfigurationView::CVariableConfigurationView(int drive, QWidget* parent)
    : QWidget(parent), QtWindow(this), drive_(drive), slot_(drive, kSlot, Id())
{
    setObjectName(QStringLiteral("CVariableConfigurationView"));
    BuildControls();
    WaitCursor wait;
    setWindowTitle(T11(0));
    driveKind_ = NvTarvikInfo::GetDriveKind(drive_);
    motorKind_ = NvTarvikInfo::IsAsynchronousMotor(drive_);
    accessLevel_ = NvTarvikInfo::GetAccessLevel(drive_);
    showUpperLevels_ = NvTarvikInfo::GetViewUpperLevel();
    UpdateActionIcon();
    FillGroupCombo();
    BuildColumns();
    GroupChange();
    setMinimumSize(sizeHint());
}

CVariableConfigurationView::~CVariableConfigurationView() = default;

void CVariableConfigurationView::BuildControls()
{
    actionButton_ = MakeItemTableControls(this, {kVariableForm, 1038, 1034, 185, 28, false});

    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("1037"));
    rows_ = new ItemRowsModel(-1, list_);
    list_->setModel(rows_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->setMinimumSize(600, 280);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, kTeal);
    palette.setColor(QPalette::Text, Qt::white);
    list_->setPalette(palette);

    SetBoldFont({list_, valueEdit_, groupList_, valueList_, goToButton_, descriptionLabel_, rangeLabel_});
    SetControlColours(this, Qt::white, kTeal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ItemTableTopRow());
    layout->addWidget(list_, 1);
    layout->addWidget(descriptionLabel_);
    layout->addWidget(rangeLabel_);
    layout->addLayout(ItemTableValueRow());

    SetTabOrder({groupList_, goToEdit_, goToButton_, list_, valueEdit_, valueList_, actionButton_});
    ConnectItemTable(this, list_, filling_,
                     {[this] { GroupChange(); }, [this] { OnGoTo(); }, [this] { OnReadWrite(); },
                      [this](int column) { OnColumnClick(column); }, [this](int row) { OnCurrentRowChanged(row); }});
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == valueEdit_)
            EnterWriteMode(9);
        else if (now == valueList_)
            EnterWriteMode(10);
        else if (now == list_)
            BackToReadMode();
    });
}

const CGroupList* CVariableConfigurationView::Groups() const
{
    return NvTarvikInfo::GetGroups(drive_);
}

const CVariable* CVariableConfigurationView::ItemOfRow(uint32_t key) const
{
    const CGroupList* groups = Groups();
    if (!groups || key == 0)
        return nullptr;
    return static_cast<const CVariable*>(ItemOfKey(*groups, ItemKind::Variables, key));
}

ListFilter CVariableConfigurationView::Filter() const
{
    return {driveKind_, motorKind_, accessLevel_, showUpperLevels_};
}

std::string CVariableConfigurationView::CurrentMnemonic() const
{
    const CGroupList* groups = Groups();
    return groups && currentKey_ ? RowMnemonic(*groups, ItemKind::Variables, currentKey_, -1) : std::string();
}

VariableRow CVariableConfigurationView::RowState() const
{
    const CVariable* item = ItemOfRow(currentKey_);
    VariableRowInput input;
    input.hasRow = item != nullptr;
    if (item) {
        input.readable = item->IsReadable();
        input.writable = item->IsWritable();
        input.enumerated = item->HasEnumeratedValues();
        input.itemLevel = item->GetAccessLevel();
        input.viewLevel = accessLevel_;
    }
    return EvaluateVariableRow(input);
}

void CVariableConfigurationView::FillGroupCombo()
{
    const int remembered = groupList_->currentIndex() >= 0 ? groupList_->currentData().toInt() : 0;
    groupList_->clear();
    const CGroupList* groups = Groups();
    entries_ = groups ? BuildGroupEntries(*groups, ItemKind::Variables, Filter(), ParamsText(kVariableTable, 1))
                      : std::vector<GroupEntry>{};
    for (const GroupEntry& entry : entries_)
        groupList_->addItem(ToQString(entry.text), entry.data);
    groupList_->setCurrentIndex(EntryToSelect(entries_, remembered));
}

QStringList CVariableConfigurationView::RowTexts(uint32_t key) const
{
    const CGroupList* groups = Groups();
    const CVariable* item = ItemOfRow(key);
    if (!groups || !item)
        return {};
    QString access;
    if (item->IsReadable())
        access += QLatin1Char('R');
    if (item->IsWritable())
        access += QLatin1Char('W');
    return {ToQString(RowMnemonic(*groups, ItemKind::Variables, key, -1)), ToQString(item->GetName()),
            ToQString(NvTarvikInfo::GetText(item->GetAccessLevel() + 4, 2)), access};
}

void CVariableConfigurationView::BuildColumns()
{
    rows_->SetTitles({T11(6), T11(2), T11(3), T11(4)});
    const int unit = std::max(list_->viewport()->width(), list_->minimumWidth()) / 15;
    const int widths[] = {2, 8, 2, 2};
    int levels = 0;
    for (int level = 0; level <= 3; ++level)
        levels = std::max(levels, list_->fontMetrics().horizontalAdvance(
                                      ToQString(NvTarvikInfo::GetText(level + 4, 2))) + 12);
    for (int column = 0; column < 4; ++column)
        list_->setColumnWidth(column, std::max({widths[column] * unit, TitleWidth(list_, column),
                                                column == 2 ? levels : 0}));
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void CVariableConfigurationView::ResetList()
{
    currentKey_ = 0;
    UpdateEditArea();
    const CGroupList* groups = Groups();
    if (!groups || entries_.empty())
        return;
    WaitCursor wait;
    std::vector<ItemRow> rows;
    for (uint32_t key : BuildRowKeys(*groups, ItemKind::Variables, Filter(), entries_, groupList_->currentIndex())) {
        const CVariable* item = ItemOfRow(key);
        rows.push_back({key, RowTexts(key), RowImageIndex(false, accessLevel_, item ? item->GetAccessLevel() : 0)});
    }
    filling_ = true;
    rows_->SetRows(std::move(rows));
    filling_ = false;
}

void CVariableConfigurationView::GroupChange()
{
    ResetList();
    if (rows_->rowCount() > 0)
        SelectKey(rows_->Row(0).key);
    list_->setFocus();
}

void CVariableConfigurationView::SetRowImages()
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const ItemRow& entry = rows_->Row(row);
        const CVariable* item = ItemOfRow(entry.key);
        rows_->SetImage(row, RowImageIndex(entry.key == currentKey_, accessLevel_, item ? item->GetAccessLevel() : 0));
    }
}

void CVariableConfigurationView::SelectKey(uint32_t key)
{
    const int row = rows_->FindKey(key);
    if (row < 0)
        return;
    const QModelIndex index = rows_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
    if (currentKey_ != key)
        OnCurrentRowChanged(row);
    list_->setFocus();
    UpdateDescription();
    UpdateMode();
}

void CVariableConfigurationView::OnCurrentRowChanged(int row)
{
    currentKey_ = row >= 0 && row < rows_->rowCount() ? rows_->Row(row).key : 0;
    SetRowImages();
    valueEdit_->clear();
    UpdateEditArea();
    UpdateMode();
}

void CVariableConfigurationView::UpdateDescription()
{
    const NvDriveInfo* record = g_Drives.GetAt(drive_);
    ShowItemDescription(descriptionLabel_, rangeLabel_, ItemOfRow(currentKey_), T11(5),
                        record ? record->GetPP76Text() : std::string());
}

void CVariableConfigurationView::UpdateEditArea()
{
    const VariableRow row = RowState();
    valueList_->setVisible(row.useList && row.show);
    valueEdit_->setVisible(!row.useList && row.show);
    SetHint(8);
    hint_->setVisible(row.show);
}

void CVariableConfigurationView::UpdateActionIcon()
{
    actionButton_->setIcon(AppIcon(ActionIcon(writeMode_, readable_, writable_)));
    actionButton_->setVisible(readable_ || writable_);
}

void CVariableConfigurationView::UpdateMode()
{
    const VariableRow row = RowState();
    readable_ = row.canRead;
    writable_ = row.canWrite;
    const CVariable* item = ItemOfRow(currentKey_);
    if (item && writable_ && item->HasEnumeratedValues())
        FillValueList("");
    writeMode_ = row.writeMode;
    UpdateActionIcon();
    UpdateDescription();
}

void CVariableConfigurationView::FillValueList(const std::string& valueText)
{
    valueList_->clear();
    const CVariable* item = ItemOfRow(currentKey_);
    listed_ = item && item->GetDataType() <= 1 ? ListedEntriesOf(*item) : std::vector<ListedEntry>{};
    for (size_t i = 0; i < listed_.size(); ++i)
        valueList_->addItem(ToQString(EntryText(listed_[i])), static_cast<int>(i));
    valueList_->setCurrentIndex(FindListedEntry(listed_, valueText));
}

void CVariableConfigurationView::SetHint(int index)
{
    hint_->setText(T11(index));
}

void CVariableConfigurationView::EnterWriteMode(int hint)
{
    if (!writable_ || writeMode_)
        return;
    writeMode_ = true;
    UpdateActionIcon();
    SetHint(hint);
}

void CVariableConfigurationView::BackToReadMode()
{
    if (driveKind_ == -1 || motorKind_ == -1 || !readable_ || !writeMode_)
        return;
    writeMode_ = false;
    UpdateActionIcon();
    SetHint(8);
}

void CVariableConfigurationView::OnReadWrite()
{
    if (entries_.empty()) {
        win::Beep();
        return;
    }
    if (!ItemOfRow(currentKey_))
        return;
    if (writeMode_)
        WriteCurrent();
    else
        ReadCurrent();
}

void CVariableConfigurationView::ReadCurrent()
{
    const uint32_t key = currentKey_;
    const CVariable* item = ItemOfRow(key);
    if (!item)
        return;
    const std::string mnemonic = CurrentMnemonic();
    const bool domain = item->GetDataType() == 3;
    actionButton_->setEnabled(false);
    setEnabled(false);
    std::string text;
    int result = 0;
    if (domain) {
        int length = kDomainBytes;
        result = NvTarvikInfo::ReadDomain(drive_, mnemonic, text, &length);
    } else {
        result = NvTarvikInfo::ReadVar(drive_, mnemonic, text, true);
    }
    if (result != 0)
        text.clear();
    setEnabled(true);
    actionButton_->setEnabled(true);
    item = ItemOfRow(key);
    if (!item)
        return;
    if (valueList_->isVisible()) {
        // No entry for a failed read or a value that is not listed.
        valueList_->setCurrentIndex(result == 0 ? FindListedEntry(listed_, text) : -1);
        return;
    }
    std::string shown = result == 0 ? item->GetValueText(text, true) : std::string();
    if (result == 0 && item->HasEnumeratedValues())
        if (const auto* numeric = dynamic_cast<const CVVariable*>(item))
            if (const std::string description = numeric->GetEnumTextOfValue(text); !description.empty())
                shown += " (" + description + ")";
    valueEdit_->setText(ToQString(shown));
}

void CVariableConfigurationView::WriteCurrent()
{
    const uint32_t key = currentKey_;
    const CVariable* item = ItemOfRow(key);
    if (!item)
        return;
    std::string text;
    if (item->HasEnumeratedValues()) {
        // The listed value of the chosen entry, never a cut of its text.
        const int chosen = valueList_->currentIndex();
        if (chosen >= 0 && chosen < static_cast<int>(listed_.size()))
            text = listed_[static_cast<size_t>(chosen)].value;
    } else {
        text = FromQString(valueEdit_->text());
    }
    if (text.empty() || !item->ValidateText(text)) {
        if (item->HasEnumeratedValues())
            valueList_->setFocus();
        else
            valueEdit_->setFocus();
        SetHint(11);
        return;
    }
    actionButton_->setEnabled(false);
    SetHint(8);
    const std::string raw = item->GetValueText(text, false);
    const int affects = item->GetAffectsParameters();
    const int result = NvTarvikInfo::WriteVar(drive_, CurrentMnemonic(), raw, true);
    if (result == 0 && affects != 3) {
        NvTarvikInfo::Notify(APPN_REREADPARAMS, affects);
        // The core's own reread covers the table and one-by-one drives.
        const NvDriveInfo* record = g_Drives.GetAt(drive_);
        if (record && record->m_ParamReadMode == NvDriveInfo::kReadStream &&
            !DriveIoRunner::Run(Id(), [drive = drive_] { NvTarvikInfo::ReadParameterStream(drive); }))
            return;
    }
    actionButton_->setEnabled(true);
    list_->setFocus();
    BackToReadMode();
}

void CVariableConfigurationView::OnGoTo()
{
    const std::string text = FromQString(goToEdit_->text().toUpper());
    const CGroupList* groups = Groups();
    if (!groups || entries_.empty())
        return;
    const std::optional<GoToHit> hit =
        GoTo(*groups, ItemKind::Variables, Filter(), entries_, groupList_->currentIndex(), currentKey_, text);
    if (!hit) {
        win::MessageBox(Id(), ParamsText(kVariableTable, 12) + text, ParamsText(kVariableTable, 0),
                        win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    if (groupList_->currentIndex() != hit->entry) {
        groupList_->setCurrentIndex(hit->entry);
        ResetList();
    }
    SelectKey(hit->key);
}

void CVariableConfigurationView::OnColumnClick(int column)
{
    if (const CGroupList* groups = Groups())
        SortRowsKeepingCurrent(list_, rows_, *groups, ItemKind::Variables, column, currentKey_, filling_);
}

void CVariableConfigurationView::RebuildKeepingSelection()
{
    showUpperLevels_ = NvTarvikInfo::GetViewUpperLevel();
    const uint32_t remembered = currentKey_;
    FillGroupCombo();
    ResetList();
    if (rows_->rowCount() > 0)
        SelectKey(rows_->FindKey(remembered) >= 0 ? remembered : rows_->Row(0).key);
}

void CVariableConfigurationView::ReloadTexts()
{
    FillGroupCombo();
    BuildColumns();
    for (int row = 0; row < rows_->rowCount(); ++row) {
        const QStringList texts = RowTexts(rows_->Row(row).key);
        if (texts.size() > 2) {
            rows_->SetText(row, 1, texts[1]);
            rows_->SetText(row, 2, texts[2]);
        }
    }
    const int chosen = valueList_->isVisible() ? valueList_->currentIndex() : -2;
    UpdateMode();
    if (chosen != -2)
        valueList_->setCurrentIndex(chosen);
    setWindowTitle(T11(0));
}

void CVariableConfigurationView::OnAppNotify(uint32_t code)
{
    switch (code) {
    case APPN_CONNECTION:
        if (!NvTarvikInfo::IsCommandEnabled(drive_, CC_DOC_1))
            CloseViewFrame(this);
        break;
    case APPN_ACCESSLEVEL:
        accessLevel_ = NvTarvikInfo::GetAccessLevel(drive_);
        if (showUpperLevels_ == 1) {
            SetRowImages();
            UpdateEditArea();
            UpdateMode();
        } else {
            RebuildKeepingSelection();
        }
        break;
    case APPN_LANGUAGE:
        ReloadTexts();
        break;
    case APPN_UPDATEVIEWS:
        RebuildKeepingSelection();
        break;
    default:
        break;
    }
}

win::LRESULT CVariableConfigurationView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        if (wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE))
            CloseViewFrame(this);
        else
            OnAppNotify(static_cast<uint32_t>(wParam));
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
