#include "setup/params/ViewSupport.h"

#include "platform/win/qt/QtHost.h"
#include "setup/app/DialogSupport.h"
#include "setup/app/WindowSupport.h"
#include "setup/params/ItemRowsModel.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

ItemTableControls MakeItemTableControls(QWidget* view, const ItemTableForm& form)
{
    ItemTableControls c;
    c.groupList = new QComboBox(view);
    c.groupList->setObjectName(QStringLiteral("1155"));
    c.groupList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.groupList->setToolTip(DialogText(form.form, 1155));
    c.goToEdit = new QLineEdit(view);
    c.goToEdit->setObjectName(QStringLiteral("1032"));
    c.goToEdit->setMinimumWidth(view->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    c.goToButton = MakeIconButton(view, form.form, form.goToButton, 163);

    c.description = new QLabel(view);
    c.description->setObjectName(QStringLiteral("1157"));
    c.description->setWordWrap(true);
    c.range = new QLabel(view);
    c.range->setObjectName(QStringLiteral("1158"));

    c.hint = new QPushButton(view);
    c.hint->setObjectName(QStringLiteral("1028"));
    c.hint->setFlat(true);
    c.hint->setFocusPolicy(Qt::NoFocus);
    c.hint->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
    c.valueEdit = new QLineEdit(view);
    c.valueEdit->setObjectName(QStringLiteral("1025"));
    c.valueEdit->setMinimumWidth(view->fontMetrics().horizontalAdvance(QLatin1Char('0')) * form.valueDigits);
    c.valueList = new QComboBox(view);
    c.valueList->setObjectName(QStringLiteral("1040"));
    if (form.editableList) {
        c.valueList->setEditable(true);
        c.valueList->setInsertPolicy(QComboBox::NoInsert);
    }
    c.valueList->setMinimumWidth(c.valueEdit->minimumWidth() + 80);
    c.valueList->hide();
    c.action = MakeIconButton(view, form.form, form.action, form.actionIcon);
    c.action->setDefault(true);
    return c;
}

void SetTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QHBoxLayout* ItemTableTopRow(const ItemTableControls& controls, std::initializer_list<QWidget*> extra)
{
    auto* row = new QHBoxLayout;
    row->addWidget(controls.groupList);
    for (QWidget* widget : extra)
        row->addWidget(widget);
    row->addStretch(1);
    row->addWidget(controls.goToEdit);
    row->addWidget(controls.goToButton);
    return row;
}

QHBoxLayout* ItemTableValueRow(const ItemTableControls& controls)
{
    auto* row = new QHBoxLayout;
    row->addWidget(controls.hint, 1);
    row->addWidget(controls.valueEdit);
    row->addWidget(controls.valueList);
    row->addWidget(controls.action);
    return row;
}

void ConnectItemTable(QWidget* view, const ItemTableControls& controls, QTableView* list, const bool& filling,
                      const ItemTableHandlers& handlers)
{
    QObject::connect(controls.groupList, qOverload<int>(&QComboBox::activated), view,
                     [run = handlers.groupChange](int) { run(); });
    QObject::connect(controls.goToButton, &QPushButton::clicked, view, handlers.goTo);
    QObject::connect(controls.goToEdit, &QLineEdit::returnPressed, view, handlers.goTo);
    QObject::connect(controls.action, &QPushButton::clicked, view, handlers.action);
    QObject::connect(controls.valueEdit, &QLineEdit::returnPressed, view, handlers.action);
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, view, handlers.columnClick);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&filling, run = handlers.currentRowChanged](const QModelIndex& current, const QModelIndex&) {
                         if (!filling)
                             run(current.row());
                     });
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
