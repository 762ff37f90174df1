#include "platform/win/paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

using testsupport::TempDir;

namespace {

// Restores the program folder and TARVIK_HOME a test changed.
class ProgramFolderGuard {
public:
    ProgramFolderGuard()
    {
        if (const char* home = std::getenv("TARVIK_HOME"))
            home_ = home;
    }
    ~ProgramFolderGuard()
    {
        win::SetProgramFolder("");
        if (home_)
            setenv("TARVIK_HOME", home_->c_str(), 1);
        else
            unsetenv("TARVIK_HOME");
    }

private:
    std::optional<std::string> home_;
};

std::string ToBackslashes(std::string path)
{
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// A program folder as the data ship it, with mixed case.
void LayOutTree(const TempDir& dir)
{
    dir.Write("DESCRIP/0602/par.dsc", "par");
    dir.Write("Config/Tarvik.ini", "[X]\r\n");
    dir.MakeFolder("TMP");
    // Three entries that differ only in case: byte order puts SAME first.
    dir.Write("dup/same.txt", "lower");
    dir.Write("dup/Same.txt", "mixed");
    dir.Write("dup/SAME.txt", "upper");
}

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardMatch, FollowsWindowsFileSearchRules)
{
    const WildcardCase cases[] = {
        // '*' any run, points included
        {"*", "README", true},
        {"*", "a.b.c", true},
        {"a*c", "ac", true},
        {"a*c", "abbc", true},
        {"a*c", "abcd", false},
        {"*a*", "bab", true},
        {"**", "x", true},
        // "*.*" every name, with or without a point
        {"*.*", "README", true},
        {"*.*", "a.txt", true},
        {"*.*", ".profile", true},
        // a final '.' asks for names without a point
        {"*.", "README", true},
        {"*.", "a.txt", false},
        {"*.", ".profile", false},
        {"README.", "README", true},
        {"README.", "README.md", false},
        // '*' before a point stops at the name's last point
        {"*.DSC", "par.dsc", true},
        {"*.DSC", "PAR.DSC", true},
        {"*.DSC", "par.dscx", false},
        {"*.DSC", "pardsc", false},
        {"*.DSC", "a.b.dsc", true},
        {"*.txt", "a.txt.bak", false},
        {"*.LEN", "motor.len", true},
        // trailing '?' may match nothing
        {"AB??", "AB", true},
        {"AB??", "ABC", true},
        {"AB??", "abcd", true},
        {"AB??", "ABCDE", false},
        {"AB??", "A", false},
        {"PUX???", "PUX", true},
        {"PUX???", "PUX1", true},
        {"PUX???", "PUX123", true},
        {"PUX???", "PUX1234", false},
        {"PUX???", "PUXi12", true},
        // '?' before a point may match nothing, never the point itself
        {"??.txt", "a.txt", true},
        {"??.txt", "ab.txt", true},
        {"??.txt", "abc.txt", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "a.c", false},
        {"AB??", "AB.X", false},
        {"*.t?t", "a.txt", true},
        {"*.t?t", "a.tt", false},
        {"a?*", "a", true},
        // '.' before a wildcard: a point, or nothing at the end
        {"BEX*.*", "BEX", true},
        {"BEX*.*", "BEX1.2", true},
        {"BEX*.*", "bex", true},
        {"BEX*.*", "BE", false},
        {"V06.0?", "V06.02", true},
        {"V06.0?", "V06.0", true},
        // plain names, ASCII case only
        {"abc", "ABC", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"\xe9*", "\xc9t\xe9", false},
        {"\xe9*", "\xe9t\xe9", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::WildcardMatch(c.pattern, c.name), c.matches) << '"' << c.pattern << "\" vs \"" << c.name << '"';
}

TEST(WildcardMatch, LongRunsOfStarsFinish)
{
    // A backtracking matcher takes exponential time on these.
    std::string stars(3000, '*');
    std::string as(3000, 'a');
    EXPECT_FALSE(win::WildcardMatch(stars + "b", as));
    EXPECT_TRUE(win::WildcardMatch(stars + "a", as));

    std::string alternating;
    for (int i = 0; i < 500; ++i)
        alternating += "*a";
    EXPECT_FALSE(win::WildcardMatch(alternating + "*b", std::string(2000, 'a')));
    EXPECT_FALSE(win::WildcardMatch(alternating + "*.", std::string(2000, 'a') + ".x"));
}

struct ResolveCase {
    const char* name;
    const char* path;
    const char* expected;  // relative to the tree
};

TEST(ResolvePathIn, MatchesEachComponentWithoutRegardToCase)
{
    TempDir dir;
    LayOutTree(dir);
    const ResolveCase cases[] = {
        {"exact", "DESCRIP/0602/par.dsc", "DESCRIP/0602/par.dsc"},
        {"backslashes, other case", "DESCRIP\\0602\\PAR.DSC", "DESCRIP/0602/par.dsc"},
        {"every component other case", "descrip\\0602\\Par.Dsc", "DESCRIP/0602/par.dsc"},
        {"folder other case", "CONFIG\\TARVIK.INI", "Config/Tarvik.ini"},
        {"missing file kept as spelled", "TMP\\TMP.TMP", "TMP/TMP.TMP"},
        {"missing middle folder", "descrip\\0700\\PAR.DSC", "DESCRIP/0700/PAR.DSC"},
        {"after a miss all kept as spelled", "NEW\\descrip\\par.dsc", "NEW/descrip/par.dsc"},
        {"repeated separators collapse", "DESCRIP\\\\0602//\\par.dsc", "DESCRIP/0602/par.dsc"},
        {"trailing separator dropped", "descrip\\", "DESCRIP"},
        {"dot components passed through", "descrip\\.\\0602\\..\\0602\\PAR.DSC", "DESCRIP/./0602/../0602/par.dsc"},
        {"exact name wins over others", "dup\\same.txt", "dup/same.txt"},
        {"first in byte order among case twins", "DUP\\sAmE.TXT", "dup/SAME.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::ResolvePathIn(dir.Path(), c.path), dir / c.expected) << c.name;

    EXPECT_EQ(win::ResolvePathIn(dir.Path(), ""), dir.Path());
    EXPECT_EQ(win::ResolvePathIn(dir.Path() + "/", "config"), dir / "Config");
}

TEST(ResolvePathIn, AbsolutePathStartsAtTheRoot)
{
    TempDir dir;
    LayOutTree(dir);
    EXPECT_EQ(win::ResolvePathIn("/nowhere", dir.Path() + "/descrip/0602/PAR.DSC"), dir / "DESCRIP/0602/par.dsc");
    EXPECT_EQ(win::ResolvePathIn("/nowhere", ToBackslashes(dir.Path()) + "\\config\\tarvik.INI"),
              dir / "Config/Tarvik.ini");
    EXPECT_EQ(win::ResolvePathIn("/nowhere", "/"), "/");
}

TEST(ListDirectory, NameWithNulByteFindsNothing)
{
    TempDir dir;
    dir.MakeFolder("TMP");
    // The system would see only "TMP"; the name must not stand for that folder.
    EXPECT_TRUE(win::ListDirectory(dir.Path() + "/" + std::string("TMP\0x", 5)).empty());
    EXPECT_TRUE(win::ListDirectory(dir.Path() + "/" + std::string("TMP\0*", 5)).empty());
}

TEST(ResolvePath, OneFileThroughEverySpelling)
{
    ProgramFolderGuard guard;
    TempDir dir;
    LayOutTree(dir);
    win::SetProgramFolder(dir.Path());

    const std::string written = win::ResolvePath("TMP\\tmp.tmp");
    ASSERT_EQ(written, dir / "TMP/tmp.tmp");
    dir.Write("TMP/tmp.tmp", "1.PAR");
    EXPECT_EQ(win::ResolvePath("TMP\\TMP.TMP"), written);
    EXPECT_EQ(win::ResolvePath("tmp/Tmp.Tmp"), written);

    // A file in folders that do not exist yet.
    const std::string fresh = win::ResolvePath("Backup\\Motor\\m1.mot");
    ASSERT_EQ(fresh, dir / "Backup/Motor/m1.mot");
    ASSERT_TRUE(win::CreateParentFolders(fresh));
    dir.Write("Backup/Motor/m1.mot", "motor");
    EXPECT_EQ(win::ResolvePath("BACKUP\\motor\\M1.MOT"), fresh);
    EXPECT_EQ(dir.Read("Backup/Motor/m1.mot"), "motor");
}

TEST(ProgramFolder, OverrideThenEnvironmentThenExecutable)
{
    ProgramFolderGuard guard;
    TempDir dir;

    unsetenv("TARVIK_HOME");
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(win::ProgramFolder(), exe.parent_path().string());

    setenv("TARVIK_HOME", "", 1);
    EXPECT_EQ(win::ProgramFolder(), exe.parent_path().string()) << "empty TARVIK_HOME is not set";

    setenv("TARVIK_HOME", (dir.Path() + "//").c_str(), 1);
    EXPECT_EQ(win::ProgramFolder(), dir.Path());

    win::SetProgramFolder(dir.Path() + "/sub/");
    EXPECT_EQ(win::ProgramFolder(), dir / "sub");

    win::SetProgramFolder("");
    EXPECT_EQ(win::ProgramFolder(), dir.Path());
}

TEST(CreateParentFolders, CreatesWhatIsMissing)
{
    TempDir dir;
    dir.Write("file", "x");
    EXPECT_TRUE(win::CreateParentFolders(dir / "a/b/c/f.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/b/c/f.txt"));
    EXPECT_TRUE(win::CreateParentFolders(dir / "a/b/c/g.txt")) << "existing folders";
    EXPECT_FALSE(win::CreateParentFolders(dir / "file/sub/f.txt")) << "a file in the way";
    EXPECT_FALSE(win::CreateParentFolders(dir / "file/f.txt")) << "parent is a file";
    EXPECT_TRUE(win::CreateParentFolders("f.txt")) << "working folder";
    EXPECT_TRUE(win::CreateParentFolders("/f.txt")) << "root";
}

TEST(CreateParentFolders, FalseWhereTheUserMayNotWrite)
{
    TempDir dir;  // mode 0700, owned by the test's user
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        if (getuid() == 0)
            _exit(2);
        _exit(win::CreateParentFolders(dir / "a/b/f.txt") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}

struct ListCase {
    const char* name;
    std::string pattern;
    std::vector<std::string> expected;
};

std::vector<std::string> Names(const std::vector<win::DirEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    return names;
}

TEST(ListDirectory, MatchingEntriesSortedWithoutRegardToCase)
{
    ProgramFolderGuard guard;
    TempDir dir;
    win::SetProgramFolder(dir.Path());
    for (const char* folder : {"PUX", "PUX1", "PUX123", "PUX1234", "PUXi12", "BEX", "BEX1.2"})
        dir.MakeFolder(std::string("DESCRIP/") + folder);
    dir.Write("DESCRIP/a.txt", "");
    dir.Write("DESCRIP/readme", "");
    dir.Write("Sort/B.dat", "");
    dir.Write("Sort/a.dat", "");
    dir.Write("Sort/C.dat", "");
    dir.Write("Sort/_x.dat", "");
    dir.Write("Tarvik.ini", "");

    const ListCase cases[] = {
        {"three optional characters", "DESCRIP\\PUX???", {"PUX", "PUX1", "PUX123", "PUXi12"}},
        {"folder in other case", "descrip\\bex*.*", {"BEX", "BEX1.2"}},
        {"names without a point", "Descrip\\*.",
         {"BEX", "PUX", "PUX1", "PUX123", "PUX1234", "PUXi12", "readme"}},
        {"every name", "DESCRIP/*.*",
         {"a.txt", "BEX", "BEX1.2", "PUX", "PUX1", "PUX123", "PUX1234", "PUXi12", "readme"}},
        {"case-free order", "SORT\\*.DAT", {"a.dat", "B.dat", "C.dat", "_x.dat"}},
        {"plain name other case", "descrip\\A.TXT", {"a.txt"}},
        {"plain name missing", "DESCRIP\\none.txt", {}},
        {"missing folder", "MISSING\\*.*", {}},
        {"empty pattern", "DESCRIP\\", {}},
        {"bare pattern in program folder", "*.INI", {"Tarvik.ini"}},
        {"absolute path", dir.Path() + "/descrip/*.TXT", {"a.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(win::ListDirectory(c.pattern)), c.expected) << c.name;
}

TEST(ListDirectory, GivesKindAndSize)
{
    TempDir dir;
    dir.Write("d/file.par", "12345");
    dir.MakeFolder("d/sub.par");
    std::filesystem::create_symlink(dir / "d/gone", dir / "d/link.par");

    auto entries = win::ListDirectory(dir / "d/*.PAR");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "file.par");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[1].name, "link.par") << "a dangling link is listed";
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[1].size, 0u);
    EXPECT_EQ(entries[2].name, "sub.par");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_EQ(entries[2].size, 0u);
}

TEST(JoinPath, OneSeparator)
{
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a//", "/b", "a/b"},
        {"/", "b", "/b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"a", "b/c", "a/b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

}  // namespace
