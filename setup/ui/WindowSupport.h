#pragma once
// Small pieces every document and tool window uses: its template's title,
// closing the frame of a view, the wait cursor, and an icon button with its
// tip from the form's dialog texts.
#include <string>

class QPushButton;
class QWidget;

// A template's window title: the document name of its resource string
// ("\nParameters\n..." gives "Parameters"); the whole string when it has no
// line break.
std::string TemplateTitle(int templateIndex);
// A document title without the number the framework appends: cut before the
// first decimal digit.
std::string CutBeforeFirstDigit(const std::string& title);

// Closes the child frame the view is in when it has one (the frame deletes the
// view), else the view itself, later, so the handler that closes it returns
// first. What a view does on WM_APPNOTIFY ID_FILE_CLOSE.
void CloseViewFrame(QWidget* view);

// The wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A button with an icon and no text: objectName the control id, the icon by
// id, the tip (and the accessible name) the form's dialog text of the id.
QPushButton* MakeIconButton(QWidget* parent, int form, int id, int icon);
