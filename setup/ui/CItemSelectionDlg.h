#pragma once
// A drive variable chosen by group (template 263): group combo 1155 (the
// groups with variables for the drive, then all groups), list 1183 of the
// group's variables (mnemonic and name), check box 1404. Opens at a screen
// position with the preselected variable's row selected.
#include <QDialog>

#include <string>
#include <vector>

#include "setup/ui/SmallDialogRules.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class CItemSelectionDlg : public QDialog {
public:
    static constexpr int kDialogId = 263;

    explicit CItemSelectionDlg(QWidget* parent);
    ~CItemSelectionDlg() override;

    void SetPosition(int x, int y);
    void SetSelectedItem(const std::string& variable) { item_ = smalldialogs::Trimmed(variable); }
    void SetCheck(bool check) { check_ = check; }
    void EnableSelection(bool enable) { selectionEnabled_ = enable; }
    std::string GetSelectedItem() const { return item_; }
    bool GetCheck() const { return check_; }

    // Fills the groups and the list and selects the preselected row; exec
    // does it first.
    void Populate();
    int exec() override;

private:
    void FillList();
    void SelectRow(QTreeWidgetItem* row);
    void OnOk();

    int drive_;
    std::string item_;
    int x_ = -1;
    int y_ = -1;
    bool positioned_ = false;
    bool check_ = false;
    bool selectionEnabled_ = true;
    std::vector<smalldialogs::GroupEntry> groups_;
    QComboBox* combo_;
    QTreeWidget* list_;
    QCheckBox* checkBox_;
};
