#include "setup/core/TextTables.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using testsupport::TempDir;

namespace {

class TextTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    void SetLanguage(const std::string& language)
    {
        CMMISettings mmi;
        mmi.Language = language;
        NvTarvikInfo::SetMmiSettings(mmi);
    }
    TempDir dir;
};

struct Language {
    const char* setting;  // the Language setting
    const char* folder;   // of its library
    const char* extension;
};
const Language kLanguages[] = {
    {"CASTELLANO", "spanish", "CAS"},
    {"ENGLISH", "english", "ENG"},
    {"EUSKERA", "basque", "EUS"},
};

// The shipped English library: the damage message is its text.
std::string LanguageLibraryText()
{
    return win::ReadFileBytes(testsupport::SourcePath("data/lang/english/ltarvik.txt")).value_or("");
}

}  // namespace

// A library the program can start with: every core string ("<tag> <id>";
// 50107 "library <tag>", the language boxes "<tag> <id> %s") and the
// start-up menu and toolbar.
std::string UsableLibrary(const std::string& tag)
{
    std::string text = "[STRINGTABLE]\r\n";
    for (int id : kCoreStringIds) {
        std::string value = tag + " " + std::to_string(id);
        if (id == kStringLanguageAtNextStart)
            value = "library " + tag;
        if (id == kStringLanguageUnknown || id == kStringLanguageLibraryMissing || id == kStringLanguageLibraryDamaged)
            value += " %s";
        text += std::to_string(id) + "=" + value + "\r\n";
    }
    return text + "[MENU 128]\r\nPOPUP 1=&File\r\n57665=E&xit\r\n[TOOLBAR 128]\r\n32781=\r\n";
}

// How a case leaves a library.
enum class Lib { Usable, Missing, OnlyStrings, NoToolbar, CutShort };

std::string LibraryText(Lib lib, const std::string& tag)
{
    const std::string usable = UsableLibrary(tag);
    switch (lib) {
    case Lib::Usable: return usable;
    case Lib::OnlyStrings: return "[STRINGTABLE]\r\n50107=library " + tag + "\r\n";
    case Lib::NoToolbar: return usable.substr(0, usable.find("[TOOLBAR"));
    case Lib::CutShort: return usable.substr(0, usable.size() / 3);
    case Lib::Missing: break;
    }
    return {};
}

TEST_F(TextTables, LanguageChoosesLibraryAndFiles)
{
    for (const Language& l : kLanguages) {
        dir.Write(std::string("IDIOMA/") + l.setting + ".LEN", std::string("1,1,file ") + l.setting + "\r\n");
        dir.Write(std::string("ERROR/COMERROR.") + l.extension, std::string("0,4001,error ") + l.extension + "\r\n");
    }
    dir.Write("IDIOMA/FRANCAIS.LEN", "1,1,file FRANCAIS\r\n");
    dir.Write("ERROR/COMERROR.FRA", "0,4001,error FRA\r\n");

    constexpr Lib U = Lib::Usable;
    struct Case {
        const char* language;
        Lib libraries[3];  // CASTELLANO, ENGLISH, EUSKERA
        int loadLanguage;
        const char* inUse;  // the library and the setting afterwards ("": none, the setting unchanged)
        std::string problem;  // the box text; "<path>" stands for the full path of the setting's library
        const char* errorText;  // text 4001 of table 0 after LoadCommErrorTexts
    };
    const Case cases[] = {
        {"ENGLISH", {U, U, U}, 1, "ENGLISH", "", "error ENG"},
        {"CASTELLANO", {U, U, U}, 1, "CASTELLANO", "", "error CAS"},
        {"EUSKERA", {U, U, U}, 1, "EUSKERA", "", "error EUS"},
        // Found whatever the case, and written as the program names it.
        {"english", {U, U, U}, 1, "ENGLISH", "", "error ENG"},
        {"eUsKeRa", {U, U, U}, 1, "EUSKERA", "", "error EUS"},
        // Not a language of the program: the first fallback, and its files.
        {"FRANCAIS", {U, U, U}, 1, "ENGLISH", "ENGLISH 50415 FRANCAIS", "error ENG"},
        {"", {U, U, U}, 1, "ENGLISH", "ENGLISH 50415 ", "error ENG"},
        {"../ETC", {U, U, U}, 1, "ENGLISH", "ENGLISH 50415 ../ETC", "error ENG"},
        // The setting's library missing or not one to start with.
        {"ENGLISH", {U, Lib::Missing, U}, 1, "CASTELLANO", "CASTELLANO 50416 <path>", "error CAS"},
        {"ENGLISH", {U, Lib::OnlyStrings, U}, 1, "CASTELLANO", "CASTELLANO 50417 <path>", "error CAS"},
        {"CASTELLANO", {Lib::NoToolbar, U, U}, 1, "ENGLISH", "ENGLISH 50417 <path>", "error ENG"},
        {"EUSKERA", {U, U, Lib::CutShort}, 1, "ENGLISH", "ENGLISH 50417 <path>", "error ENG"},
        // The fallbacks in their order, past the ones that cannot be used.
        {"EUSKERA", {U, Lib::CutShort, Lib::Missing}, 1, "CASTELLANO", "CASTELLANO 50416 <path>", "error CAS"},
        {"ENGLISH", {Lib::Missing, Lib::Missing, U}, 1, "EUSKERA", "EUSKERA 50416 <path>", "error EUS"},
        // Nothing to start with: nothing loads, the setting stays.
        {"ENGLISH", {Lib::Missing, Lib::OnlyStrings, Lib::Missing}, 0, "", "", "error ENG"},
        {"FRANCAIS", {Lib::Missing, Lib::Missing, Lib::Missing}, 0, "", "", "error FRA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.language + "\" " + std::to_string(&c - cases));
        NvTarvikInfo::ResetProcessState();
        for (size_t i = 0; i < 3; ++i) {
            const std::string file = std::string("lang/") + kLanguages[i].folder + "/ltarvik.txt";
            std::filesystem::remove(dir / file);
            if (c.libraries[i] != Lib::Missing)
                dir.Write(file, LibraryText(c.libraries[i], kLanguages[i].setting));
        }
        SetLanguage(c.language);
        EXPECT_EQ(NvTarvikInfo::LoadLanguage(), c.loadLanguage);
        const std::string inUse = c.inUse;
        EXPECT_EQ(LastLanguageOutcome().inUse, inUse);
        EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, inUse.empty() ? std::string(c.language) : inUse);
        EXPECT_EQ(LoadResourceString(50107), inUse.empty() ? "" : "library " + inUse);
        EXPECT_EQ(NvTarvikInfo::GetText(1, 1), inUse.empty() ? "" : "file " + inUse);
        std::string problem = c.problem;
        if (const size_t at = problem.find("<path>"); at != std::string::npos)
            problem.replace(at, 6, NvTarvikInfo::GetFullPath(LanguageLibraryPath(c.language)));
        EXPECT_EQ(LastLanguageOutcome().problem, problem);
        EXPECT_EQ(NvTarvikInfo::LoadCommErrorTexts(), 1);
        EXPECT_EQ(NvTarvikInfo::GetText(4001, 0), c.errorText);
    }
}

TEST_F(TextTables, LanguageSettingQuotedInTheBoxIsBounded)
{
    dir.Write("lang/english/ltarvik.txt", UsableLibrary("ENGLISH"));
    SetLanguage(std::string(100000, 'X'));
    NvTarvikInfo::LoadLanguage();
    EXPECT_EQ(LastLanguageOutcome().inUse, "ENGLISH");
    EXPECT_LT(LastLanguageOutcome().problem.size(), 200u);
}

TEST_F(TextTables, MissingFilesLeaveTablesAbsent)
{
    dir.Write("lang/english/ltarvik.txt", UsableLibrary("ENGLISH"));
    SetLanguage("ENGLISH");
    EXPECT_EQ(NvTarvikInfo::LoadLanguage(), 0) << "the library loads, the language file is missing";
    EXPECT_EQ(LoadResourceString(50107), "library ENGLISH");
    EXPECT_EQ(NvTarvikInfo::LoadCommErrorTexts(), 0);
    EXPECT_EQ(NvTarvikInfo::GetTextTable(0), nullptr);
    EXPECT_EQ(NvTarvikInfo::GetText(4001, 0), "");

    // No library to start with at all: the one in use stays, and nothing
    // else is read.
    std::filesystem::remove(dir / "lang/english/ltarvik.txt");
    dir.Write("IDIOMA/EUSKERA.LEN", "1,1,bat\r\n");
    SetLanguage("EUSKERA");
    EXPECT_EQ(NvTarvikInfo::LoadLanguage(), 0);
    EXPECT_EQ(LoadResourceString(50107), "library ENGLISH");
    EXPECT_EQ(NvTarvikInfo::GetText(1, 1), "");
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, "EUSKERA");
}

// A language or error file with lines that are no text lines is read as
// far as it goes, and named once the window is up: the file, its first such
// line, their count.
TEST_F(TextTables, DamagedLanguageAndErrorFilesAreNamedOnce)
{
    dir.Write("lang/english/ltarvik.txt", LanguageLibraryText());
    dir.Write("IDIOMA/ENGLISH.LEN", "; texts\r\n2,1,Ready\r\n\r\n2,x,\x01" "broken\r\nno field at all\r\n2,2,Connected\r\n");
    dir.Write("ERROR/COMERROR.ENG", "0,4001, No answer.\r\n");
    SetLanguage("ENGLISH");
    ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
    ASSERT_EQ(NvTarvikInfo::LoadCommErrorTexts(), 1);
    EXPECT_EQ(NvTarvikInfo::GetText(2, 2), "Connected") << "read as far as it goes";

    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    NvTarvikInfo::ReportDamagedTextFiles();
    const std::vector<win::BoxRecord> boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FillTextFields(LoadResourceString(kStringTextFileDamaged),
                                            {"IDIOMA\\ENGLISH.LEN", "4", "2,x,?broken", "2"}));
    EXPECT_NE(boxes[0].text.find("IDIOMA\\ENGLISH.LEN"), std::string::npos) << boxes[0].text;
    NvTarvikInfo::ReportDamagedTextFiles();
    EXPECT_EQ(host.Boxes().size(), 1u) << "told once";

    // Clean files tell nothing.
    NvTarvikInfo::ResetProcessState();
    dir.Write("lang/english/ltarvik.txt", LanguageLibraryText());
    dir.Write("IDIOMA/ENGLISH.LEN", "; texts\r\n2,1,Ready, with a comma\r\n\r\n");
    SetLanguage("ENGLISH");
    ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
    NvTarvikInfo::ReportDamagedTextFiles();
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_F(TextTables, ApplicationTextLines)
{
    struct Case {
        const char* name;
        std::string line;
        int table;
        int index;
        std::string text;  // empty: the line was skipped
    };
    const Case cases[] = {
        {"comma inside the text", "2,5,Motor, rated current", 2, 5, "Motor, rated current"},
        {"semicolon anywhere skips the line", "2,6,one; two", 2, 6, ""},
        {"a comment line", "; 2,7,comment", 2, 7, ""},
        {"no comma", "2", 2, 0, ""},
        {"cut at the first line feed", "2,8,first\nsecond", 2, 8, "first"},
        {"Windows-1252 bytes kept", "9,0,Par\xE1metros \xBFs\xED?", 9, 0, "Par\xE1metros \xBFs\xED?"},
        {"blanks kept", "3,1,  padded  ", 3, 1, "  padded  "},
        {"empty text", "3,2,", 3, 2, ""},
        {"first text of an index wins", "2,5,Second", 2, 5, "Motor, rated current"},
        {"a line of 700 characters arrives whole", "4,1," + std::string(700, 'x'), 4, 1, std::string(700, 'x')},
    };
    for (const Case& c : cases)
        NvTarvikInfo::ParseTextLine(c.line, FileKindApplicationTexts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NvTarvikInfo::GetText(c.index, c.table), c.text);
    }
    EXPECT_EQ(NvTarvikInfo::GetText(TextRef{2, 99}), "") << "missing index";
    EXPECT_EQ(NvTarvikInfo::GetText(TextRef{77, 1}), "") << "missing table";
    EXPECT_EQ(NvTarvikInfo::GetTextTable(77), nullptr);
    ASSERT_NE(NvTarvikInfo::GetTextTable(2), nullptr);
}

TEST_F(TextTables, TextFileReadsLongLinesWhole)
{
    const std::string longText(700, 'y');
    dir.Write("IDIOMA/ENGLISH.LEN", "; comment\r\n5,16," + longText + "\r\n5,17,after\n0,1,last without line end");
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("IDIOMA\\ENGLISH.LEN", FileKindApplicationTexts), 1);
    EXPECT_EQ(NvTarvikInfo::GetText(16, 5), longText);
    EXPECT_EQ(NvTarvikInfo::GetText(17, 5), "after");
    EXPECT_EQ(NvTarvikInfo::GetText(1, 0), "last without line end");
    EXPECT_EQ(NvTarvikInfo::GetTextTable(5)->GetTexts().GetCount(), 2) << "no piece of a line became a line";
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("IDIOMA\\MISSING.LEN", FileKindApplicationTexts), 0);
    dir.MakeFolder("IDIOMA/FOLDER.LEN");
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("IDIOMA\\FOLDER.LEN", FileKindApplicationTexts), 0);
}

TEST_F(TextTables, DriveKindsGoToTheCurrentDrive)
{
    const std::string longText(700, 'h');
    dir.Write("DESCRIP/T/HARD.ENG", "1,0," + longText + "\r\n1,1,second\r\n");
    dir.Write("DESCRIP/T/WARNING.ENG", "7,Overheating, fan stopped\r\n8,has;semicolon\r\n");

    // No current drive: nothing to load into.
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("DESCRIP\\T\\HARD.ENG", FileKindHardwareTexts), 0);
    NvTarvikInfo::ParseTextLine("9,lost", FileKindWarnings);

    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    NvDriveInfo& current = *g_Drives.GetAt(1);
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("DESCRIP\\t\\hard.eng", FileKindHardwareTexts), 1);
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("DESCRIP\\T\\WARNING.ENG", FileKindWarnings), 1);
    EXPECT_EQ(NvTarvikInfo::LoadTextFile("DESCRIP\\T\\MISSING.ENG", FileKindWarnings), 0);

    ASSERT_NE(current.m_DriveTexts.FindGroup(1), nullptr);
    EXPECT_EQ(current.m_DriveTexts.FindGroup(1)->GetText(0), longText);
    EXPECT_EQ(current.m_DriveTexts.FindGroup(1)->GetTexts().GetCount(), 2);
    EXPECT_EQ(current.m_WarningTexts.GetText(7), "Overheating, fan stopped");
    EXPECT_EQ(current.m_WarningTexts.GetText(8), "");
    EXPECT_TRUE(g_Drives.GetAt(0)->m_WarningTexts.IsEmpty()) << "only the current drive";
    EXPECT_EQ(g_Texts.GetCount(), 0) << "drive texts never reach the application's tables";

    // Lines given one by one take the same way.
    NvTarvikInfo::ParseTextLine("9,one by one", FileKindWarnings);
    EXPECT_EQ(current.m_WarningTexts.GetText(9), "one by one");
}

TEST_F(TextTables, ToolFlagLines)
{
    struct Case {
        const char* line;
        std::array<int, 3> flags;
    };
    const Case cases[] = {
        {"1,2", {0, 1, 1}},
        {"1,", {1, 1, 0}},  // the empty field reads as 0
        {"1", {0, 0, 0}},   // no comma: the line is skipped
        {"0,7,-1", {1, 0, 0}},
        {"2,2,x", {1, 0, 1}},
        {"1,2;comment", {0, 0, 0}},
    };
    g_Drives.SetSize(1);
    g_Drives.SetCurrentIndex(0);
    NvDriveInfo& drive = *g_Drives.GetAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NvTarvikInfo::SetToolFlags(false, "");
        EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{0, 0, 0}));
        NvTarvikInfo::ParseTextLine(c.line, FileKindToolFlags);
        EXPECT_EQ(drive.m_ToolFlags, c.flags);
    }
    // Lines only ever set flags.
    NvTarvikInfo::ParseTextLine("0,1", FileKindToolFlags);
    NvTarvikInfo::ParseTextLine("2,2", FileKindToolFlags);
    EXPECT_EQ(drive.m_ToolFlags, (std::array<int, 3>{1, 1, 1}));
}

TEST(LanguageLibraryFile, Format)
{
    LanguageLibrary library;
    library.LoadFromText(
        "50100=before any section\r\n"
        "; comment\r\n"
        "[StringTable]\r\n"
        "50107=The language changes; at the next start = later\r\n"
        "50108 = two words  \r\n"
        "50109=line\\nbreak\\tand tab, a \\\\ and \\q kept\\\r\n"
        "50107=second text of the id\r\n"
        "70000=out of range\r\n"
        "-1=negative\r\n"
        "abc=not a number\r\n"
        "no equals sign\r\n"
        "   ; indented comment\r\n"
        "50110=" + std::string(2000, 'z') + "\r\n"
        "50111=\r\n"
        "[DIALOG 333]\r\n"
        "Caption=Communication\r\n"
        "1537=Port\r\n"
        "[ dialog 333 ]\r\n"
        "1538=Baud rate\r\n"
        "1537=second port\r\n"
        "[MENU 128]\r\n"
        "1=&File\r\n"
        "2=&Edit\n");

    struct Case {
        int id;
        bool has;
        std::string text;
    };
    const Case cases[] = {
        {50100, false, ""},
        {50107, true, "The language changes; at the next start = later"},
        {50108, true, " two words  "},
        {50109, true, "line\nbreak\tand tab, a \\ and \\q kept\\"},
        {50110, true, std::string(2000, 'z')},
        {50111, true, ""},
        {4464, false, ""},
        {70000, false, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(library.HasString(c.id), c.has);
        EXPECT_EQ(library.GetString(c.id), c.text);
    }
    EXPECT_EQ(library.GetDialogCaption(333), "Communication");
    EXPECT_EQ(library.GetDialogText(333, 1537), "Port");
    EXPECT_EQ(library.GetDialogText(333, 1538), "Baud rate") << "a section named twice continues";
    EXPECT_EQ(library.GetDialogText(333, 9999), "");
    EXPECT_EQ(library.GetDialogCaption(334), "");
    EXPECT_EQ(library.Find("stringtable", "ABC"), nullptr) << "a string table holds ids only";
    ASSERT_NE(library.Find("stringtable", "50108"), nullptr);
    EXPECT_EQ(*library.Find("stringtable", "50108"), " two words  ");
    const std::vector<LanguageLibrary::Entry> menu = library.GetSection("Menu 128");
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, "&File");
    EXPECT_EQ(menu[1].key, "2");
    EXPECT_TRUE(library.GetSection("MENU 129").empty());

    EXPECT_FALSE(library.Load("/nonexistent/ltarvik.txt"));
    EXPECT_TRUE(library.IsEmpty()) << "a failed load leaves the library empty";
}

TEST(LanguageLibraryFile, PathsOfTheLanguages)
{
    EXPECT_EQ(LanguageLibraryPath("CASTELLANO"), "lang\\spanish\\ltarvik.txt");
    EXPECT_EQ(LanguageLibraryPath("ENGLISH"), "lang\\english\\ltarvik.txt");
    EXPECT_EQ(LanguageLibraryPath("EUSKERA"), "lang\\basque\\ltarvik.txt");
    EXPECT_EQ(LanguageLibraryPath("English"), "lang\\english\\ltarvik.txt");
    EXPECT_EQ(LanguageLibraryPath("basque"), "");
    EXPECT_EQ(ShippedLanguage("castellano"), "CASTELLANO");
    EXPECT_EQ(ShippedLanguage("ENGLISH "), "");
    EXPECT_EQ(LanguageFilePath("ENGLISH"), "IDIOMA\\ENGLISH.LEN");
    EXPECT_EQ(CommErrorFilePath("CASTELLANO"), "ERROR\\COMERROR.CAS");
    EXPECT_EQ(CommErrorFilePath("en"), "ERROR\\COMERROR.en");
    EXPECT_EQ(CommErrorFilePath("E.\\"), "");
    EXPECT_EQ(CommErrorFilePath(""), "");
}

// A language's folder is one library: ltarvik.txt, then the other ".txt"
// files in name order; a key keeps its first text, and a part that cannot
// be read whole is named while the rest is used.
TEST(LanguageLibraryFile, FolderReadsItsPartsAsOneLibrary)
{
    TempDir dir;
    dir.Write("lang/ltarvik.txt", "[STRINGTABLE]\r\n1=main\r\n[DIALOG 5]\r\nCAPTION=Five\r\n");
    dir.Write("lang/b.txt", "[STRINGTABLE]\r\n1=from b\r\n2=from b\r\n3=from b\r\n");
    dir.Write("lang/A.TXT", "; first in name order\r\n[stringtable]\r\n2=from A\r\n[DIALOG 5]\r\n7=Seven\r\n");
    dir.Write("lang/c.Txt", "4=before any section\r\n[STRINGTABLE]\r\nno equals sign\r\nx=no id\r\n4=from c\r\n");
    dir.Write("lang/d.text", "[STRINGTABLE]\r\n5=not a part\r\n");
    dir.Write("lang/LTARVIK.TXT.bak", "[STRINGTABLE]\r\n6=not a part\r\n");
    std::filesystem::create_directories(dir / "lang/folder.txt");
    std::filesystem::create_symlink(dir / "lang/nowhere", dir / "lang/e.txt");

    EXPECT_EQ(LanguageLibraryParts(dir / "lang"), (std::vector<std::string>{"A.TXT", "b.txt", "c.Txt", "e.txt"}));

    LanguageLibrary library;
    std::vector<std::string> problems;
    ASSERT_TRUE(library.LoadFolder(dir / "lang", [&](const std::string& name, const UnreadLines* unread) {
        problems.push_back(unread ? name + " " + std::to_string(unread->count) + " from line " +
                                        std::to_string(unread->firstLine) + ": " + unread->firstText
                                  : name + " unreadable");
    }));
    EXPECT_EQ(library.GetString(1), "main") << "ltarvik.txt first";
    EXPECT_EQ(library.GetString(2), "from A") << "then in name order, the first text wins";
    EXPECT_EQ(library.GetString(3), "from b");
    EXPECT_EQ(library.GetString(4), "from c") << "a damaged part is used as far as it is whole";
    EXPECT_FALSE(library.HasString(5));
    EXPECT_FALSE(library.HasString(6));
    EXPECT_EQ(library.GetDialogCaption(5), "Five");
    EXPECT_EQ(library.GetDialogText(5, 7), "Seven") << "sections of one name add up across files";
    EXPECT_EQ(problems, (std::vector<std::string>{"c.Txt 3 from line 1: 4=before any section", "e.txt unreadable"}));

    // Without its ltarvik.txt the folder is no library.
    std::filesystem::remove(dir / "lang/ltarvik.txt");
    problems.clear();
    EXPECT_FALSE(library.LoadFolder(dir / "lang", [&](const std::string& name, const UnreadLines*) {
        problems.push_back(name);
    }));
    EXPECT_TRUE(library.IsEmpty());
    EXPECT_TRUE(problems.empty());
}

// A part of the language in use that is damaged or unreadable is named once
// the window is up; its other texts and the library are used. The parts of
// a library not used are not named.
TEST_F(TextTables, DamagedLibraryPartsAreNamedAndTheRestUsed)
{
    dir.Write("lang/english/ltarvik.txt", LanguageLibraryText());
    dir.Write("lang/english/params.txt", "[STRINGTABLE]\r\n60001=kept\r\ngarbage\r\n");
    std::filesystem::create_symlink(dir / "lang/english/nowhere", dir / "lang/english/grid.txt");
    dir.Write("lang/basque/ltarvik.txt", "cut short");
    dir.Write("lang/basque/params.txt", "garbage\r\n");
    dir.Write("IDIOMA/ENGLISH.LEN", "2,1,Ready\r\n");
    SetLanguage("EUSKERA");
    ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
    EXPECT_EQ(LastLanguageOutcome().inUse, "ENGLISH");
    EXPECT_EQ(LoadResourceString(60001), "kept");

    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    NvTarvikInfo::ReportDamagedTextFiles();
    const std::vector<win::BoxRecord> boxes = host.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              FillTextFields(LoadResourceString(kStringTextFileUnreadable), {"lang\\english\\grid.txt"}) + "\n\n" +
                  FillTextFields(LoadResourceString(kStringTextFileDamaged),
                                 {"lang\\english\\params.txt", "3", "garbage", "1"}));
    EXPECT_EQ(boxes[0].text.find("basque"), std::string::npos) << boxes[0].text;
}

// Every key of a section is given in one file of a language's folder only,
// so no file's text is hidden by another's.
TEST(LanguageLibraryFile, ShippedFoldersGiveNoKeyTwice)
{
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.folder);
        const std::string folder = testsupport::SourcePath(std::string("data/lang/") + l.folder);
        std::vector<std::string> files = LanguageLibraryParts(folder);
        EXPECT_GE(files.size(), 2u) << "params.txt and grid.txt beside ltarvik.txt";
        files.insert(files.begin(), kLanguageLibraryMainFile);
        std::map<std::string, std::string> seen;  // "SECTION|KEY" -> file
        for (const std::string& file : files) {
            const auto lines = win::ReadLines(win::JoinPath(folder, file));
            ASSERT_TRUE(lines.has_value()) << file;
            std::string section;
            for (const std::string& line : *lines) {
                const std::string trimmed = win::Trim(line);
                if (trimmed.empty() || trimmed[0] == ';')
                    continue;
                if (trimmed[0] == '[') {
                    section = win::AsciiUpper(trimmed);
                    continue;
                }
                const std::string key = section + "|" + win::AsciiUpper(win::Trim(line.substr(0, line.find('='))));
                const auto [at, added] = seen.emplace(key, file);
                EXPECT_TRUE(added || section.rfind("[MENU", 0) == 0 || section.rfind("[TOOLBAR", 0) == 0)
                    << key << " in " << file << " and " << at->second;
            }
        }
    }
}

// ---- The shipped language files ---------------------------------------------------

namespace {

// Every (table, index) of a shipped language file, as its lines name them.
std::set<std::pair<int, int>> TextKeys()
{
    std::set<std::pair<int, int>> keys;
    for (int g = 0; g < g_Texts.GetCount(); ++g) {
        const CGrupoMensajes* group = g_Texts.GetAt(g);
        for (int t = 0; t < group->GetTexts().GetCount(); ++t)
            keys.emplace(group->GetNumber(), group->GetTexts().GetAt(t)->GetId());
    }
    return keys;
}

std::set<std::string> StringKeys(const LanguageLibrary& library)
{
    std::set<std::string> keys;
    for (const LanguageLibrary::Entry& entry : library.GetSection("STRINGTABLE"))
        keys.insert(entry.key);
    return keys;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace

TEST_F(TextTables, ShippedLanguagesHoldEveryTextTheCoreAsksFor)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    std::set<std::pair<int, int>> firstTexts;
    std::set<std::string> firstStrings;
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.setting);
        NvTarvikInfo::ResetProcessState();
        SetLanguage(l.setting);
        ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
        const auto library = CurrentLanguageLibrary();
        ASSERT_FALSE(library->IsEmpty());

        for (const TextRef& text : kCoreTextRefs) {
            SCOPED_TRACE(std::to_string(text.table) + "," + std::to_string(text.index));
            EXPECT_NE(NvTarvikInfo::GetText(text), "");
        }
        for (int id : kCoreStringIds) {
            SCOPED_TRACE(id);
            EXPECT_NE(library->GetString(id), "");
        }
        // A text for every result code the communication library gives.
        ASSERT_EQ(NvTarvikInfo::LoadCommErrorTexts(), 1);
        int codes = 0;
        for (int code = 1; code < 10000; ++code) {
            if (!vcom::IsKnownError(code))
                continue;
            ++codes;
            EXPECT_NE(NvTarvikInfo::GetText(code, 0), "") << code;
        }
        EXPECT_GT(codes, 10);
        // Every line of the shipped files is read.
        for (const DamagedTextFile& file : TakeDamagedTextFiles())
            ADD_FAILURE() << file.path << " line " << file.unread.firstLine << ": " << file.unread.firstText;

        // Two numbers, node then baud rate, and no other directive.
        const std::string connecting = library->GetString(kStringConnecting);
        EXPECT_EQ(Count(connecting, "%d"), 2u);
        EXPECT_EQ(Count(connecting, "%"), 2u);

        // The fields the code fills, and no other directive.
        const std::pair<int, size_t> fields[] = {
            {kStringReadFailureGoOnConnecting, 0}, {kStringReadFailureGoOnReading, 0},
            {kStringReadFailuresSummary, 1},       {kStringReadFailuresOfCode, 3},
            {kStringMoreNames, 2},                 {kStringLanguageUnknown, 1},
            {kStringLanguageLibraryMissing, 1},    {kStringLanguageLibraryDamaged, 1},
        };
        for (const auto& [id, count] : fields) {
            SCOPED_TRACE(id);
            const std::string text = library->GetString(id);
            EXPECT_EQ(Count(text, "%s"), count);
            EXPECT_EQ(Count(text, "%"), count);
        }
        // The library a damaged one gives way to can start the program.
        EXPECT_TRUE(library->CanStartWith(kCoreStringIds));

        // Every language holds the same texts as the first, so none is
        // missing a translation.
        const auto texts = TextKeys();
        const auto strings = StringKeys(*library);
        if (firstTexts.empty()) {
            firstTexts = texts;
            firstStrings = strings;
        }
        EXPECT_EQ(texts, firstTexts);
        EXPECT_EQ(strings, firstStrings);
    }
}

TEST_F(TextTables, ShippedFilesAreWindows1252WithCrlf)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    SetLanguage("CASTELLANO");
    ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
    EXPECT_EQ(NvTarvikInfo::GetText(kTextParametersCaption), "Par\xE1metros");
    EXPECT_EQ(LoadResourceString(kStringReadParameters), "Leyendo los par\xE1metros...");

    std::vector<std::string> files;
    for (const Language& l : kLanguages) {
        const std::string folder = std::string("lang/") + l.folder + "/";
        files.push_back(folder + kLanguageLibraryMainFile);
        for (const std::string& part : LanguageLibraryParts(testsupport::SourcePath("data/" + folder)))
            files.push_back(folder + part);
    }
    for (const char* file : {"IDIOMA/CASTELLANO.LEN", "IDIOMA/ENGLISH.LEN", "IDIOMA/EUSKERA.LEN",
                             "ERROR/COMERROR.CAS", "ERROR/COMERROR.ENG", "ERROR/COMERROR.EUS", "Config/Tarvik.ini",
                             "Config/ports.ini"})
        files.push_back(file);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto bytes = win::ReadFileBytes(testsupport::SourcePath(std::string("data/") + file));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(Count(*bytes, "\n"), Count(*bytes, "\r\n")) << "every line ends in CR LF";
        EXPECT_EQ(bytes->find("\xC3"), std::string::npos) << "no UTF-8 sequences";
    }
}
