#pragma once
// Small pieces the parameter editing windows share: closing a view, the wait
// cursor, an icon button with its tip from the form's dialog texts.
#include "platform/win/qt/QtHost.h"
#include "setup/params/ItemTable.h"

#include <QLabel>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>

class CGroupList;
class ItemRowsModel;
class QColor;
class QPushButton;
class QTableView;
class QWidget;

// The view's child frame when it has one (the frame deletes the view), else
// the view itself, later, so the handler that closes it returns first.
void CloseViewFrame(QWidget* view);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// objectName the control id, the icon, the tip the form's text of the id.
QPushButton* MakeIconButton(QWidget* parent, int form, int id, int icon);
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
