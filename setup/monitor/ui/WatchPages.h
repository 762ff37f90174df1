#pragma once
// The pages of the watch sheet as widgets over the presenters of
// WatchSheetModel: three selection pages (drive 316, PLC 318, motion
// controller 319) and the watch page (311). They lay out, forward what the
// user does to their presenter and show its state again (Sync); the sheet
// syncs every page after any change, since the buttons of each page depend on
// the entries of all.
#include "setup/monitor/SelectionPages.h"
#include "setup/monitor/WatchPage.h"
#include "setup/ui/CEditBox.h"
#include "setup/ui/CViewPropertyPage.h"

#include <array>
#include <functional>
#include <memory>

class NvEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// The control ids of one selection page.
struct WatchPageIds {
    int dialog;
    int availableList;
    int chosenList;
    int availableLabel;
    int chosenLabel;
    int moveButton;
    int clearButton;
};

class WatchSelectionPage : public CViewPropertyPage, public EditBoxResultReceiver {
    Q_OBJECT
public:
    // drivePage: the drive page's own presenter when this is the drive page
    // (the axis selector and the type-a-name button), else null. changed
    // runs after every change the user makes.
    WatchSelectionPage(const WatchPageIds& ids, SelectionPage& model, DrivePageModel* drivePage,
                       std::function<void()> changed, QWidget* parent = nullptr);

    void Sync();
    void UpdateTexts();
    SelectionPage& Model() { return m_Model; }

    // The name dialog's answer (request code 106).
    void OnEditBoxResult(bool ok, const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    static void FillList(QListWidget* list, const std::vector<ListLine>& lines, int selected);

    WatchPageIds m_Ids;
    SelectionPage& m_Model;
    DrivePageModel* m_DrivePage;
    std::function<void()> m_Changed;
    bool m_Syncing = false;
    QListWidget* m_Available;
    QListWidget* m_Chosen;
    QLabel* m_AvailableLabel;
    QLabel* m_ChosenLabel;
    QPushButton* m_Move;
    QPushButton* m_Clear;
    QPushButton* m_TypeName = nullptr;
    QLabel* m_AxisLabel = nullptr;
    QComboBox* m_Axis = nullptr;
};

class WatchListPage : public CViewPropertyPage {
    Q_OBJECT
public:
    WatchListPage(WatchPresenter& model, std::function<void()> changed, QWidget* parent = nullptr);

    void Sync();
    void UpdateTexts();
    // The height one more row of a label and a value takes.
    int RowPitch() const;
    // Menu 353's first popup, its line-check entry as the state gives it;
    // each entry runs its command here.
    std::unique_ptr<QMenu> CreateContextMenu();
    // 32937, 32938, 32940; false for another command.
    bool RunCommand(int id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RowOf(QObject* field) const;
    void Changed();

    WatchPresenter& m_Model;
    std::function<void()> m_Changed;
    bool m_Syncing = false;
    QCheckBox* m_StartStop;
    std::array<QLabel*, kMaxWatchEntries> m_Labels{};
    std::array<NvEdit*, kMaxWatchEntries> m_Values{};
};
