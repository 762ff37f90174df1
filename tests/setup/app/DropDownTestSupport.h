#pragma once
// A pick in the open list of a combo box as the user makes it: by Enter on
// the option made current, or by a click on the option.
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace testsupport {

enum class PickBy { Enter, Mouse };

inline void PickInOpenList(QComboBox* combo, int option, PickBy how)
{
    QAbstractItemView* list = combo->view();
    const QModelIndex index = list->model()->index(option, combo->modelColumn(), combo->rootModelIndex());
    if (how == PickBy::Enter) {
        list->setCurrentIndex(index);
        QTest::keyClick(list, Qt::Key_Return);
        return;
    }
    const QPoint at = list->visualRect(index).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace testsupport
