#pragma once
// The parameter wizard (template 10, document slot 10): six tabbed pages of
// the drive's basic set-up items, each page a few single-item grids, at most
// one check box of an on/off parameter and a refresh button for its
// variables. One page class is driven by a table of page descriptors. Grids
// are bound when a page is first shown, to the active set of that moment.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/WindowSlots.h"
#include "setup/params/WizardGrid.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

struct WizardGridSpec {
    int control;
    const char* mnemonic;
    int style;  // 0 the grid's default, kGridStyleValueOnly
};
struct WizardPageSpec {
    int dialog;
    int titleTable;                   // text 0 of this table is the tab title
    std::vector<WizardGridSpec> grids;  // in order of binding
    int checkControl;                 // 0: none
    const char* checkParameter;
    int refreshControl;               // 0: none
    std::vector<const char*> refreshed;  // variables the refresh button reads
    bool refreshReadsVariables;       // a page refresh reads its variables too
};
// The six pages in tab order.
const std::vector<WizardPageSpec>& WizardPages();

// The check box state of a stored value text: 1 for "1", 0 for "0", -1
// (unchanged) for any other text.
int CheckStateOfText(const std::string& text);

class NvParWizPage : public CViewPropertyPage {
public:
    NvParWizPage(const WizardPageSpec& spec, int drive);
    ~NvParWizPage() override;

    // Binds the grids (first activation), then refreshes.
    void OnSetActive();
    bool IsBound() const { return bound_; }
    // Only once bound.
    void RefreshPage();
    void OnFlagClicked();
    void OnRefreshVariables();
    QCheckBox* CheckBox() const { return check_; }
    WizardGrid* Grid(const std::string& mnemonic) const;

protected:
    bool event(QEvent* event) override;

private:
    void ShowStoredFlag();

    const WizardPageSpec& spec_;
    const int drive_;
    std::vector<std::unique_ptr<WizardGrid>> grids_;
    QCheckBox* check_ = nullptr;
    QPushButton* refresh_ = nullptr;
    bool bound_ = false;
};

class NvParWiz : public CPropPgFormView, public win::qt::QtWindow {
public:
    explicit NvParWiz(int drive);
    ~NvParWiz() override;

    bool Create(QWidget* parent) override;
    void OnInitialUpdate() override;
    void SetTabTitles();
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;

    NvParWizPage& Page(int index) { return *pages_[static_cast<size_t>(index)]; }
    int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    const int drive_;
    std::vector<std::unique_ptr<NvParWizPage>> pages_;
    // Entered once the wizard is up (OnInitialUpdate).
    std::optional<DocumentSlotGuard> slot_;
};
