#pragma once
// What the shell's dialogs share: their texts from the language library in
// use (dialog sections, text tables, string table) as Qt text, controls named
// by their ids, and the OK and Cancel buttons with the program's icons.
#include <QString>

#include <string>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Windows-1252 bytes as Qt text.
QString Cp1252Text(const std::string& bytes);
std::string Cp1252Bytes(const QString& text);

// Control texts and captions of "[DIALOG <id>]" sections; control 0 is the
// caption. Empty when missing.
QString DialogText(int dialog, int control);
QString DialogCaption(int dialog);
// Text index of table (IDIOMA\<language>.LEN).
QString TableText(int table, int index);
// A string of the string table.
QString StringText(int id);

// What a window manager's title bar takes besides the title: the window's
// icon, three buttons and the margins.
inline constexpr int kTitleBarRoom = 120;
// The width a title bar needs to show the window's whole title (in the bold
// title font).
int TitleBarWidth(const QWidget* window);

// Sets the control's objectName to its id and returns it.
template <class T>
T* WithId(T* control, int id)
{
    control->setObjectName(QString::number(id));
    return control;
}

// The control ids Windows gives OK and Cancel.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The program's button images.
inline constexpr int kIconOk = 141;
inline constexpr int kIconCancel = 140;

// A push button with its id, text and icon (0: none).
QPushButton* MakeButton(QWidget* parent, int id, const QString& text, int icon);
// OK (the default button; the caller connects it) and Cancel (rejects) of a
// dialog, texts from the dialog's section, right-aligned in a row.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, int dialogId, QPushButton** ok = nullptr,
                             QPushButton** cancel = nullptr, int cancelIcon = kIconCancel);
