#pragma once
// The axis configuration view (template 7, slot 7) and the axis adjustment
// view (template 8, slot 8): pages of a drive's named parameters in a
// sheet. A page binds its grids when it is first shown, to the active set
// of that moment or to set 0 as its table says, and shows the descriptor
// copy again on every refresh; it keeps no value of its own. Combos and
// check boxes react to the user's choice only.
#include "platform/win/qt/QtWindow.h"
#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/WindowSlots.h"
#include "setup/wizards/SetupPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class NvGridPar;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class SetupPage : public CViewPropertyPage {
public:
    SetupPage(const setup::PageTable& table, int drive);
    ~SetupPage() override = default;

    int Drive() const { return drive_; }
    const setup::PageTable& Table() const { return table_; }
    bool IsBound() const { return bound_; }
    // Binds once (first activation), then refreshes.
    virtual void OnSetActive();
    // Nothing until the page was first shown.
    virtual void RefreshValues();
    virtual void RefreshTexts();
    NvGridPar* Grid(int control) const;
    // At least the width its bound grids and texts take: the sheet is sized
    // once, before any page is bound.
    QSize sizeHint() const override;

protected:
    virtual void BindGrids();
    virtual void UpdateEnables() {}
    void RefreshGrids(const std::vector<const char*>& order);
    // Stores a value through the core; value comes back as stored.
    void WriteParameter(const std::string& mnemonic, std::string& value);
    // A bit control's change: none when nothing was written or the stored
    // text came back unchanged; else the value as it came back (a refused
    // write, a read-back), for the control's read-back rule.
    std::optional<uint32_t> WriteBits(const std::string& mnemonic, setup::BitChange change, bool* wrote = nullptr);
    std::optional<uint32_t> ParameterValue(const std::string& mnemonic) const;
    std::string ParameterValueText(const std::string& mnemonic) const;
    QString GroupText(int index) const;
    QLabel* AddLabel(int control);
    QComboBox* AddCombo(int control);
    QCheckBox* AddCheck(int control);
    QWidget* AddGrid(const setup::GridBinding& grid);
    void AddRow(QWidget* label, QWidget* field);
    // The table's grids in order, each beside the label (control, label id)
    // names for it, if any.
    void AddGridRows(const std::vector<std::pair<int, int>>& labelOf);
    // Every grid of the table, parameters and variables alike.
    void RefreshAllGrids();
    bool event(QEvent* event) override;

    const setup::PageTable& table_;
    const int drive_;
    bool bound_ = false;
    std::map<int, NvGridPar*> grids_;
    std::map<int, QLabel*> labels_;
    class QGridLayout* rows_ = nullptr;
    int nextRow_ = 0;
    int widthInChars_ = 104;
};

class SetupView : public CPropPgFormView, public win::qt::QtWindow {
public:
    SetupView(int templateIndex, int drive, const std::vector<setup::PageTable>& tables);
    ~SetupView() override;

    bool Create(QWidget* parent) override;
    void OnInitialUpdate() override;
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    SetupPage& Page(int index) { return *pages_[static_cast<size_t>(index)]; }
    int PageCount() const { return static_cast<int>(pages_.size()); }

protected:
    virtual void OnValuesRead() = 0;
    virtual void OnLanguage() = 0;

    const int template_;
    const int drive_;
    std::vector<std::unique_ptr<SetupPage>> pages_;
    DocumentSlotGuard slot_;
};

class NvAxisCfgView : public SetupView {
public:
    static constexpr int kTemplate = 7;
    explicit NvAxisCfgView(int drive);

protected:
    void OnValuesRead() override;
    void OnLanguage() override;
};

class NvAxisAdjustmentView : public SetupView {
public:
    static constexpr int kTemplate = 8;
    explicit NvAxisAdjustmentView(int drive);

protected:
    void OnValuesRead() override;
    void OnLanguage() override;
};

// Templates 7 and 8 through the view registry.
void RegisterSetupViews();
