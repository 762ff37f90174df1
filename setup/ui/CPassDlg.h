#pragma once
// A plain modal prompt for a service code (template 348), with its own
// title. The edit masks what is typed.
#include <QDialog>

#include <string>

class QLineEdit;

class CPassDlg : public QDialog {
public:
    static constexpr int kDialogId = 348;

    CPassDlg(QWidget* parent, const std::string& caption);
    ~CPassDlg() override;

    // The text typed before OK (empty after Cancel).
    std::string GetText() const { return text_; }

private:
    std::string text_;
    QLineEdit* edit_;
};
