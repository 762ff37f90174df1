#pragma once
// The boot dialog's prompt (template 348) that turns a typed word into a boot
// level word: "VELTO" for the maker-level word, "KORED" for the top-level
// word, "BASIC" otherwise (accessrules::BootLevelWord). The edit masks the word.
#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class CPasswordDialog : public QDialog {
public:
    static constexpr int kDialogId = 348;

    CPasswordDialog(const std::string& levelWord, QWidget* parent);
    ~CPasswordDialog() override;

    // The level word after the dialog; the given word after Cancel.
    std::string GetLevelWord() const { return levelWord_; }

private:
    void OnOk();

    std::string levelWord_;
    QLineEdit* edit_;
    QLabel* level_;
};
