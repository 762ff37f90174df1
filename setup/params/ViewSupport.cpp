#include "setup/params/ViewSupport.h"

#include "platform/win/qt/QtHost.h"
#include "setup/app/AppIcons.h"
#include "setup/params/ItemRowsModel.h"
#include "setup/params/ParamsTexts.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

void CloseViewFrame(QWidget* view)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        frame->close();
    else
        view->deleteLater();
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QPushButton* MakeIconButton(QWidget* parent, int form, int id, int icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::number(id));
    button->setIcon(AppIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(win::qt::ToQString(DialogText(form, id)));
    button->setAccessibleName(button->toolTip());
    return button;
}

void SetBoldFont(std::initializer_list<QWidget*> widgets)
{
    if (widgets.size() == 0)
        return;
    QFont bold = (*widgets.begin())->font();
    bold.setWeight(QFont::Bold);
    for (QWidget* widget : widgets)
        widget->setFont(bold);
}

int TitleWidth(QTableView* list, int column)
{
    // The title, the header's margins and its sort mark.
    const QString text = list->model() ? list->model()->headerData(column, Qt::Horizontal).toString() : QString();
    const int title = list->horizontalHeader()->fontMetrics().horizontalAdvance(text) + 24;
    return column == 0 ? std::max(title, 18 + list->fontMetrics().horizontalAdvance(QStringLiteral("MP100.7")) + 8)
                       : title;
}

void SetControlColours(QWidget* view, const QColor& text, const QColor& back)
{
    const auto paint = [&](QWidget* widget) {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, back);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(role, text);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    for (QLineEdit* edit : view->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            paint(edit);
    for (QComboBox* combo : view->findChildren<QComboBox*>())
        paint(combo);
    for (QLabel* label : view->findChildren<QLabel*>())
        paint(label);
}

bool SortRowsKeepingCurrent(QTableView* list, ItemRowsModel* rows, const CGroupList& groups, ItemKind kind,
                            int column, uint32_t current, bool& filling)
{
    std::vector<uint32_t> keys;
    for (const ItemRow& row : rows->Rows())
        keys.push_back(row.key);
    if (!SortRowKeys(groups, kind, column, keys))
        return false;
    filling = true;
    rows->Reorder(keys);
    filling = false;
    if (const int row = rows->FindKey(current); row >= 0) {
        list->selectionModel()->setCurrentIndex(rows->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->scrollTo(rows->index(row, 0));
    }
    return true;
}
