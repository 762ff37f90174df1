#pragma once
// A choice from a list of strings (template 361, list 1001). The answer is
// the chosen string's position in the array given to SetItems, whatever
// order the list shows. The preselection is kept as a copy; a text that no
// entry begins with is reported (string 50300) and leaves nothing selected.
#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class NvSelListDlg : public QDialog {
public:
    static constexpr int kDialogId = 361;

    NvSelListDlg(QWidget* parent, const std::string& caption);

    void SetItems(const std::vector<std::string>& items) { items_ = items; }
    void SetPreselection(const std::string& text) { preselection_ = text; }
    // After OK: the array position of the chosen string, -1 for none.
    int GetSelectedIndex() const { return index_; }
    std::string GetSelectedText() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void OnOk();

    std::vector<std::string> items_;
    std::string preselection_;
    int position_ = -1;
    int index_ = -1;
    std::string text_;
    bool filled_ = false;
    QListWidget* list_;
};
