#include "setup/ui/ListFillers.h"

#include "platform/win/qt/QtHost.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Widens the control's extent to the text; true when it grew.
bool Widen(const std::string& text, QWidget* control)
{
    const int wanted = kExtentPerCharacter * static_cast<int>(text.size());
    if (GetHorizontalExtent(control) >= wanted)
        return false;
    control->setProperty(kHorizontalExtentProperty, wanted);
    return true;
}

Qt::Alignment ColumnAlignment(int format)
{
    switch (format & 0x3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

int GetHorizontalExtent(const QWidget* control)
{
    return control ? control->property(kHorizontalExtentProperty).toInt() : 0;
}

void WidenListBoxExtent(const std::string& text, QListWidget* list)
{
    if (list)
        Widen(text, list);
}

void WidenComboExtent(const std::string& text, QComboBox* combo)
{
    if (combo && Widen(text, combo))
        combo->view()->setMinimumWidth(GetHorizontalExtent(combo));
}

void AddListBoxItem(const std::string& text, uint32_t data, QListWidget* list)
{
    if (!list)
        return;
    WidenListBoxExtent(text, list);
    auto* item = new QListWidgetItem(win::qt::ToQString(text), list);
    item->setData(kItemDataRole, QVariant::fromValue(data));
}

void AddComboItem(const std::string& text, uint32_t data, QComboBox* combo)
{
    if (!combo)
        return;
    WidenComboExtent(text, combo);
    combo->addItem(win::qt::ToQString(text), QVariant::fromValue(data));
}

void InsertListColumns(const std::vector<std::string>& titles, QTreeWidget* list, std::span<const int> formats,
                       std::span<const int> widths, double widthFactor)
{
    if (!list)
        return;
    const size_t count = std::min({titles.size(), formats.size(), widths.size()});
    if (static_cast<size_t>(list->columnCount()) < count)
        list->setColumnCount(static_cast<int>(count));
    QTreeWidgetItem* header = list->headerItem();
    for (size_t i = 0; i < count; ++i) {
        const int column = static_cast<int>(i);
        header->setText(column, win::qt::ToQString(titles[i]));
        header->setTextAlignment(column, ColumnAlignment(formats[i]));
        list->setColumnWidth(column, static_cast<int>(std::lround(widthFactor * widths[i])));
    }
}

void SetListColumnText(const std::string& text, int column, QTreeWidget* list)
{
    if (list && column >= 0 && column < list->columnCount())
        list->headerItem()->setText(column, win::qt::ToQString(text));
}

void RelabelListColumns(const std::vector<std::string>& titles, QTreeWidget* list)
{
    if (!list)
        return;
    for (size_t i = 0; i < titles.size() && static_cast<int>(i) < list->columnCount(); ++i)
        list->headerItem()->setText(static_cast<int>(i), win::qt::ToQString(titles[i]));
}

QFont CreateDerivedFont(const QFont& font, int weight, bool underline, bool italic)
{
    QFont derived(font);
    derived.setWeight(static_cast<QFont::Weight>(weight <= 0 ? static_cast<int>(QFont::Normal) : std::clamp(weight, 1, 1000)));
    derived.setUnderline(underline);
    derived.setItalic(italic);
    return derived;
}
