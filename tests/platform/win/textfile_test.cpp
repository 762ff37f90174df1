#include "platform/win/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

using testsupport::TempDir;

namespace {

using testsupport::RunUnprivileged;

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextReader, SplitsLinesOfEveryEnding)
{
    const LineCase cases[] = {
        {"lf", "a\nb\n", {"a", "b"}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"no final end", "a\nb", {"a", "b"}},
        {"blank lines kept", "a\n\n\r\nb\n", {"a", "", "", "b"}},
        {"lone cr stays", "a\rb\n", {"a\rb"}},
        {"empty file", "", {}},
        {"nul and high bytes", std::string("x\0\xe9\xff\n", 5), {std::string("x\0\xe9\xff", 4)}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto path = dir.Write("f.txt", c.bytes);
        auto lines = win::ReadLines(path);
        ASSERT_TRUE(lines) << c.name;
        EXPECT_EQ(*lines, c.lines) << c.name;
    }
}

TEST(TextReader, MissingFileIsNotOpened)
{
    TempDir dir;
    EXPECT_FALSE(win::ReadLines(dir / "none.txt"));
    EXPECT_FALSE(win::ReadFileBytes(dir / "none.txt"));
    EXPECT_FALSE(win::ReadLines(dir.Path())) << "a folder is not a text file";
    EXPECT_FALSE(win::ReadFileBytes(dir.Path()));
    win::TextReader r;
    EXPECT_FALSE(r.Open(dir / "none.txt"));
    std::string line = "x";
    EXPECT_FALSE(r.ReadLine(line));
    EXPECT_EQ(line, "");
}

TEST(TextWriter, WritesCrlfAndReplacesOnlyOnClose)
{
    TempDir dir;
    auto path = dir.Write("out.txt", "old\r\n");
    win::TextWriter w;
    ASSERT_TRUE(w.Open(path));
    w.Write("a\nb");
    w.WriteLine("c");
    w.Write("\n\n");
    EXPECT_EQ(dir.Read("out.txt"), "old\r\n") << "the old file stays until the new one is whole";
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(dir.Read("out.txt"), "a\r\nbc\r\n\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

TEST(TextWriter, AbandonKeepsOldFile)
{
    TempDir dir;
    auto path = dir.Write("out.txt", "old");
    {
        win::TextWriter w;
        ASSERT_TRUE(w.Open(path));
        w.Write("new");
        w.Abandon();
        EXPECT_FALSE(w.IsOpen());
    }
    EXPECT_EQ(dir.Read("out.txt"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TextWriter, AppendAddsToTheEnd)
{
    TempDir dir;
    auto path = dir.Write("log.txt", "one\r\n");
    win::TextWriter w;
    ASSERT_TRUE(w.Open(path, win::TextWriter::Mode::Append));
    w.WriteLine("two");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(dir.Read("log.txt"), "one\r\ntwo\r\n");
}

TEST(TextWriter, OpenFailureIsNeverSuccess)
{
    TempDir dir;
    win::TextWriter w;
    EXPECT_FALSE(w.Open(dir / "missing-folder/out.txt"));
    w.Write("x");
    EXPECT_FALSE(w.Close());
}

TEST(SaveFileSafely, ReplacesBytesExactlyAndKeepsMode)
{
    TempDir dir;
    auto path = dir.Write("a.ini", "old");
    ::chmod(path.c_str(), 0640);
    std::string bytes("x\r\ny\n\0z", 7);
    std::string error;
    ASSERT_TRUE(win::SaveFileSafely(path, bytes, &error)) << error;
    EXPECT_EQ(dir.Read("a.ini"), bytes);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_TRUE(win::SaveFileSafely(dir / "new.ini", "n"));
    ASSERT_EQ(::stat((dir / "new.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}


TEST(SaveFileSafely, ReadOnlyFolderLeavesOldFileWhole)
{
    TempDir dir;
    auto folder = dir.MakeFolder("ro");
    auto path = dir.Write("ro/Tarvik.ini", "[USER]\r\nLanguage=ENGLISH\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);

    bool refused = RunUnprivileged([&] {
        std::string error;
        bool saved = win::SaveFileSafely(path, "[USER]\r\n", &error);
        return !saved && error.find("ro/Tarvik.ini") != std::string::npos;
    });
    EXPECT_TRUE(refused) << "the save must fail and say which file";
    bool writerRefused = RunUnprivileged([&] {
        win::TextWriter w;
        w.Open(path);
        w.Write("x");
        return !w.Close();
    });
    EXPECT_TRUE(writerRefused);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(dir.Read("ro/Tarvik.ini"), "[USER]\r\nLanguage=ENGLISH\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// What saves leave when their process is killed while they write, one for
// each target (all made by one process, so none removes another's).
std::vector<std::string> LeaveKilledSaves(const std::vector<std::string>& targets)
{
    int names[2];
    if (::pipe(names) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const std::string& target : targets) {
            std::string temp;
            std::FILE* f = win::OpenTempBeside(target, temp);
            if (!f)
                ::_exit(1);
            std::fputs("PP1 10\r\nPP2 2", f);
            std::fflush(f);
            temp += '\n';
            (void)!::write(names[1], temp.c_str(), temp.size());
        }
        ::close(names[1]);
        ::raise(SIGKILL);
    }
    ::close(names[1]);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(names[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    ::close(names[0]);
    ::waitpid(pid, nullptr, 0);
    std::vector<std::string> temps;
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        temps.push_back(all.substr(start, end - start));
    return temps;
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The next save in a folder removes what saves killed there left, and only
// that: a save still writing, other names, other kinds of file and files of
// other modes or users keep theirs.
TEST(TemporaryFiles, NextSaveInTheFolderRemovesWhatKilledSavesLeft)
{
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> saves = {
        {"SaveFileSafely", [](const std::string& path) { return win::SaveFileSafely(path, "new"); }},
        {"TextWriter", [](const std::string& path) {
             win::TextWriter w;
             w.Open(path);
             w.Write("new");
             return w.Close();
         }},
    };
    for (const auto& [how, save] : saves) {
        TempDir dir;
        const std::string target = dir.Write("drive.par", "old");
        const std::vector<std::string> killed =
            LeaveKilledSaves({target, dir / "Tarvik.ini", dir.MakeFolder("sub") + "/drive.par"});
        ASSERT_EQ(killed.size(), 3u) << how;
        for (const std::string& path : killed)
            ASSERT_TRUE(std::filesystem::exists(path)) << how << ": " << path;
        const std::string& killed1 = killed[0];
        const std::string& killed2 = killed[1];
        const std::string& elsewhere = killed[2];

        win::TextWriter live;
        ASSERT_TRUE(live.Open(dir / "live.par"));
        // Past the stream's buffer, so the file on disk is not empty.
        const std::string written(20000, 'x');
        live.Write(written);

        const std::vector<std::string> kept = {
            dir.Write("notes.tmp", "user"),
            dir.Write("drive.par.tmpAB12c", "five letters"),
            dir.Write("drive.par.tmpAB12cde", "seven letters"),
            dir.Write("drive.par.tmp-B12cd", "not a letter"),
            dir.Write(".tmpAB12cd", "nothing before the pattern"),
            dir.Write("shared.par.tmpAB12cd", "mode 0644"),
            dir.Write("fresh.par.tmpAB12cd", ""),
        };
        ::chmod(kept[5].c_str(), 0644);
        for (size_t i = 0; i + 1 < kept.size(); ++i)
            if (i != 5)
                ::chmod(kept[i].c_str(), 0600);
        ::chmod(kept.back().c_str(), 0600);
        const std::string outside = dir.Write("outside.txt", "link target");
        ::chmod(outside.c_str(), 0600);
        std::filesystem::create_symlink(outside, dir / "link.par.tmpAB12cd");
        dir.MakeFolder("folder.par.tmpAB12cd");
        std::string theirs;
        if (::geteuid() == 0) {
            theirs = dir.Write("theirs.par.tmpAB12cd", "another user's");
            ::chmod(theirs.c_str(), 0600);
            ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        }

        ASSERT_TRUE(save(target)) << how;
        EXPECT_EQ(dir.Read("drive.par"), "new") << how;
        const std::set<std::string> names = Names(dir.Path());
        EXPECT_FALSE(names.count(NameOf(killed1))) << how;
        EXPECT_FALSE(names.count(NameOf(killed2))) << how;
        for (const std::string& path : kept) {
            EXPECT_TRUE(names.count(NameOf(path))) << how << ": " << path;
        }
        EXPECT_TRUE(names.count("link.par.tmpAB12cd")) << how;
        EXPECT_TRUE(names.count("folder.par.tmpAB12cd")) << how;
        EXPECT_EQ(dir.Read("outside.txt"), "link target") << how;
        if (!theirs.empty()) {
            EXPECT_TRUE(names.count(NameOf(theirs))) << how;
        }
        EXPECT_TRUE(std::filesystem::exists(elsewhere)) << how << ": only the folder of the save is looked at";

        EXPECT_TRUE(live.Close()) << how << ": a save in progress keeps its file";
        EXPECT_EQ(dir.Read("live.par"), written) << how;
    }
}

}  // namespace
