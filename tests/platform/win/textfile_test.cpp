#include "platform/win/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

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

}  // namespace
