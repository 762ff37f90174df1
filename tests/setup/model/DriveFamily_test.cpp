#include "setup/model/DriveFamily.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DriveFamily, TableOfWordsAndKinds)
{
    struct Case {
        int family;
        std::string word;
        bool mc;
        bool fixedKind;
    };
    const Case cases[] = {
        {1, "KEL", false, false},   {2, "PUX", true, false},     {3, "WUN", false, false},
        {4, "BEX", true, false},    {5, "ZAL", false, true},     {6, "PUXi", true, false},
        {7, "BEXi", true, false},   {8, "HOP", false, false},    {9, "PUXiVa", true, false},
        {10, "GRU", false, true},   {11, "NEV-S", false, true},  {12, "UJ-ZAL", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_TRUE(IsDriveFamily(c.family));
        EXPECT_EQ(GetDriveFamilyName(c.family), c.word);
        EXPECT_EQ(DriveFamilyNames[static_cast<size_t>(c.family)], c.word);
        EXPECT_EQ(FindDriveFamily(c.word), c.family);
        EXPECT_EQ(IsMcDriveFamily(c.family), c.mc);
        EXPECT_EQ(IsFixedKindFamily(c.family), c.fixedKind);
    }
}

TEST(DriveFamily, NumbersOutsideTheTableNameNoFamily)
{
    for (int family : {-1, 0, 13, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(family);
        EXPECT_FALSE(IsDriveFamily(family));
        EXPECT_EQ(GetDriveFamilyName(family), "");
        EXPECT_FALSE(IsMcDriveFamily(family));
    }
    for (const char* word : {"", "kel", "Puxi", "PUXI", "KEL "}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(FindDriveFamily(word), FamilyNone);
    }
}

TEST(DriveFamily, SafeFolderNames)
{
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"0602", true},         {"PUX0602", true},       {"UJ-ZAL0100", true},   {"NEV-S0700", true},
        {"XXX", true},          {"V06.02", true},        {"my drive_1", true},   {"", false},
        {".", false},           {"..", false},           {"../0602", false},     {"0602/..", false},
        {"a/b", false},         {"a\\b", false},         {"/etc", false},        {".hidden", false},
        {" 0602", false},       {"0602 ", false},        {"06*2", false},        {"06?2", false},
        {std::string("06\0" "2", 4), false},             {"06\xF1" "2", false},  {std::string(65, 'A'), false},
        {std::string(64, 'A'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeFolderName(c.name), c.safe);
    }
}

TEST(DriveFamily, VersionFolderFromGP5)
{
    struct Case {
        const char* name;
        int family;
        std::string gp5;
        std::string folder;
    };
    const Case cases[] = {
        {"KEL: the value alone", FamilyKEL, "0602", "0602"},
        {"WUN", FamilyWUN, "0805", "0805"},
        {"HOP", FamilyHOP, "0100", "0100"},
        {"no family", FamilyNone, "0602", "0602"},
        {"PUX: word and value", FamilyPUX, "0602", "PUX0602"},
        {"BEXi", FamilyBEXi, "0305", "BEXi0305"},
        {"ZAL", FamilyZAL, "0100", "ZAL0100"},
        {"GRU", FamilyGRU, "0200", "GRU0200"},
        {"NEV-S", FamilyNEVS, "0700", "NEV-S0700"},
        {"UJ-ZAL", FamilyUJZAL, "0100", "UJ-ZAL0100"},
        {"climbing out", FamilyKEL, "../../etc", ""},
        {"a separator", FamilyPUX, "06/02", ""},
        {"a backslash", FamilyKEL, "..\\x", ""},
        {"empty value", FamilyKEL, "", ""},
        {"empty value keeps the word", FamilyPUX, "", "PUX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionFolderFor(c.family, c.gp5), c.folder);
    }
}

}  // namespace
