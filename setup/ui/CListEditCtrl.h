#pragma once
// One-shot in-place editors of a list or grid cell. The list creates one
// with new over the cell; it takes the list's font and the focus, reports
// once when it loses the focus (EndLabelEdit) and then deletes itself.
// Enter ends the edit with the text, Escape ends it cancelled (no text).
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaType>
#include <QString>

#include <optional>

// The end-of-label-edit notice of an in-place editor.
struct NvEndLabelEdit {
    int editorId = 0;  // the editor's control id
    int row = 0;
    int column = 0;
    std::optional<QString> text;  // none when the user pressed Escape
    int textLength = 0;
    // Combo editors also give the index of the choice selected.
    bool hasChoice = false;
    int choice = -1;
};
Q_DECLARE_METATYPE(NvEndLabelEdit)

// How both editors end: Enter and Escape (which marks the edit cancelled)
// give the focus back to the list, which ends the edit; in a window without
// the focus no focus change comes, so the edit ends there and then. Finish
// reports and destroys, once.
template <class Widget>
class InPlaceEditor : public Widget {
protected:
    static bool IsEndKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

    // True when the key ended the edit.
    bool EndOnKey(QKeyEvent* event)
    {
        if (!IsEndKey(event->key()))
            return false;
        if (event->key() == Qt::Key_Escape)
            m_Escape = true;
        event->accept();
        if (QWidget* list = this->parentWidget())
            list->setFocus(Qt::OtherFocusReason);
        Finish();
        return true;
    }

    virtual void Finish() = 0;

    bool m_Escape = false;
    bool m_Finished = false;
};

class CListEditCtrl : public InPlaceEditor<QLineEdit> {
    Q_OBJECT
public:
    CListEditCtrl(int row, int column, const QString& initialText);

    // Places the editor over rect of list (its parent from now on) as
    // control id: the list's font, the initial text, the focus, the caret at
    // the start. False without a list.
    bool Create(QWidget* list, const QRect& rect, int id);

    // Wider than the list may it grow: text width + this, in pixels.
    static constexpr int kGrowMargin = 5;

signals:
    // Sent once, when the editor loses the focus; the editor is then
    // destroyed (deleteLater).
    void EndLabelEdit(const NvEndLabelEdit& notice);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Grow();
    void Finish() override;

    int m_Row;
    int m_Column;
    QString m_InitialText;
};
