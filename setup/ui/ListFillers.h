#pragma once
// Fillers for list boxes (QListWidget), combo boxes (QComboBox) and
// list-view columns (QTreeWidget), and a font derived from another. Texts
// are Windows-1252 bytes, as the model holds them.
//
// A list or combo keeps a horizontal extent, 6 pixels per character of its
// longest text, in the property kHorizontalExtentProperty; the fillers widen
// it before they add, so the extent always covers the longest text. A combo
// box's drop-down list is at least that wide; a list box scrolls to its
// widest item by itself.
#include <QFont>
#include <Qt>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QWidget;

inline constexpr int kExtentPerCharacter = 6;
inline constexpr const char* kHorizontalExtentProperty = "horizontalExtent";
// The role that holds an item's 32-bit data (as an unsigned int).
inline constexpr int kItemDataRole = Qt::UserRole;

// Column formats of a list view.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

// The extent a list or combo has now (0 before the first widening).
int GetHorizontalExtent(const QWidget* control);

void WidenListBoxExtent(const std::string& text, QListWidget* list);
void WidenComboExtent(const std::string& text, QComboBox* combo);
void AddListBoxItem(const std::string& text, uint32_t data, QListWidget* list);
void AddComboItem(const std::string& text, uint32_t data, QComboBox* combo);

// Column i for each title i: its title, its format's alignment and a width of
// widthFactor x widths[i] pixels. Titles beyond the formats or widths given
// are left out.
void InsertListColumns(const std::vector<std::string>& titles, QTreeWidget* list, std::span<const int> formats,
                       std::span<const int> widths, double widthFactor);
// Nothing for a column the list does not have.
void SetListColumnText(const std::string& text, int column, QTreeWidget* list);
// The titles of columns 0, 1, ... in list order, as far as the columns go.
void RelabelListColumns(const std::vector<std::string>& titles, QTreeWidget* list);

// A copy of the font with the weight (100-900 as on Windows; 0 for normal),
// underline and italic given; every other attribute stays.
QFont CreateDerivedFont(const QFont& font, int weight, bool underline, bool italic);
