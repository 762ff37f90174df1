#pragma once
// The motor selection dialogs: CMotorSelectDialog (173, the MP1 reference
// of set 0) and CMotorSelectDialog1 (391, MP1 of each of the eight sets in a
// set grid). Both are modeless, disable the window that opened them while
// they are open, enable it again on every way out (also when it went away
// first: a guarded pointer), and free themselves when closed.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/MotorSelectRules.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class NvGridCtrl;
class NvGridParSetASet;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class MotorSelectDialogBase : public QDialog, public win::qt::QtWindow {
public:
    MotorSelectDialogBase(QWidget* parent, int dialogId, const MotorDialogRequest& request);
    ~MotorSelectDialogBase() override;

    QListWidget* List() const { return list_; }
    QLineEdit* MotorEdit() const { return motorEdit_; }
    const std::string& MotorText() const { return motorText_; }
    int Mode() const { return request_.mode; }
    const MotorDialogRequest& Request() const { return request_; }

protected:
    // The list in its order, the motor file read first where it must be.
    void FillMotorList(MotorDialogKind kind);
    // The list's entry the motor text selects (the motor text stays).
    void SelectByMotorText();
    virtual void ShowMotorData() {}
    // OK's writes, rereads and commands, run so that the windows keep
    // painting; then the dialog closes.
    void RunOkPlan(const setup::MotorOkPlan& plan);
    bool ZeroListed() const;
    void SetCaption();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    MotorDialogRequest request_;
    const bool connectedAtOpening_;
    QPointer<QWidget> opener_;
    std::string motorText_;
    std::vector<std::string> entries_;
    setup::MotorSpecialTexts specials_;
    QListWidget* list_ = nullptr;
    QLineEdit* motorEdit_ = nullptr;
    QLabel* rv7_ = nullptr;
    QPushButton* ok_ = nullptr;

private:
    void OnListChoice(int row);
    void ReleaseOpener();
    bool running_ = false;
};

class CMotorSelectDialog : public MotorSelectDialogBase {
public:
    static constexpr int kDialogId = 173;
    CMotorSelectDialog(QWidget* parent, const MotorDialogRequest& request);
    void OnOK();
    QLabel* DataLabel(int control) const;

protected:
    void ShowMotorData() override;

private:
    bool asynchronous_;
};

class CMotorSelectDialog1 : public MotorSelectDialogBase {
public:
    static constexpr int kDialogId = 391;
    CMotorSelectDialog1(QWidget* parent, const MotorDialogRequest& request);
    void OnOK();
    void OnCopyToAllSets();
    void OnSetModeChange(int selection);
    NvGridParSetASet* SetGrid() const { return setGrid_; }
    NvGridCtrl* RowButtons() const { return rowButtons_; }
    bool SetGridBound() const { return setGridBound_; }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    QComboBox* setMode_ = nullptr;
    QPushButton* copyToAll_ = nullptr;
    NvGridParSetASet* setGrid_ = nullptr;
    NvGridCtrl* rowButtons_ = nullptr;
    bool setGridBound_ = false;
};

// The motor-dialog service of the program: opens the dialog a request asks
// for over its parent.
void InstallMotorSelectDialogs();
