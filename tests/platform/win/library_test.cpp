#include "platform/win/library.h"

#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using testsupport::TempDir;
using win::Library;

// The full path of the C library this test runs with; loading it again only
// takes another reference, so the test loads a real library safely.
std::string LoadedLibraryPath(const char* stem)
{
    struct Search {
        const char* stem;
        std::string path;
    } search{stem, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* name = info->dlpi_name;
            if (name != nullptr && name[0] == '/' && std::strstr(name, s->stem) != nullptr) {
                s->path = name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.path;
}

class ProgramFolderGuard {
public:
    explicit ProgramFolderGuard(const std::string& folder) { win::SetProgramFolder(folder); }
    ~ProgramFolderGuard() { win::SetProgramFolder(""); }
};

TEST(Library, LoadsByFullPathAndFindsExports)
{
    std::string libc = LoadedLibraryPath("/libc.so");
    ASSERT_FALSE(libc.empty());
    Library lib;
    ASSERT_TRUE(lib.Load(libc)) << lib.Error();
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(lib.Path(), libc);
    EXPECT_TRUE(lib.Error().empty());

    auto* length = lib.Function<size_t(const char*)>("strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("Scopefix"), 8u);

    // A missing export is an ordinary answer and leaves the library usable.
    EXPECT_EQ(lib.Symbol("Scopefix"), nullptr);
    EXPECT_EQ(lib.Symbol(nullptr), nullptr);
    EXPECT_NE(lib.Symbol("strlen"), nullptr);

    // Moving hands the library over; the source is empty and harmless.
    Library moved = std::move(lib);
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_EQ(lib.Symbol("strlen"), nullptr);
    EXPECT_NE(moved.Symbol("strlen"), nullptr);
    moved.Unload();
    moved.Unload();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.Symbol("strlen"), nullptr);
}

TEST(Library, WhatCannotBeLoadedIsReportedNotFatal)
{
    TempDir dir;
    std::string text = dir.Write("Scopefix.so", "not a shared object");
    std::string libc = LoadedLibraryPath("/libc.so");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", dir / "missing.so"},
        {"missing folder", "/nonexistent/folder/Scopefix.so"},
        {"folder", dir.Path()},
        {"not a library", text},
        {"empty", ""},
        // Would go through the library search path, which may hold anything.
        {"bare name", "libc.so.6"},
        {"relative", "./Scopefix.so"},
        {"NUL inside", libc + std::string("\0x", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library lib;
        EXPECT_FALSE(lib.Load(c.path));
        EXPECT_FALSE(lib.IsLoaded());
        EXPECT_FALSE(lib.Error().empty());
        EXPECT_EQ(lib.Symbol("strlen"), nullptr);
    }

    // A failed load unloads what was loaded before.
    Library lib;
    ASSERT_TRUE(lib.Load(libc));
    EXPECT_FALSE(lib.Load(dir / "missing.so"));
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_TRUE(lib.Path().empty());
}

TEST(Library, ProgramFolderLibrariesByName)
{
    TempDir dir;
    ProgramFolderGuard folder(dir.Path());
    std::string libc = LoadedLibraryPath("/libc.so");
    ASSERT_FALSE(libc.empty());
    ASSERT_EQ(::symlink(libc.c_str(), (dir / "CrashRpt.so").c_str()), 0);
    dir.MakeFolder("plugins");

    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {"CrashRpt", true},      // ".so" is added
        {"crashrpt", true},      // case does not matter
        {"CRASHRPT.SO", true},
        {"CrashRpt.dll", false}, // an extension of its own is kept
        {"Scopefix", false},     // absent: the feature is skipped
        {"plugins/CrashRpt", false},
        {"..\\CrashRpt", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library lib;
        EXPECT_EQ(lib.LoadFromProgramFolder(c.name), c.loads) << lib.Error();
        EXPECT_EQ(lib.Symbol("strlen") != nullptr, c.loads);
        EXPECT_EQ(lib.Error().empty(), c.loads);
    }
}

}  // namespace
