#pragma once
// Two values typed (template 363): edits 1099 (first) and 1097 (second)
// under labels 1098 and 1100. While linked, typing in the first edit copies
// its text into the second; the user's first change of the second edit
// unlinks them for the rest of the dialog's life. The copy the dialog makes
// itself does not unlink.
#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class NvDoubleInput : public QDialog {
public:
    static constexpr int kDialogId = 363;

    explicit NvDoubleInput(QWidget* parent);

    void SetTexts(const std::string& caption, const std::string& firstLabel, const std::string& secondLabel);
    void SetDigitsOnly(bool digitsOnly);
    std::string GetFirstValue() const { return first_; }
    std::string GetSecondValue() const { return second_; }
    bool IsLinked() const { return linked_; }

private:
    void OnFirstChanged();

    bool linked_ = true;
    bool copying_ = false;
    std::string first_;
    std::string second_;
    QLineEdit* firstEdit_;
    QLineEdit* secondEdit_;
    QLabel* firstLabel_;
    QLabel* secondLabel_;
};
