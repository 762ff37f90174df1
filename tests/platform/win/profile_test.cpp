#include "platform/win/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/win/paths.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

using testsupport::TempDir;

namespace {

using testsupport::RunUnprivileged;

using namespace std::string_literals;


const std::string kSettings =
    "; leading comment\r\n"
    "Orphan=before any section\r\n"
    "[General]\r\n"
    "Name = Drive One  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mismatch=\"abc'\r\n"
    "Lone=\"\r\n"
    "Inline=5 ; not a comment\r\n"
    "Equals=a=b=c\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "  Indented\t=  yes\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "  ; Hidden=comment\r\n"
    "=no key\r\n"
    "Latin=\xe1\xf1\xff\x80\x81\r\n"
    "[Broken\r\n"
    "AfterBroken=1\r\n"
    "[  Spaced Section  ] trailing text\r\n"
    "Key=spaced\r\n"
    "[general]\r\n"
    "Name=second section\r\n"
    "Other=only in second\r\n";

struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultText;
    std::string expected;
};

TEST(ProfileRead, ValuesFollowWindowsRules)
{
    const ReadCase cases[] = {
        {"key and value trimmed", "General", "Name", "d", "Drive One"},
        {"names ignore case", "GENERAL", "nAME", "d", "Drive One"},
        {"caller names trimmed", " General ", "\tName ", "d", "Drive One"},
        {"double quotes removed", "General", "Quoted", "d", "  spaced  "},
        {"single quotes removed", "General", "Single", "d", "x"},
        {"mismatched quotes kept", "General", "Mismatch", "d", "\"abc'"},
        {"lone quote kept", "General", "Lone", "d", "\""},
        {"inline semicolon is value", "General", "Inline", "d", "5 ; not a comment"},
        {"first equals splits", "General", "Equals", "d", "a=b=c"},
        {"empty value is not the default", "General", "Empty", "d", ""},
        {"line without equals reads empty", "General", "NoEquals", "d", ""},
        {"indented key with tab", "General", "Indented", "d", "yes"},
        {"first duplicate key wins", "General", "Dup", "d", "first"},
        {"comment line is no key", "General", "Hidden", "d", "d"},
        {"comment text is no key", "General", "; Hidden", "d", "d"},
        {"empty key is no key", "General", "", "d", "d"},
        {"cp1252 bytes untouched", "General", "Latin", "d", "\xe1\xf1\xff\x80\x81"},
        {"bracket without close is no section", "General", "AfterBroken", "d", "1"},
        {"no section called Broken", "Broken", "AfterBroken", "d", "d"},
        {"section name trimmed", "Spaced Section", "Key", "d", "spaced"},
        {"only first duplicate section searched", "General", "Other", "d", "d"},
        {"lines before any section unread", "", "Orphan", "d", "d"},
        {"missing key gives default", "General", "Nope", "dflt", "dflt"},
        {"default loses trailing blanks only", "General", "Nope", "  dflt \t ", "  dflt"},
        {"missing section gives default", "Nope", "Name", "dflt", "dflt"},
        {"null default is empty", "Nope", "Name", nullptr, ""},
    };
    TempDir dir;
    auto file = dir.Write("Tarvik.ini", kSettings);
    const win::ProfileSnapshot snapshot(file);
    for (const auto& c : cases) {
        EXPECT_EQ(win::GetPrivateProfileString(c.section, c.key, c.defaultText, file), c.expected) << c.name;
        EXPECT_EQ(snapshot.GetString(c.section, c.key, c.defaultText), c.expected) << c.name;
        char buffer[64];
        uint32_t n = win::GetPrivateProfileString(c.section, c.key, c.defaultText, buffer, sizeof buffer, file);
        EXPECT_EQ(std::string(buffer, n), c.expected) << c.name;
        EXPECT_EQ(buffer[n], '\0') << c.name;
    }
}

TEST(ProfileRead, LineEndsAndOddBytes)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;  // [S] k
    } cases[] = {
        {"lf", "[S]\nk=v\n", "v"},
        {"crlf", "[S]\r\nk=v\r\n", "v"},
        {"mixed", "[A]\r\nk=a\n[S]\nj=1\r\nk=v\n", "v"},
        {"no final line end", "[S]\r\nk=v", "v"},
        {"cr at the very end", "[S]\r\nk=v\r", "v"},
        {"nul bytes kept", "[S]\r\nk=a\0b\r\n"s, "a\0b"s},
        {"binary around", "\x00\xff\x01[\r\n\xfe=\x00\r\n[S]\r\nk=v\r\n\x7f\x80"s, "v"},
        {"huge line", "[S]\r\nk=" + std::string(3'000'000, 'x') + "\r\n", std::string(3'000'000, 'x')},
        {"empty file", "", "missing"},
        {"only blanks and comments", "\r\n  \r\n;[S]\r\n", "missing"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.Write("f.ini", c.bytes);
        EXPECT_EQ(win::GetPrivateProfileString("S", "k", "missing", file), c.expected) << c.name;
    }
}

TEST(ProfileRead, MissingOrUnreadableFileGivesDefaults)
{
    TempDir dir;
    dir.MakeFolder("folder.ini");
    for (auto file : {dir / "none.ini", dir / "no/such/folder.ini", dir / "folder.ini"}) {
        EXPECT_EQ(win::GetPrivateProfileString("S", "k", "dflt ", file), "dflt") << file;
        EXPECT_EQ(win::GetPrivateProfileInt("S", "k", -5, file), -5) << file;
        EXPECT_TRUE(win::GetPrivateProfileSectionNames(file).empty()) << file;
        char buffer[8] = "#######";
        EXPECT_EQ(win::GetPrivateProfileString(nullptr, nullptr, "dflt", buffer, sizeof buffer, file), 0u);
        EXPECT_EQ(std::string(buffer, 2), "\0\0"s);
    }
}

// Buffer rules for one value: truncation to size-1, and nothing written past size.
TEST(ProfileRead, ValueFitsBufferSize)
{
    const struct {
        const char* name;
        const char* key;
        uint32_t size;
        uint32_t result;
        std::string bytes;  // what the buffer holds afterwards, up to its end
    } cases[] = {
        {"room to spare", "k", 10, 6, "abcdef\0###"s},
        {"exact fit", "k", 7, 6, "abcdef\0"s},
        {"one short", "k", 6, 5, "abcde\0"s},
        {"size two", "k", 2, 1, "a\0"s},
        {"size one", "k", 1, 0, "\0"s},
        {"size zero writes nothing", "k", 0, 0, ""},
        {"default truncated too", "none", 4, 3, "def\0"s},
        {"empty value", "e", 3, 0, "\0##"s},
    };
    TempDir dir;
    auto file = dir.Write("f.ini", "[S]\r\nk=abcdef\r\ne=\r\n");
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(win::GetPrivateProfileString("S", c.key, "defaults", buffer, c.size, file), c.result) << c.name;
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.name;
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size), std::string(sizeof buffer - c.size, '#'))
            << c.name << ": written past size";
    }
}

TEST(ProfileRead, ListingsFitBufferSize)
{
    const struct {
        const char* name;
        const char* section;
        uint32_t size;
        uint32_t result;
        std::string bytes;
    } cases[] = {
        {"sections with room", nullptr, 12, 5, "A\0Bb\0\0"s},
        {"sections exact fit", nullptr, 6, 5, "A\0Bb\0\0"s},
        {"sections one short cuts last name", nullptr, 5, 3, "A\0B\0\0"s},
        {"cut just after a name", nullptr, 4, 2, "A\0\0\0"s},
        {"cut inside first name", nullptr, 3, 1, "A\0\0"s},
        {"size two", nullptr, 2, 0, "\0\0"s},
        {"size one", nullptr, 1, 0, "\0"s},
        {"size zero writes nothing", nullptr, 0, 0, ""},
        {"keys once each in file order", "a", 12, 6, "k1\0K2\0\0"s},
        {"keys one short", "A", 6, 4, "k1\0K\0\0"s},
        {"keys of empty section", "Bb", 4, 0, "\0\0"s},
        {"keys of missing section ignore default", "Zz", 8, 0, "\0\0"s},
    };
    TempDir dir;
    // "[a]" repeats A, "[]" cannot be listed, "[no close" is no section.
    auto file = dir.Write("f.ini", "x=0\r\n[A]\r\nk1=1\r\nK2=2\r\nK1=dup\r\n;c=1\r\n[Bb]\r\n[a]\r\nx=1\r\n[]\r\ne=1\r\n[no close\r\n");
    for (const auto& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(win::GetPrivateProfileString(c.section, nullptr, "dflt", buffer, c.size, file), c.result) << c.name;
        EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.name;
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size), std::string(sizeof buffer - c.size, '#'))
            << c.name << ": written past size";
    }
    EXPECT_EQ(win::GetPrivateProfileString(nullptr, "ignored", nullptr, file), "A\0Bb\0"s);
    EXPECT_EQ(win::GetPrivateProfileString("A", nullptr, nullptr, file), "k1\0K2\0"s);
    EXPECT_EQ(win::GetPrivateProfileSectionNames(file), (std::vector<std::string>{"A", "Bb"}));
    EXPECT_EQ(win::GetPrivateProfileKeys("a", file), (std::vector<std::string>{"k1", "K2"}));
    EXPECT_TRUE(win::GetPrivateProfileKeys("Zz", file).empty());
}

TEST(ProfileRead, IntegersReadLeadingDecimalNumber)
{
    const struct {
        const char* value;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"12abc", 12},
        {"1.9", 1},
        {"0x10", 0},
        {"\"15\"", 15},
        {"' 3'", 3},
        {"abc", 77},
        {"", 77},
        {"-", 77},
        {"- 5", 77},
        {"+-5", 77},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999999", INT32_MIN},
    };
    std::string bytes = "[N]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        bytes += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    TempDir dir;
    auto file = dir.Write("n.ini", bytes);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(win::GetPrivateProfileInt("N", ("k" + std::to_string(i)).c_str(), 77, file), cases[i].expected)
            << "value \"" << cases[i].value << '"';
    EXPECT_EQ(win::GetPrivateProfileInt("N", "missing", 77, file), 77);
    EXPECT_EQ(win::GetPrivateProfileInt("Missing", "k0", 77, file), 77);
    EXPECT_EQ(win::GetPrivateProfileInt("N", nullptr, 77, file), 77);
    EXPECT_EQ(win::GetPrivateProfileInt(nullptr, "k0", 77, file), 77);
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    bool ok;
    std::string after;
};

TEST(ProfileWrite, EditsKeepEverythingElse)
{
    const WriteCase cases[] = {
        {"replace in place with the file's spelling", "[A]\r\n; c\r\n  Key = old ; x\r\nz=1\r\n", "a", "KEY", "new",
         true, "[A]\r\n; c\r\nKey=new\r\nz=1\r\n"},
        {"replace keeps lf line end", "[A]\nk=1\nz=2\n", "A", "k", "9", true, "[A]\nk=9\nz=2\n"},
        {"replace last line without line end", "[A]\r\nk=1", "A", "k", "2", true, "[A]\r\nk=2"},
        {"replace line without equals", "[A]\r\nflag\r\n", "A", "flag", "1", true, "[A]\r\nflag=1\r\n"},
        {"replace only the first duplicate", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "3", true, "[A]\r\nk=3\r\nk=2\r\n"},
        {"replace in first duplicate section", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k", "3", true,
         "[A]\r\nk=3\r\n[a]\r\nk=2\r\n"},
        {"empty value", "[A]\r\nk=1\r\n", "A", "k", "", true, "[A]\r\nk=\r\n"},
        {"same value writes the same bytes", "[A]\r\nk=1\r\n", "A", "k", "1", true, "[A]\r\nk=1\r\n"},
        {"new key after last key before blanks and comments", "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n", "A",
         "n", "5", true, "[A]\r\nx=1\r\nn=5\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"},
        {"new key after key line without equals", "[A]\r\nx=1\r\nflag\r\n; c\r\n", "A", "n", "5", true,
         "[A]\r\nx=1\r\nflag\r\nn=5\r\n; c\r\n"},
        {"new key in section without keys", "[A]\r\n\r\n[B]\r\n", "A", "n", "5", true, "[A]\r\nn=5\r\n\r\n[B]\r\n"},
        {"new key in first duplicate section", "[A]\r\nx=1\r\n[B]\r\n[a]\r\n", "a", "n", "5", true,
         "[A]\r\nx=1\r\nn=5\r\n[B]\r\n[a]\r\n"},
        {"new key after last line without line end", "[A]\r\nx=1", "A", "n", "5", true, "[A]\r\nx=1\r\nn=5\r\n"},
        {"new key after section line ending in cr", "[A]\r", "A", "n", "5", true, "[A]\r\nn=5\r\n"},
        {"new key in lf file is crlf", "[A]\nx=1\n", "A", "n", "5", true, "[A]\nx=1\nn=5\r\n"},
        {"new section appended", "; top\r\n[A]\r\nx=1\r\n\r\n", "B", "k", "v", true,
         "; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new section after last line without line end", "[A]\r\nx=1", "B", "k", "v", true,
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"keys before any section are not a section", "k=1\r\n", "", "k", "2", true, "k=1\r\n[]\r\nk=2\r\n"},
        {"caller names trimmed", "[A]\r\n", " A ", " k\t", "v", true, "[A]\r\nk=v\r\n"},
        {"unknown and binary lines kept", "[A]\r\n\x01\x00junk\r\n[broken\r\nx=1\r\n"s, "A", "x", "2", true,
         "[A]\r\n\x01\x00junk\r\n[broken\r\nx=2\r\n"s},
        {"delete key in first section only", "[A]\r\nx=1\r\n; keep\r\nk=2\r\nK=3\r\n[B]\r\nk=4\r\n", "A", "k",
         nullptr, true, "[A]\r\nx=1\r\n; keep\r\n[B]\r\nk=4\r\n"},
        {"delete missing key", "[A]\r\nx=1\r\n", "A", "k", nullptr, true, "[A]\r\nx=1\r\n"},
        {"delete key of missing section", "[A]\r\nk=1\r\n", "B", "k", nullptr, true, "[A]\r\nk=1\r\n"},
        {"delete section up to the next", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n; about C\r\n\r\n[C]\r\nz=3\r\n", "b",
         nullptr, "ignored", true, "[A]\r\nx=1\r\n[C]\r\nz=3\r\n"},
        {"delete section and its duplicates", "[B]\r\ny=1\r\n[A]\r\n[ b ]\r\ny=2\r\n", "B", nullptr, nullptr, true,
         "[A]\r\n"},
        {"delete missing section", "[A]\r\n", "B", nullptr, nullptr, true, "[A]\r\n"},
        {"null section refused", "[A]\r\n", nullptr, "k", "v", false, "[A]\r\n"},
        {"line break in value refused", "[A]\r\n", "A", "k", "a\r\n[Evil]\r\nx=1", false, "[A]\r\n"},
        {"lone cr in value refused", "[A]\r\n", "A", "k", "a\rb", false, "[A]\r\n"},
        {"equals in key refused", "[A]\r\n", "A", "a=b", "v", false, "[A]\r\n"},
        {"comment key refused", "[A]\r\n", "A", ";k", "v", false, "[A]\r\n"},
        {"bracket key refused", "[A]\r\n", "A", "[k]", "v", false, "[A]\r\n"},
        {"empty key refused", "[A]\r\n", "A", " ", "v", false, "[A]\r\n"},
        {"bracket in section refused", "[A]\r\n", "A]x", "k", "v", false, "[A]\r\n"},
        {"line break in section refused", "[A]\r\n", "A\nB", nullptr, nullptr, false, "[A]\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.Write("f.ini", c.before);
        EXPECT_EQ(win::WritePrivateProfileString(c.section, c.key, c.value, file), c.ok) << c.name;
        EXPECT_EQ(dir.Read("f.ini"), c.after) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.name << ": stray file";
    }
}

TEST(ProfileWrite, WrittenValuesReadBack)
{
    TempDir dir;
    auto file = dir / "f.ini";
    ASSERT_TRUE(win::WritePrivateProfileString("COM", "Port", "3", file));
    ASSERT_TRUE(win::WritePrivateProfileString("com", "SPEED", "19200", file));
    ASSERT_TRUE(win::WritePrivateProfileString("USER", "Language", "Espa\xf1ol ; x", file));
    ASSERT_TRUE(win::WritePrivateProfileString("COM", "port", "4", file));
    EXPECT_EQ(dir.Read("f.ini"), "[COM]\r\nPort=4\r\nSPEED=19200\r\n[USER]\r\nLanguage=Espa\xf1ol ; x\r\n");
    EXPECT_EQ(win::GetPrivateProfileInt("Com", "Port", 0, file), 4);
    EXPECT_EQ(win::GetPrivateProfileString("user", "language", "", file), "Espa\xf1ol ; x");

    ASSERT_TRUE(win::WritePrivateProfileString("COM", "Port", nullptr, file));
    EXPECT_EQ(win::GetPrivateProfileInt("COM", "Port", -1, file), -1);
    ASSERT_TRUE(win::WritePrivateProfileString("COM", nullptr, nullptr, file));
    EXPECT_EQ(win::GetPrivateProfileSectionNames(file), (std::vector<std::string>{"USER"}));
}

TEST(ProfileWrite, CreatesFileButNeverFolder)
{
    TempDir dir;
    EXPECT_TRUE(win::WritePrivateProfileString("S", "k", "v", dir / "new.ini"));
    EXPECT_EQ(dir.Read("new.ini"), "[S]\r\nk=v\r\n");

    EXPECT_FALSE(win::WritePrivateProfileString("S", "k", "v", dir / "Config/Tarvik.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Config"));

    EXPECT_TRUE(win::WritePrivateProfileString("S", "k", nullptr, dir / "gone.ini")) << "nothing to delete";
    EXPECT_TRUE(win::WritePrivateProfileString("S", nullptr, nullptr, dir / "gone.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.ini")) << "deleting creates no file";

    dir.MakeFolder("folder.ini");
    EXPECT_FALSE(win::WritePrivateProfileString("S", "k", "v", dir / "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

TEST(ProfileWrite, UnreadableFileIsNotReplaced)
{
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    auto file = dir.Write("secret.ini", "[A]\r\nx=1\r\n");
    ::chmod(file.c_str(), 0200);
    if (::geteuid() != 0)
        ::chmod(file.c_str(), 0);
    bool refused = RunUnprivileged([&] { return !win::WritePrivateProfileString("A", "k", "v", file); });
    EXPECT_TRUE(refused) << "a file that cannot be read must not be overwritten with a fresh one";
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(dir.Read("secret.ini"), "[A]\r\nx=1\r\n");
}

TEST(ProfileWrite, FailedSaveLeavesOldFileWhole)
{
    TempDir dir;
    auto folder = dir.MakeFolder("ro");
    auto file = dir.Write("ro/Tarvik.ini", "[USER]\r\nLanguage=ENGLISH\r\n");
    ::chmod(file.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);
    bool refused = RunUnprivileged([&] {
        return win::GetPrivateProfileString("USER", "Language", "", file) == "ENGLISH" &&
               !win::WritePrivateProfileString("USER", "Language", "SPANISH", file);
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(refused) << "a save that cannot happen must report failure";
    EXPECT_EQ(dir.Read("ro/Tarvik.ini"), "[USER]\r\nLanguage=ENGLISH\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
}

// A file read before is taken from memory only while it is unchanged: every
// way of changing it, even one that keeps its size and modification time,
// is seen by the next call.
TEST(ProfileRead, AChangedFileIsReadAgain)
{
    TempDir dir;
    const std::string file = dir / "s.ini";
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // Old enough for the parsed copy to be kept (the change time is now, so
    // wait past the file clock's margin too).
    auto settle = [&] {
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    };
    auto read = [&] { return win::GetPrivateProfileString("S", "k", "gone", file); };

    dir.Write("s.ini", "[S]\nk=one\n");
    settle();
    EXPECT_EQ(read(), "one");
    EXPECT_EQ(read(), "one");
    dir.Write("s.ini", "[S]\nk=two\n");  // in place, same size, at once
    EXPECT_EQ(read(), "two");
    settle();
    EXPECT_EQ(read(), "two");
    dir.Write("s.ini", "[S]\nk=six\n");  // same size, and the old times put back
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
    EXPECT_EQ(read(), "six");
    EXPECT_EQ(win::GetPrivateProfileKeys("S", file), std::vector<std::string>{"k"});
    settle();
    EXPECT_EQ(read(), "six");
    dir.Write("t.ini", "[S]\nk=ten\n[T]\n");  // another file renamed over it
    std::filesystem::rename(dir / "t.ini", file);
    EXPECT_EQ(read(), "ten");
    EXPECT_EQ(win::GetPrivateProfileSectionNames(file), (std::vector<std::string>{"S", "T"}));
    settle();
    EXPECT_TRUE(win::WritePrivateProfileString("S", "k", "eleven", file));
    EXPECT_EQ(read(), "eleven");
    std::filesystem::remove(file);
    EXPECT_EQ(read(), "gone");
}

// A snapshot answers from the file as it was when it was made, however the
// file changes afterwards; a later snapshot sees the change.
TEST(ProfileRead, ASnapshotKeepsTheFileAsItWasRead)
{
    TempDir dir;
    const std::string file = dir / "s.ini";
    dir.Write("s.ini", "[S]\nk=one\n");
    const win::ProfileSnapshot first(file);
    dir.Write("s.ini", "[S]\nk=two\nj=new\n");
    const win::ProfileSnapshot second(file);
    std::filesystem::remove(file);
    const win::ProfileSnapshot gone(file);

    struct Case {
        const char* name;
        const win::ProfileSnapshot& snapshot;
        bool read;
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"first: its value", first, true, "S", "k", "one"},
        {"first: a key added later is missing", first, true, "S", "j", "dflt"},
        {"second: the changed value", second, true, "S", "k", "two"},
        {"second: the added key", second, true, "s", "J", "new"},
        {"after removal: the default", gone, false, "S", "k", "dflt"},
        {"null section: the default", second, true, nullptr, "k", "dflt"},
        {"null key: the default", second, true, "S", nullptr, "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.snapshot.Read(), c.read) << c.name;
        EXPECT_EQ(c.snapshot.GetString(c.section, c.key, "dflt  "), c.expected) << c.name;
    }
}

TEST(ProfilePaths, ProgramPathsResolveWithoutCase)
{
    TempDir dir;
    win::SetProgramFolder(dir.Path());
    dir.Write("config/TARVIK.INI", "[USER]\r\nLanguage=ENGLISH\r\n");
    EXPECT_EQ(win::GetPrivateProfileString("USER", "Language", "", "Config\\Tarvik.ini"), "ENGLISH");
    EXPECT_TRUE(win::WritePrivateProfileString("USER", "Language", "BASQUE", "CONFIG\\tarvik.ini"));
    EXPECT_EQ(dir.Read("config/TARVIK.INI"), "[USER]\r\nLanguage=BASQUE\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"), {}), 1) << "no second file";
    win::SetProgramFolder("");
}

}  // namespace
