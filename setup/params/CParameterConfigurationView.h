#pragma once
// The parameter table view (form 111, document slot 0): every listed
// parameter of one drive in one list, filtered by group, shown in the chosen
// set, with the item's value and, while connected, its second value; the
// value row under the list edits the current row's value; the buttons move
// whole tables between the drive, the work file TMP\TMP.TMP and parameter
// files, and run the store, initialise and GC4 commands. The drive is the
// current one at construction, for the view's whole life. Rows are found by
// key (ItemTable.h) and their items looked up again each time.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/WindowSlots.h"
#include "setup/params/ItemTable.h"
#include "setup/params/ValueList.h"
#include "setup/params/ViewSupport.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CParameterListCtrl;
class ItemRowsModel;
class CParametro;
class NvDriveInfo;

class CParameterConfigurationView : public QWidget, public win::qt::QtWindow, private ItemTableControls {
public:
    explicit CParameterConfigurationView(int drive, QWidget* parent = nullptr);
    ~CParameterConfigurationView() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    // The commands of the buttons (also the public entry of the command bar).
    void SendToDrive();
    void ReadFromDrive();
    void OnSaveFile();
    void OnLoadFile();
    void OnRunGC4();
    void OnStoreParameters();
    void OnInitParameters();
    void OnSelectMotor();
    void OnApply();
    void OnGoTo();
    void OnColumnClick(int column);

    void UpdateForConnection();
    void RebuildKeepingSelection();
    void ReloadTexts();
    void RefreshValues();
    void LoadEditValue();

    int Drive() const { return drive_; }
    // The mnemonic of the current row (without set), empty without one.
    std::string CurrentMnemonic() const;
    const std::string& FileLabel() const { return fileLabel_; }
    bool IsCommandPending() const { return pending_ != 0; }

    // Saves the table (with the header file and a date line when header is
    // set); false with the system's reason when the file cannot be written.
    bool SaveParameterFile(const std::string& path, bool header, std::string* reason) const;

private:
    void BuildControls();
    NvDriveInfo* Record() const;
    const CGroupList* Groups() const;
    CParametro* ItemOfRow(uint32_t key) const;
    ListFilter Filter() const;
    bool Connected() const;

    void FillGroupCombo();
    void FillSetCombo();
    void ResetList();
    void GroupChange();
    QStringList RowTexts(uint32_t key) const;
    void BuildColumns();
    void SetColumnTitles(const QStringList& titles);
    void RefreshNamesAndLevels();
    void ShowSource(bool fromDrive);
    void SetFileLabel(const std::string& path);
    void SetRowImages();
    void SelectKey(uint32_t key);
    void OnCurrentRowChanged(int row);
    void OnSetChange();
    void UpdateDescription();
    void UpdateEditArea();
    void FillValueList(const std::string& valueText);
    void SetHint(int index);
    void ApplyValue(const std::string& text);
    void StoreValue(CParametro& item, const std::string& text);
    void Announce(const CParametro& item);
    int AfterCommandEnded();
    void CommandFailed();
    void OnAppNotify(uint32_t code, win::LPARAM argument);
    std::string StartFolder() const;
    void OpenMotorDialog(bool connected, const std::string& mp1Text, double rating, int mode, const std::string& rv7);
    void ShowBox(const std::string& text) const;

    static constexpr int kSlot = 0;
    const int drive_;
    DocumentSlotGuard slot_;
    QPushButton* gc4Button_ = nullptr;
    QLabel* fileLabelControl_ = nullptr;
    CParameterListCtrl* list_ = nullptr;
    ItemRowsModel* rows_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QComboBox* setList_ = nullptr;
    QPushButton* motorButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    QPushButton* initButton_ = nullptr;
    QPushButton* storeButton_ = nullptr;

    std::vector<GroupEntry> entries_;
    std::vector<ListedEntry> listed_;
    std::string seenVersion_;
    int seenDriveKind_ = -1;
    int seenMotorKind_ = -1;
    int accessLevel_ = -1;
    int showUpperLevels_ = -1;
    int set_ = 0;
    std::string fileLabel_ = "?";
    uint32_t currentKey_ = 0;  // 0: no current row
    int pending_ = 0;
    bool filling_ = false;
};
