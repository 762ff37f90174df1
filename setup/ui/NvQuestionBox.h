#pragma once
// A question with its own caption and button texts (template 357, text 1630).
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class NvQuestionBox : public QDialog {
public:
    static constexpr int kDialogId = 357;

    explicit NvQuestionBox(QWidget* parent);

    void SetCaption(const std::string& caption);
    void SetQuestion(const std::string& question);
    void SetOkText(const std::string& text);
    void SetCancelText(const std::string& text);

private:
    QLabel* text_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
