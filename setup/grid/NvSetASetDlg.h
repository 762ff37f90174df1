#pragma once
// Dialog 211: a parameter's values in all eight sets (control 1390, the set
// grid). A valid value typed into a row is written to that set at once and
// the sets are shown again; values read again (35002) refresh them.
#include "platform/win/qt/QtWindow.h"
#include "setup/grid/NvGridParSetASet.h"

#include <QDialog>

#include <string>

class NvSetASetDlg : public QDialog, public win::qt::QtWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 211;
    static constexpr int kGridId = 1390;
    static constexpr int kBottomMargin = 10;  // below the grid

    explicit NvSetASetDlg(QWidget* parent = nullptr);
    ~NvSetASetDlg() override;

    // Set by the opener before the modal run; a negative drive shows nothing.
    int m_Drive = -1;
    std::string m_Mnemonic;

    // Binds and shows the grid (also run by exec). False for a negative drive.
    bool InitDialog();
    int exec() override;
    NvGridParSetASet& Grid() { return *m_Grid; }

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    NvGridParSetASet* m_Grid;
};

// Opens the dialog modally, with no parent, for a drive's parameter.
void RunSetASetDialog(int drive, const std::string& mnemonic);
