#pragma once
// Small pieces the two parameter table views share (the window kit,
// setup/app/WindowKit.h, has what every window shares).
#include "platform/win/qt/QtHost.h"
#include "setup/params/ItemTable.h"

#include <QLabel>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class CGroupList;
class ItemRowsModel;
class QColor;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// What the description and value rows of a table view show (the dialog
// texts of the form's tips, the controls' ids and sizes).
struct ItemTableForm {
    int form;            // 111, 157: the dialog texts of the tips
    int goToButton;      // control id; icon 163
    int action;          // control id of the value row's button
    int actionIcon;
    int valueDigits;     // the value edit's width in digits
    bool editableList;   // the value list takes typed text too
};

// What the shared controls and the list run: a group chosen, the search,
// the value row's button (or Enter in the value edit), a column title
// clicked, a new current row (never while the view fills the list).
struct ItemTableHandlers {
    std::function<void()> groupChange;
    std::function<void()> goTo;
    std::function<void()> action;
    std::function<void(int column)> columnClick;
    std::function<void(int row)> currentRowChanged;
};

// The controls both table views have, made once: the group list and the
// search above the list, the description and range lines under it, and the
// value row (hint, value edit or value list, the button). A view derives
// from it beside QWidget and makes them first in its set-up.
class ItemTableControls {
protected:
    // The controls as children of view; the value row's button, the view's
    // default button.
    QPushButton* MakeItemTableControls(QWidget* view, const ItemTableForm& form);
    // The row above the list: the group list, the extra controls, room, the
    // search.
    QHBoxLayout* ItemTableTopRow(std::initializer_list<QWidget*> extra = {}) const;
    // The value row: the hint taking the room, the value controls, the button.
    QHBoxLayout* ItemTableValueRow() const;
    void ConnectItemTable(QWidget* view, QTableView* list, const bool& filling,
                          const ItemTableHandlers& handlers) const;

    QComboBox* groupList_ = nullptr;   // 1155
    QLineEdit* goToEdit_ = nullptr;    // 1032
    QPushButton* goToButton_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;  // 1157
    QLabel* rangeLabel_ = nullptr;        // 1158
    QPushButton* hint_ = nullptr;         // 1028
    QLineEdit* valueEdit_ = nullptr;      // 1025
    QComboBox* valueList_ = nullptr;      // 1040, hidden until an item has listed values

private:
    QPushButton* valueButton_ = nullptr;
};

// Tab visits the widgets in this order (the views make their shared controls
// first, then their own).
void SetTabOrder(std::initializer_list<QWidget*> widgets);

// Bold (weight 700) on each widget, from the first one's font.
void SetBoldFont(std::initializer_list<QWidget*> widgets);
// The width a column needs to show its whole title (and the row image of
// column 0).
int TitleWidth(QTableView* list, int column);
// The view's edits, combo boxes and labels in the text and back colours,
// opaque; the hint control (1028) and the buttons keep the default colours.
void SetControlColours(QWidget* view, const QColor& text, const QColor& back);

// The description and range lines under a table view's list for the item of
// its current row; both hidden without one, the range only for a numeric
// item ("<rangeTitle> : <range>", the range by the drive's PP76 text).
template <class Item>
void ShowItemDescription(QLabel* description, QLabel* range, const Item* item, const QString& rangeTitle,
                         const std::string& axisKind)
{
    if (!item) {
        description->clear();
        description->hide();
        range->clear();
        range->hide();
        return;
    }
    description->setText(win::qt::ToQString(item->GetDescription()));
    description->show();
    if (item->GetDataType() == 0) {
        range->setText(rangeTitle + QStringLiteral(" : ") + win::qt::ToQString(item->GetRangeText(axisKind)));
        range->show();
    } else {
        range->hide();
    }
}

// Sorts the rows by a column and keeps the row of `current` selected and in
// sight; filling is set while the rows move, so the view's selection handler
// ignores them. False when the column does not sort.
bool SortRowsKeepingCurrent(QTableView* list, ItemRowsModel* rows, const CGroupList& groups, ItemKind kind,
                            int column, uint32_t current, bool& filling);
