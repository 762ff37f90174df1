#pragma once
// The bits of one bit-field parameter (template 211), in the bit grid
// (control 1390) bound to the drive's active set. The grid writes what the
// user toggles; the dialog refreshes it when parameter values change
// (APPN_VALUESREAD). Without a drive (drive below 0) it shows empty.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/BitGrid.h"

#include <QDialog>

#include <memory>
#include <string>

class NvBitABitDlg : public QDialog, public win::qt::QtWindow {
public:
    static constexpr int kDialogId = 211;
    // Every bit a bit-field parameter may have.
    static constexpr uint32_t kBitMask = 511;

    explicit NvBitABitDlg(QWidget* parent);
    ~NvBitABitDlg() override;

    // Binds and refreshes the grid for the drive and parameter set; exec
    // does it first.
    void Populate();
    int exec() override;
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    BitGrid* Grid() const { return grid_.get(); }

    // Set by the caller before exec.
    int m_Drive = -1;
    std::string m_Parameter;

private:
    std::unique_ptr<BitGrid> grid_;
};
