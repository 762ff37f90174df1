#pragma once
// Small pieces the parameter editing windows share: closing a view, the wait
// cursor, an icon button with its tip from the form's dialog texts.
#include <initializer_list>

class QColor;
class QPushButton;
class QTableView;
class QWidget;

// The view's child frame when it has one (the frame deletes the view), else
// the view itself, later, so the handler that closes it returns first.
void CloseViewFrame(QWidget* view);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// objectName the control id, the icon, the tip the form's text of the id.
QPushButton* MakeIconButton(QWidget* parent, int form, int id, int icon);
// Bold (weight 700) on each widget, from the first one's font.
void SetBoldFont(std::initializer_list<QWidget*> widgets);
// The width a column needs to show its whole title (and the row image of
// column 0).
int TitleWidth(QTableView* list, int column);
// The view's edits, combo boxes and labels in the text and back colours,
// opaque; the hint control (1028) and the buttons keep the default colours.
void SetControlColours(QWidget* view, const QColor& text, const QColor& back);
