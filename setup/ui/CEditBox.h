#pragma once
// A name typed in a modeless box (template 232, edit 1215). Constructed with
// new, it shows itself at once and deletes itself when it closes. For
// request code kRequestWatchName its owner gets the result
// (EditBoxResultReceiver) when the box closes; the box holds the owner
// through a guarded pointer and never calls back one that is gone.
#include <QDialog>
#include <QPointer>

#include <string>

class QLineEdit;

class EditBoxResultReceiver {
public:
    virtual ~EditBoxResultReceiver() = default;
    // ok: closed with OK; text: the text typed then (empty otherwise).
    virtual void OnEditBoxResult(bool ok, const std::string& text) = 0;
};

class CEditBox : public QDialog {
public:
    static constexpr int kDialogId = 232;
    // The watch page's request for a typed item name.
    static constexpr int kRequestWatchName = 106;

    CEditBox(QWidget* owner, const std::string& caption, int requestCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish();

    QPointer<QWidget> owner_;
    int requestCode_;
    bool okPressed_ = false;
    bool finished_ = false;
    std::string text_;
    QLineEdit* edit_;
};
