#include "setup/model/CMensaje.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A language file's stretch of catalogue lines, with the odd cases.
const char* const kCatalogueLines[] = {
    "5,12,Motor, rated current",
    "5,13,",
    "7,1,Seven one",
    "3,1,Three one",
    "7,2,Seven two",
    "5,12,Second text of id 12",
    "5,20,  blanks kept  ",
    "70000,1,Group number wrapped",
    "5,70000,Id wrapped",
    "x,1,Group not a number",
    "9,abc,Id not a number",
    "9",
};

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* line : kCatalogueLines)
            texts.AddLine(line);
    }

    CListaGruposMensajes texts;
};

TEST_F(Catalogue, GroupsInOrderOfFirstUse)
{
    const int order[] = {5, 7, 3, 4464, 0, 9};
    ASSERT_EQ(texts.GetCount(), static_cast<int>(std::size(order)));
    for (int i = 0; i < texts.GetCount(); ++i)
        EXPECT_EQ(texts.GetAt(i)->GetNumber(), order[i]) << i;
    EXPECT_EQ(texts.GetAt(-1), nullptr);
    EXPECT_EQ(texts.GetAt(texts.GetCount()), nullptr);

    // Both stretches of group 7 joined, in file order.
    const CListaMensajes& seven = texts.FindGroup(7)->GetTexts();
    ASSERT_EQ(seven.GetCount(), 2);
    EXPECT_EQ(seven.GetAt(0)->GetText(), "Seven one");
    EXPECT_EQ(seven.GetAt(1)->GetText(), "Seven two");
}

TEST_F(Catalogue, Lookups)
{
    struct Case { const char* name; int group; int id; bool groupFound; std::string text; };
    const Case cases[] = {
        {"comma and blank kept", 5, 12, true, "Motor, rated current"},
        {"empty text", 5, 13, true, ""},
        {"missing id", 5, 14, true, ""},
        {"blanks around kept", 5, 20, true, "  blanks kept  "},
        {"wrapped id", 5, 4464, true, "Id wrapped"},
        {"id compared unwrapped", 5, 70000, true, ""},
        {"wrapped group number", 4464, 1, true, "Group number wrapped"},
        {"group compared unwrapped", 70000, 1, false, ""},
        {"group not a number is 0", 0, 1, true, "Group not a number"},
        {"id not a number is 0", 9, 0, true, "Id not a number"},
        {"missing group", 42, 1, false, ""},
        {"same id in another group", 3, 1, true, "Three one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CListaGruposMensajes& constTexts = texts;
        const CGrupoMensajes* group = constTexts.FindGroup(c.group);
        ASSERT_EQ(group != nullptr, c.groupFound);
        if (group) {
            EXPECT_EQ(group->GetText(c.id), c.text);
        }
    }
}

TEST_F(Catalogue, FirstOfTwoEqualIdsWinsAndNothingIsReplaced)
{
    CGrupoMensajes* five = texts.FindGroup(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetText(12), "Motor, rated current");
    five->AddLine("12,Later");
    EXPECT_EQ(five->GetText(12), "Motor, rated current");
    EXPECT_EQ(five->GetTexts().GetCount(), 6);
}

TEST_F(Catalogue, RemoveAllEmptiesTheCatalogue)
{
    texts.RemoveAll();
    EXPECT_EQ(texts.GetCount(), 0);
    EXPECT_EQ(texts.FindGroup(5), nullptr);
    texts.AddLine("5,1,Again");
    EXPECT_EQ(texts.FindGroup(5)->GetText(1), "Again");
}

TEST(WarningTexts, GroupLinesAndEmptying)
{
    CGrupoMensajes warnings(3);
    EXPECT_TRUE(warnings.IsEmpty());
    warnings.AddLine("1,Temperature high, reduce load");
    warnings.AddLine("2");  // no comma: id 2, empty text
    EXPECT_FALSE(warnings.IsEmpty());
    EXPECT_EQ(warnings.GetNumber(), 3);
    EXPECT_EQ(warnings.GetText(1), "Temperature high, reduce load");
    EXPECT_EQ(warnings.GetText(2), "");
    ASSERT_EQ(warnings.GetTexts().GetCount(), 2);
    warnings.RemoveAll();
    EXPECT_TRUE(warnings.IsEmpty());
    EXPECT_EQ(warnings.GetText(1), "");
}

TEST(Messages, FormatAndRecords)
{
    struct Case { int32_t id; std::string text; std::string formatted; };
    const Case cases[] = {
        {0, "Ready", "(0) Ready"},
        {65535, "", "(65535) "},
        {-5, "x, y", "(-5) x, y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMensaje(c.id, c.text).Format(), c.formatted);

    CComError error;
    EXPECT_EQ(error.GetId(), 0);
    EXPECT_EQ(error.GetText(), "");
    EXPECT_EQ(error.GetExtra(), 0);
    error.Set(4005, "No answer", 2);
    EXPECT_EQ(error.Format(), "(4005) No answer");
    EXPECT_EQ(error.GetExtra(), 2);

    CListaMensajes list;
    list.AddTail(nullptr);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(std::make_unique<CComError>(error));
    EXPECT_EQ(list.GetText(4005), "No answer");
}

}  // namespace
