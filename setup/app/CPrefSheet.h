#pragma once
// The preferences: a modeless sheet over copies of the communication and user
// settings, on six pages. OK (117) stores the page shown, hides the sheet and
// hands copies of both to NvTarvikInfo::ApplyPreferences; Cancel (118)
// applies nothing. The sheet deletes itself when it closes. Only one is open
// at a time (QtShellDialogs brings the open one forward), so a sheet closed
// later cannot undo what another applied.
#include "setup/core/Settings.h"

#include <QDialog>

#include <string>
#include <vector>

class CPrefPage;
class QTabWidget;

class CPrefSheet : public QDialog {
public:
    // Page indexes, in tab order.
    enum Page { kComm = 0, kWorkdir, kIdioma, kApp, kBoot, kOscilo, kPageCount };

    CPrefSheet(const CComSettings& com, const CMMISettings& mmi, std::string languageFolder, QWidget* parent,
               int firstPage = kComm);

    QTabWidget* Tabs() const { return tabs_; }
    CPrefPage* PageAt(int index) const;

private:
    void OnPageChanged(int index);
    void OnOk();

    CComSettings com_;
    CMMISettings mmi_;
    std::string languageFolder_;
    QTabWidget* tabs_;
    std::vector<CPrefPage*> pages_;
    int current_ = -1;
};
