// The list, combo and list-view fillers and the derived font.
#include "setup/ui/ListFillers.h"

#include "tests/support/qt/WidgetTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ListFillers, ListsAndCombosWidenBeforeTheyAddAndKeepItemData)
{
    testsupport::TestApplication();
    QListWidget list;
    QComboBox combo;
    EXPECT_EQ(GetHorizontalExtent(&list), 0);
    struct Step {
        std::string text;
        uint32_t data;
        int extent;  // after the step
    };
    const Step steps[] = {
        {"COM1", 1, 24},
        {std::string(40, 'x'), 0xFFFFFFFFu, 240},   // 40 characters: 240 pixels
        {"short", 7, 240},                            // never narrows
        {"Velocidad de transmisi\xF3n", 0x80000000u, 240},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        AddListBoxItem(s.text, s.data, &list);
        AddComboItem(s.text, s.data, &combo);
        EXPECT_EQ(GetHorizontalExtent(&list), s.extent);
        EXPECT_EQ(GetHorizontalExtent(&combo), s.extent);
    }
    ASSERT_EQ(list.count(), 4);
    ASSERT_EQ(combo.count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.item(i)->data(kItemDataRole).toUInt(), steps[i].data);
        EXPECT_EQ(combo.itemData(i, kItemDataRole).toUInt(), steps[i].data);
    }
    EXPECT_EQ(list.item(3)->text(), QStringLiteral("Velocidad de transmisi\u00f3n")) << "Windows-1252 text";
    EXPECT_GE(combo.view()->minimumWidth(), 240) << "the drop-down is as wide as the extent";

    WidenListBoxExtent(std::string(50, 'y'), &list);
    EXPECT_EQ(GetHorizontalExtent(&list), 300);
    EXPECT_EQ(list.count(), 4) << "widening adds nothing";
    AddListBoxItem("x", 1, nullptr);  // no control: nothing happens
    AddComboItem("x", 1, nullptr);
}

TEST(ListFillers, ListViewColumnsTakeTitlesFormatsAndScaledWidths)
{
    testsupport::TestApplication();
    QTreeWidget view;
    const std::vector<std::string> titles = {"Mnemonic", "Value", "Units"};
    const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
    const int widths[] = {60, 40, 30};
    InsertListColumns(titles, &view, formats, widths, 1.5);
    ASSERT_EQ(view.columnCount(), 3);
    struct Column {
        const char* title;
        Qt::Alignment alignment;
        int width;
    };
    const Column expected[] = {
        {"Mnemonic", Qt::AlignLeft, 90},
        {"Value", Qt::AlignRight, 60},
        {"Units", Qt::AlignHCenter, 45},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.headerItem()->text(i), QString::fromLatin1(expected[i].title));
        EXPECT_TRUE(Qt::Alignment(view.headerItem()->textAlignment(i)) & expected[i].alignment);
        EXPECT_EQ(view.columnWidth(i), expected[i].width);
    }

    SetListColumnText("Valor", 1, &view);
    SetListColumnText("ignored", 5, &view);  // no such column
    EXPECT_EQ(view.headerItem()->text(1), QStringLiteral("Valor"));
    RelabelListColumns({"Mnem\xF3nico", "Dato", "Unidades", "one too many"}, &view);
    EXPECT_EQ(view.headerItem()->text(0), QStringLiteral("Mnem\u00f3nico"));
    EXPECT_EQ(view.headerItem()->text(2), QStringLiteral("Unidades"));
    EXPECT_EQ(view.columnCount(), 3);

    QTreeWidget shortLists;
    const int oneWidth[] = {50};
    InsertListColumns(titles, &shortLists, formats, oneWidth, 1.0);
    EXPECT_EQ(shortLists.columnCount(), 1) << "titles without a width are left out";
}

TEST(ListFillers, DerivedFontChangesOnlyWeightUnderlineAndItalic)
{
    testsupport::TestApplication();
    QFont base(QStringLiteral("DejaVu Sans"), 11);
    base.setStrikeOut(true);
    base.setItalic(true);
    struct Case {
        int weight;
        bool underline, italic;
        int expectedWeight;
    };
    const Case cases[] = {
        {700, true, false, QFont::Bold},
        {400, false, true, QFont::Normal},
        {0, false, false, QFont::Normal},  // no weight given: normal
        {300, true, true, QFont::Light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        const QFont derived = CreateDerivedFont(base, c.weight, c.underline, c.italic);
        EXPECT_EQ(derived.weight(), c.expectedWeight);
        EXPECT_EQ(derived.underline(), c.underline);
        EXPECT_EQ(derived.italic(), c.italic);
        EXPECT_EQ(derived.family(), base.family());
        EXPECT_EQ(derived.pointSize(), 11);
        EXPECT_TRUE(derived.strikeOut());
    }
}

}  // namespace
