#include "setup/params/ViewSupport.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/WindowSupport.h"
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

QPushButton* ItemTableControls::MakeItemTableControls(QWidget* view, const ItemTableForm& form)
{
    groupList_ = new QComboBox(view);
    groupList_->setObjectName(QStringLiteral("1155"));
    groupList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    groupList_->setToolTip(DialogText(form.form, 1155));
    goToEdit_ = new QLineEdit(view);
    goToEdit_->setObjectName(QStringLiteral("1032"));
    goToEdit_->setMinimumWidth(view->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    goToButton_ = MakeIconButton(view, form.form, form.goToButton, 163);

    descriptionLabel_ = new QLabel(view);
    descriptionLabel_->setObjectName(QStringLiteral("1157"));
    descriptionLabel_->setWordWrap(true);
    rangeLabel_ = new QLabel(view);
    rangeLabel_->setObjectName(QStringLiteral("1158"));

    hint_ = new QPushButton(view);
    hint_->setObjectName(QStringLiteral("1028"));
    hint_->setFlat(true);
    hint_->setFocusPolicy(Qt::NoFocus);
    hint_->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
    valueEdit_ = new QLineEdit(view);
    valueEdit_->setObjectName(QStringLiteral("1025"));
    valueEdit_->setMinimumWidth(view->fontMetrics().horizontalAdvance(QLatin1Char('0')) * form.valueDigits);
    valueList_ = new QComboBox(view);
    valueList_->setObjectName(QStringLiteral("1040"));
    if (form.editableList) {
        valueList_->setEditable(true);
        valueList_->setInsertPolicy(QComboBox::NoInsert);
    }
    valueList_->setMinimumWidth(valueEdit_->minimumWidth() + 80);
    valueList_->hide();
    valueButton_ = MakeIconButton(view, form.form, form.action, form.actionIcon);
    valueButton_->setDefault(true);
    return valueButton_;
}

QHBoxLayout* ItemTableControls::ItemTableTopRow(std::initializer_list<QWidget*> extra) const
{
    auto* row = new QHBoxLayout;
    row->addWidget(groupList_);
    for (QWidget* widget : extra)
        row->addWidget(widget);
    row->addStretch(1);
    row->addWidget(goToEdit_);
    row->addWidget(goToButton_);
    return row;
}

QHBoxLayout* ItemTableControls::ItemTableValueRow() const
{
    auto* row = new QHBoxLayout;
    row->addWidget(hint_, 1);
    row->addWidget(valueEdit_);
    row->addWidget(valueList_);
    row->addWidget(valueButton_);
    return row;
}

void ItemTableControls::ConnectItemTable(QWidget* view, QTableView* list, const bool& filling,
                                         const ItemTableHandlers& handlers) const
{
    QObject::connect(groupList_, qOverload<int>(&QComboBox::activated), view,
                     [run = handlers.groupChange](int) { run(); });
    QObject::connect(goToButton_, &QPushButton::clicked, view, handlers.goTo);
    QObject::connect(goToEdit_, &QLineEdit::returnPressed, view, handlers.goTo);
    QObject::connect(valueButton_, &QPushButton::clicked, view, handlers.action);
    QObject::connect(valueEdit_, &QLineEdit::returnPressed, view, handlers.action);
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, view, handlers.columnClick);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&filling, run = handlers.currentRowChanged](const QModelIndex& current, const QModelIndex&) {
                         if (!filling)
                             run(current.row());
                     });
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
