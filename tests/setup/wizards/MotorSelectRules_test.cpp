#include "setup/wizards/MotorSelectRules.h"

#include "setup/model/CMotor.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using setup::MotorListEntries;
using setup::MotorListFacts;

const setup::MotorSpecialTexts kTexts = {"None", "Unknown motor", "Default motor", "Second default"};

class FakeMotorDrive : public setup::MotorPageDrive {
public:
    int status = 1;
    std::map<std::string, std::string> variables;  // readable items
    std::map<std::string, std::string> parameters;
    bool rv7ReadFails = false;
    std::vector<std::string> calls;

    int ConnectionStatus() override { return status; }
    bool HasItem(const std::string& mnemonic) override
    {
        return variables.count(mnemonic) || parameters.count(mnemonic);
    }
    bool ReadVar(const std::string& mnemonic, std::string& value) override
    {
        calls.push_back("read " + mnemonic);
        if (rv7ReadFails)
            return false;
        value = variables[mnemonic];
        return true;
    }
    bool ParameterText(const std::string& mnemonic, std::string& value) override
    {
        const auto found = parameters.find(mnemonic);
        if (found == parameters.end())
            return false;
        value = found->second;
        return true;
    }
    double RatedCurrent() override { return 7.5; }
};

TEST(MotorPage, TheMotorButtonOpensTheDialogAsTheDriveAllows)
{
    {
        SCOPED_TRACE("offline");
        FakeMotorDrive drive;
        drive.status = 0;
        drive.variables["RV7"] = "HW1";
        drive.parameters["MP1"] = "FKM42";
        const auto request = setup::MotorPageRequest(drive, 3);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->drive, 0);
        EXPECT_EQ(request->mp1Text, "");
        EXPECT_EQ(request->rv7Text, "");
        EXPECT_EQ(request->rating, -1);
        EXPECT_TRUE(drive.calls.empty());
    }
    {
        SCOPED_TRACE("connected with RV7");
        FakeMotorDrive drive;
        drive.variables["RV7"] = "HW1";
        drive.parameters["MP1"] = "FKM42";
        const auto request = setup::MotorPageRequest(drive, 3);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->drive, 3);
        EXPECT_EQ(request->rv7Text, "HW1");
        EXPECT_EQ(request->mp1Text, "FKM42");
        EXPECT_EQ(request->rating, 7.5);
        EXPECT_EQ(request->mode, 0);
    }
    {
        SCOPED_TRACE("connected without RV7, without MP1");
        FakeMotorDrive drive;
        const auto request = setup::MotorPageRequest(drive, 1);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->rv7Text, "");
        EXPECT_EQ(request->mp1Text, "");
        EXPECT_TRUE(drive.calls.empty());
    }
    {
        SCOPED_TRACE("RV7 read fails");
        FakeMotorDrive drive;
        drive.variables["RV7"] = "HW1";
        drive.parameters["MP1"] = "FKM42";
        drive.rv7ReadFails = true;
        EXPECT_FALSE(setup::MotorPageRequest(drive, 1));
    }
    {
        SCOPED_TRACE("RV7 but no MP1");
        FakeMotorDrive drive;
        drive.variables["RV7"] = "HW1";
        EXPECT_FALSE(setup::MotorPageRequest(drive, 1));
    }
}

TEST(MotorList, EntriesFollowModeFamilyHardwareTextAndVersion)
{
    using Kind = MotorDialogKind;
    const std::vector<std::string> codes = {"b2", "B1", "a3", "A10"};
    struct Case {
        const char* name;
        MotorListFacts facts;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"mode 0, version 607", {Kind::Single, 0, false, "", codes, 607, false},
         {"None", "A10", "B1", "a3", "b2", "Unknown motor"}},
        {"version 608 adds DEFAULT", {Kind::Single, 0, false, "", codes, 608, false},
         {"None", "A10", "B1", "a3", "b2", "Unknown motor", "Default motor"}},
        {"version 620", {Kind::Single, 0, false, "", {}, 620, false}, {"None", "Unknown motor", "Default motor"}},
        {"version 621 adds DEFAULT2", {Kind::Single, 0, false, "", {}, 621, false},
         {"None", "Unknown motor", "Default motor", "Second default"}},
        {"mode 1", {Kind::Single, 1, false, "", codes, 621, false},
         {"A10", "B1", "a3", "b2", "Default motor", "Second default"}},
        {"motion controller", {Kind::Single, 0, true, "", {"M1"}, 608, false}, {"M1", "Default motor"}},
        {"RV7 text", {Kind::Single, 0, false, "HW-77", codes, 500, false}, {"None", "HW-77", "Unknown motor"}},
        {"per set, synchronous", {Kind::PerSet, 0, false, "", {"S1"}, 610, false}, {"None", "S1", "Default motor"}},
        {"per set, asynchronous", {Kind::PerSet, 0, false, "", {"S1"}, 610, true},
         {"None", "S1", "Unknown motor", "Default motor"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotorListEntries(c.facts, kTexts), c.entries) << c.name;
}

TEST(MotorList, CatalogueCodesAreTheMotorsOfTheKind)
{
    CMotorList motors;
    motors.AddLine("S,SYN1,1,2,3000");
    motors.AddLine("A,ASY1,1,2,3,1500,3000");
    motors.AddLine("S,SYN2,1,2,3000");
    EXPECT_EQ(setup::CatalogueCodes(motors, CMotorList::kSynchronous), (std::vector<std::string>{"SYN1", "SYN2"}));
    EXPECT_EQ(setup::CatalogueCodes(motors, CMotorList::kAsynchronous), (std::vector<std::string>{"ASY1"}));
    EXPECT_TRUE(setup::NeedsMotorFileRead(true, false));
    EXPECT_FALSE(setup::NeedsMotorFileRead(true, true));
    EXPECT_FALSE(setup::NeedsMotorFileRead(false, false));
}

TEST(MotorList, TheTypedTextSelectsByItsPrefix)
{
    const std::vector<std::string> entries = {"None", "FKM42.30A", "fkm64.20A", "FXM31.40"};
    struct Case {
        const char* text;
        int selected;
    };
    const Case cases[] = {
        {"FKM64", 2},          // no point: the whole text, ignoring case
        {"FXM31.x", 3},        // one point: "FXM31" less one, "FXM3"
        {"FKM64.20A.E01", 2},  // two points: "FKM64.20A" less one
        {".FKM", 0},           // a leading point
        {"ZZZ", 0},            // no match
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup::SelectByMotorText(entries, c.text), c.selected) << c.text;
    EXPECT_EQ(setup::SelectByMotorText({}, "FKM"), -1);
}

TEST(MotorList, SetGridVersionsAndMotorData)
{
    for (int version : {609, 700, 800})
        EXPECT_FALSE(setup::ShowsSetGrid(version)) << version;
    for (int version : {610, 699, 801})
        EXPECT_TRUE(setup::ShowsSetGrid(version)) << version;

    const CMotor synchronous("S1", 1, 2.5f, 0, 0, 3000);
    const setup::MotorDataTexts syn = setup::MotorDataFor(&synchronous, false);
    EXPECT_EQ(syn.text1243, "2.5 Nm\n");
    EXPECT_EQ(syn.text1244, "3000 r.p.m.");
    EXPECT_FALSE(syn.showsSecondPair);
    const CMotor asynchronous("A1", 1, 0, 5.5f, 1500, 0);
    const setup::MotorDataTexts asy = setup::MotorDataFor(&asynchronous, true);
    EXPECT_EQ(asy.text1243, "5.5 kW\n");
    EXPECT_EQ(asy.text1244, "1500 r.p.m.\n");
    EXPECT_EQ(asy.text1245, "? r.p.m.\n");
    EXPECT_EQ(asy.text1246, "? Nm\n");
    EXPECT_EQ(setup::MotorDataFor(nullptr, false).text1243, "? Nm\n");
}

TEST(MotorOk, SpecialEntriesStoreTheirReferencesInBothModesWhereverTheyStand)
{
    setup::MotorOkFacts mode0{0, true, 2, true};
    setup::MotorOkFacts mode1{1, true, 2, false};
    struct Case {
        const char* chosen;
        const char* stored;
    };
    const Case cases[] = {
        {"None", "0"},
        {"Unknown motor", "UNKNOWN"},
        {"Default motor", "DEFAULT"},  // also when it is the list's first entry (mode 1, motion controller)
        {"Second default", "DEFAULT2"},
        {"FKM42.30A", "FKM42.30A"},
    };
    for (const Case& c : cases) {
        const setup::MotorOkPlan single = setup::SingleMotorOk(c.chosen, mode0, kTexts);
        ASSERT_EQ(single.writes.size(), 1u);
        EXPECT_EQ(single.writes[0].set, 0);
        EXPECT_EQ(single.writes[0].reference, c.stored) << c.chosen;
        EXPECT_TRUE(single.rereadStream);
        EXPECT_FALSE(single.initMotor);
    }
    // Mode 1 lists no text 9: a motor named so is passed as it is.
    EXPECT_EQ(setup::SingleMotorOk("Default motor", mode1, kTexts).initMotor, "DEFAULT");
    EXPECT_EQ(setup::SingleMotorOk("None", mode1, kTexts).initMotor, "None");
    EXPECT_TRUE(setup::SingleMotorOk("FKM", mode1, kTexts).writes.empty());
    // No stream reread offline or on a drive read otherwise.
    EXPECT_FALSE(setup::SingleMotorOk("FKM", {0, false, 2, true}, kTexts).rereadStream);
    EXPECT_FALSE(setup::SingleMotorOk("FKM", {0, true, 1, true}, kTexts).rereadStream);
    EXPECT_TRUE(setup::SingleMotorOk("FKM", {5, true, 2, true}, kTexts).writes.empty());
}

TEST(MotorOk, ThePerSetDialogWritesAllEightSets)
{
    const std::vector<std::string> rows = {"A", "None", "Unknown motor", "Default motor",
                                           "Second default", "F", "G", "H"};
    const setup::MotorOkPlan mode0 = setup::PerSetMotorOk(rows, {0, true, 2, false}, kTexts);
    ASSERT_EQ(mode0.writes.size(), 8u);
    const char* stored[] = {"A", "0", "UNKNOWN", "DEFAULT", "DEFAULT2", "F", "G", "H"};
    for (int set = 0; set < 8; ++set) {
        EXPECT_EQ(mode0.writes[set].set, set);
        EXPECT_EQ(mode0.writes[set].reference, stored[set]);
    }
    EXPECT_TRUE(mode0.rereadStream);
    EXPECT_FALSE(mode0.runGC10);
    const setup::MotorOkPlan mode1 = setup::PerSetMotorOk(rows, {1, true, 2, false}, kTexts);
    EXPECT_EQ(mode1.writes.size(), 8u);
    EXPECT_TRUE(mode1.runGC10);
    EXPECT_FALSE(mode1.rereadStream);
    // An unbound grid: nothing.
    const setup::MotorOkPlan unbound = setup::PerSetMotorOk({}, {0, true, 2, false}, kTexts);
    EXPECT_TRUE(unbound.writes.empty());
    EXPECT_FALSE(unbound.runGC10);
}

TEST(MotorOk, MissingLabelsStandForNothing)
{
    const setup::MotorSpecialTexts missing = {"", "", "", ""};
    EXPECT_EQ(setup::StoredReference("", missing, true), "");
}

}  // namespace
