#include "setup/model/CComando.h"

#include "setup/model/CGrupo.h"
#include "setup/model/ItemRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// ---- Commands --------------------------------------------------------------

TEST(CommandLines, FieldsAreReadInOrder)
{
    struct Case { const char* name; std::string line; bool added; std::string mnemonic; int level; int affects;
                  std::string title; std::string description; int delay; };
    const Case cases[] = {
        {"every field", "GC1,2,3,Reset,Resets the drive,500", true, "GC1", 2, 3, "Reset", "Resets the drive", 500},
        {"mnemonic and one comma", "GC2,", true, "GC2", 0, 0, "", "", 0},
        {"mnemonic only", "GC3", true, "GC3", 0, 0, "", "", 0},
        {"levels keep their low 2 bits", "GC4,6,7,n,d,10", true, "GC4", 2, 3, "n", "d", 10},
        {"delay wraps at 16 bits", "GC5,0,0,n,d,65537", true, "GC5", 0, 0, "n", "d", 1},
        {"leading zeros", "GC01,1,0,n,d,0", true, "GC1", 1, 0, "n", "d", 0},
        {"number not 0-65535", "GC70000,1,0,n,d,0", false, "", 0, 0, "", "", 0},
        {"no number", "GCx,1,0,n,d,0", false, "", 0, 0, "", "", 0},
        {"number with a suffix", "GC1a,1,0,n,d,0", false, "", 0, 0, "", "", 0},
        {"too short", "GC,1", false, "", 0, 0, "", "", 0},
        {"empty line", "", false, "", 0, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCommandList commands;
        EXPECT_EQ(commands.AddLine(c.line), c.added);
        ASSERT_EQ(commands.GetCount(), c.added ? 1 : 0);
        if (!c.added)
            continue;
        const CComando* command = commands.GetAt(0);
        EXPECT_EQ(command->GetMnemonic(), c.mnemonic);
        EXPECT_EQ(command->GetGroupLetter(), 'G');
        EXPECT_EQ(command->GetKindLetter(), 'C');
        EXPECT_EQ(command->GetAccessLevel(), c.level);
        EXPECT_EQ(command->GetAffectsParameters(), c.affects);
        EXPECT_EQ(command->GetName(), c.title);
        EXPECT_EQ(command->GetDescription(), c.description);
        EXPECT_EQ(command->GetCommandDelay(), c.delay);
        EXPECT_TRUE(command->IsListed());
        EXPECT_EQ(command->GetIDSercos(), "");
    }
}

TEST(CommandLines, ItemsFileFields)
{
    struct Case { const char* name; int writeLevel; int listed; int delay; int level; bool isListed; int delayOut; };
    const Case cases[] = {
        {"level 1, listed", 1, 1, 100, 1, true, 100},
        {"no write level needs level 3", -1, 0, 0, 3, false, 0},
        {"listed takes bit 0 only", 2, 2, 0, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCommandList commands;
        ASSERT_TRUE(commands.AddFromFields("GC10", "s10", "m10", "c10", c.writeLevel, 0, 5, "Name", "[GC10] Help",
                                           c.delay, c.listed));
        const CComando* command = commands.FindByMnemonic("GC10");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetAccessLevel(), c.level);
        EXPECT_EQ(command->GetAffectsParameters(), 1);
        EXPECT_EQ(command->IsListed(), c.isListed);
        EXPECT_EQ(command->GetCommandDelay(), c.delayOut);
        EXPECT_EQ(command->GetIDSercos(), "s10");
        EXPECT_EQ(command->GetIDModbus(), "m10");
        EXPECT_EQ(command->GetIDCanopen(), "c10");
        EXPECT_EQ(command->GetDescription(), "[GC10] Help");
    }
    CCommandList commands;
    EXPECT_FALSE(commands.AddFromFields("GCx", "", "", "", 0, 0, 0, "", "", 0, 1));
    EXPECT_TRUE(commands.IsEmpty());
}

TEST(CommandLookup, FindsTheFirstCommandByItsCanonicalMnemonic)
{
    CCommandList commands;
    EXPECT_TRUE(commands.IsEmpty());
    ASSERT_TRUE(commands.AddLine("GC01,1,0,first,,0"));
    ASSERT_TRUE(commands.AddLine("GC1,2,0,second,,0"));
    ASSERT_TRUE(commands.AddLine("GC4,0,0,fourth,,250"));
    ASSERT_TRUE(commands.AddLine("gc5,0,0,lower,,0"));

    struct Case { const char* name; std::string mnemonic; int index; std::string title; };
    const Case cases[] = {
        {"first of two with the same mnemonic", "GC1", 0, "first"},
        {"case matters", "gc1", -1, ""},
        {"leading zeros are not the canonical form", "GC01", -1, ""},
        {"another", "GC4", 2, "fourth"},
        {"lower-case letters kept", "gc5", 3, "lower"},
        {"unknown", "GC9", -1, ""},
        {"empty", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(commands.IndexOf(c.mnemonic), c.index);
        const CComando* command = commands.FindByMnemonic(c.mnemonic);
        EXPECT_EQ(command ? command->GetName() : "", c.title);
    }
    EXPECT_EQ(commands.GetCount(), 4);
    EXPECT_EQ(commands.GetAt(-1), nullptr);
    EXPECT_EQ(commands.GetAt(commands.GetCount()), nullptr);
    commands.RemoveAll();
    EXPECT_TRUE(commands.IsEmpty());
    EXPECT_EQ(commands.FindByMnemonic("GC4"), nullptr);
}

// ---- Identifier lookups ------------------------------------------------------

ItemRecord Item(const std::string& mnemonic, const std::string& idSercos, const std::string& idModbus,
                int hasSets = 0, int savedInParTable = 0)
{
    ItemRecord record;
    record.Mnemonic = mnemonic;
    record.IDSercos = idSercos;
    record.IDModbus = idModbus;
    record.Length = "F4";
    record.MaxValue = 1000;
    record.Set = hasSets;
    record.SeGuardaEnPar = savedInParTable;
    return record;
}

void BuildIdentifiers(CGroupList& groups)
{
    for (char letter : {'P', 'A', 'B', 'K'})
        groups.InsertGroup(std::make_unique<CGrupo>(letter, ""));
    const ItemRecord records[] = {
        Item("PP112", "33969", "40112", 1),
        Item("PP5", "40", "40005"),
        Item("PV6", "41", "Ab"),
        Item("PV8", "50", ""),  // a variable before a parameter of the same identifier
        Item("PP9", "50", ""),
        Item("PP10", "0", ""),
        Item("BP1", "60", "60"),
        Item("AV1", "60", "60"),
        Item("KP7", "71", ""),
        Item("KV7", "70", "70", 0, 1),
    };
    for (const ItemRecord& record : records)
        ASSERT_EQ(groups.AddItem(record), 0) << record.Mnemonic;
}

TEST(IdentifierLookup, SercosIdnCarriesTheSet)
{
    CGroupList groups;
    BuildIdentifiers(groups);
    struct Case { const char* name; std::string idn; std::string expected; };
    const Case cases[] = {
        {"bit 15, set 4, number 1201", "50353", "PP112.4"},
        {"set 0 of a parameter with sets", "33969", "PP112.0"},
        {"blanks around", " 50353 ", "PP112.4"},
        {"set bits on a parameter without sets", "16424", "PP5"},  // 0x4028: set 4, identifier 40
        {"variable", "41", "PV6"},
        {"variable with set bits", "28713", "PV6"},  // 0x7029
        {"parameter before variable in one group", "50", "PP9"},
        {"earlier group in letter order wins", "60", "AV1"},
        {"saved variable keeps its letter", "70", "KV7"},
        {"identifier 0 itself", "0", "PP10"},
        {"not a number is not identifier 0", "abc", ""},
        {"empty", "", ""},
        {"trailing letters", "41x", ""},
        {"above 16 bits", "65577", ""},  // 0x10029 would alias identifier 41
        {"sign", "-41", ""},
        {"no item", "1234", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groups.GetMnemonicOfSercosIdn(c.idn), c.expected) << c.name;
}

TEST(IdentifierLookup, SercosAndModbusIdentifiersCompareExactly)
{
    CGroupList groups;
    BuildIdentifiers(groups);
    enum Bus { Sercos, Modbus };
    struct Case { const char* name; Bus bus; std::string id; std::string expected; };
    const Case cases[] = {
        {"parameter with sets gives no set", Sercos, "33969", "PP112"},
        {"variable", Sercos, "41", "PV6"},
        {"parameter before variable", Sercos, "50", "PP9"},
        {"earlier group wins", Sercos, "60", "AV1"},
        {"saved variable", Sercos, "70", "KV7"},
        {"blanks are part of the text", Sercos, "41 ", ""},
        {"leading zero is another text", Sercos, "041", ""},
        {"empty names nothing", Sercos, "", ""},
        {"modbus parameter", Modbus, "40005", "PP5"},
        {"modbus case matters", Modbus, "ab", ""},
        {"modbus variable", Modbus, "Ab", "PV6"},
        {"modbus earlier group", Modbus, "60", "AV1"},
        {"modbus empty names nothing", Modbus, "", ""},
        {"modbus id is not the sercos id", Modbus, "33969", ""},
    };
    for (const Case& c : cases) {
        const std::string found =
            c.bus == Sercos ? groups.GetMnemonicOfSercosId(c.id) : groups.GetMnemonicOfModbusId(c.id);
        EXPECT_EQ(found, c.expected) << c.name;
    }
    EXPECT_EQ(CGroupList().GetMnemonicOfSercosIdn("50353"), "");
}

}  // namespace
