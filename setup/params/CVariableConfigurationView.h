#pragma once
// The variable table view (form 157, document slot 1): the variables of the
// connected drive in a list with the parameter view's group filter, search,
// sort and row images, and one value row under it whose action button reads
// the current variable from the drive or writes it, by its access mode and
// by where the user works (the list: read; the value controls: write). It
// closes when the variable view's command class no longer holds.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/WindowSlots.h"
#include "setup/params/ItemTable.h"
#include "setup/params/ValueList.h"
#include "setup/params/VariableViewRules.h"
#include "setup/params/ViewSupport.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ItemRowsModel;
class CVariable;

class CVariableConfigurationView : public QWidget, public win::qt::QtWindow, private ItemTableControls {
public:
    explicit CVariableConfigurationView(int drive, QWidget* parent = nullptr);
    ~CVariableConfigurationView() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    void OnReadWrite();
    void OnGoTo();
    void OnColumnClick(int column);
    void RebuildKeepingSelection();
    void ReloadTexts();

    bool IsWriteMode() const { return writeMode_; }
    std::string CurrentMnemonic() const;

private:
    void BuildControls();
    const CGroupList* Groups() const;
    const CVariable* ItemOfRow(uint32_t key) const;
    ListFilter Filter() const;
    VariableRow RowState() const;

    void FillGroupCombo();
    void ResetList();
    void GroupChange();
    QStringList RowTexts(uint32_t key) const;
    void BuildColumns();
    void SetRowImages();
    void SelectKey(uint32_t key);
    void OnCurrentRowChanged(int row);
    void UpdateDescription();
    void UpdateEditArea();
    void UpdateMode();
    void UpdateActionIcon();
    void FillValueList(const std::string& valueText);
    void EnterWriteMode(int hint);
    void BackToReadMode();
    void ReadCurrent();
    void WriteCurrent();
    void SetHint(int index);
    void OnAppNotify(uint32_t code);

    static constexpr int kSlot = 1;
    const int drive_;
    DocumentSlotGuard slot_;
    QTableView* list_ = nullptr;
    ItemRowsModel* rows_ = nullptr;
    QPushButton* actionButton_ = nullptr;

    std::vector<GroupEntry> entries_;
    std::vector<ListedEntry> listed_;
    bool writeMode_ = false;
    bool readable_ = false;
    bool writable_ = false;
    int driveKind_ = -1;
    int motorKind_ = -1;
    int accessLevel_ = -1;
    int showUpperLevels_ = -1;
    uint32_t currentKey_ = 0;
    bool filling_ = false;
};
