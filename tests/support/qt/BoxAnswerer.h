#pragma once
// Answers every message box as it opens, without a modal loop of the test's
// own: the queued answers first, then the box's default button. It keeps
// each box's text.
#include "platform/win/qt/QtHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace testsupport {

class BoxAnswerer {
public:
    BoxAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(5);
    }
    void Queue(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    std::vector<std::string> texts;

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A new box may take the address of an old one: mark it.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            texts.push_back(win::qt::FromQString(box->text()));
            QMessageBox::StandardButton answer = QMessageBox::NoButton;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            QAbstractButton* button = answer != QMessageBox::NoButton ? box->button(answer) : box->defaultButton();
            if (button)
                button->click();
            else
                box->reject();
        }
    }
    QTimer timer_;
    std::deque<QMessageBox::StandardButton> answers_;
};

}  // namespace testsupport
