#include "platform/win/instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

using testsupport::TempDir;

namespace {

constexpr uid_t kOtherUser = testsupport::kUnprivilegedUser;
using testsupport::UnprivilegedProcess;

// Sets an environment variable for one scope; unset when value is null.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};


// A program folder that two users can both work in.
std::string SharedTmp(const TempDir& dir)
{
    const std::string tmp = dir.MakeFolder("TMP");
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(tmp.c_str(), 01777);
    return tmp + "/TarvikSetup.lock";
}

TEST(FolderLock, OneHolderAtATimeAndTheFileStays)
{
    TempDir dir;
    const std::string path = SharedTmp(dir);
    win::FolderLock first;
    EXPECT_EQ(first.TryLock(path), win::FolderLock::State::Held);
    EXPECT_EQ(first.TryLock(path), win::FolderLock::State::Held) << "a held lock is kept";
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "other users must be able to open it";
    {
        win::FolderLock second;
        EXPECT_EQ(second.TryLock(path), win::FolderLock::State::InUse);
    }
    first.Release();
    EXPECT_TRUE(std::filesystem::exists(path));
    win::FolderLock third;
    EXPECT_EQ(third.TryLock(path), win::FolderLock::State::Held);
}

TEST(FolderLock, WhatStandsAtTheLockFile)
{
    TempDir dir;
    const std::string tmp = dir.MakeFolder("TMP");
    dir.MakeFolder("TMP/folder.lock");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "TMP/link.lock");
    win::FolderLock lock;
    EXPECT_EQ(lock.TryLock(tmp + "/folder.lock"), win::FolderLock::State::InUse);
    EXPECT_EQ(lock.TryLock(tmp + "/link.lock"), win::FolderLock::State::InUse) << "a link is never followed";
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    EXPECT_EQ(lock.TryLock(dir / "missing/TarvikSetup.lock"), win::FolderLock::State::Unavailable);
}

TEST(FolderLock, HoldsAcrossUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a second user";
    TempDir dir;
    const std::string path = SharedTmp(dir);
    {
        // The other user's instance came first and made the file.
        UnprivilegedProcess other([&] {
            static win::FolderLock held;
            return held.TryLock(path) == win::FolderLock::State::Held;
        });
        ASSERT_TRUE(other.Ok());
        win::FolderLock mine;
        EXPECT_EQ(mine.TryLock(path), win::FolderLock::State::InUse);
    }
    // Ours first, with a umask that keeps the file from others.
    const mode_t mask = ::umask(077);
    std::filesystem::remove(path);
    win::FolderLock mine;
    ASSERT_EQ(mine.TryLock(path), win::FolderLock::State::Held);
    ::umask(mask);
    UnprivilegedProcess other([&] {
        win::FolderLock theirs;
        return theirs.TryLock(path) == win::FolderLock::State::InUse;
    });
    EXPECT_TRUE(other.Ok());
}

TEST(PrivateRuntimeFolder, OnlyAFolderOfThisUserThatOthersCannotEnter)
{
    TempDir dir;
    const std::string good = dir.MakeFolder("run");
    ::chmod(good.c_str(), 0700);
    const std::string open = dir.MakeFolder("open");
    ::chmod(open.c_str(), 0755);
    const std::string base = dir.MakeFolder("tmp");
    const std::string fallback = base + "/tarvik-" + std::to_string(::geteuid());
    ScopedEnv tmpdir("TMPDIR", base.c_str());

    struct Case {
        const char* name;
        const char* runtime;
        std::function<void()> prepare;  // what stands at the fallback
        std::string expected;
    };
    const Case cases[] = {
        {"runtime folder", good.c_str(), [] {}, good},
        {"runtime folder open to others", open.c_str(), [] {}, fallback},
        {"relative runtime folder", "run", [] {}, fallback},
        {"no runtime folder", nullptr, [] {}, fallback},
        {"fallback of ours open to others is closed", nullptr,
         [&] {
             std::filesystem::create_directory(fallback);
             ::chmod(fallback.c_str(), 0777);
         },
         fallback},
        {"fallback is a link", nullptr, [&] { std::filesystem::create_directory_symlink(good, fallback); }, ""},
        {"fallback is a file", nullptr, [&] { dir.Write("tmp/tarvik-" + std::to_string(::geteuid()), "x"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(fallback);
        c.prepare();
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(win::PrivateRuntimeFolder(), c.expected);
        struct stat st{};
        if (c.expected == fallback) {
            ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
    if (::geteuid() == 0) {
        std::filesystem::remove_all(fallback);
        std::filesystem::create_directory(fallback);
        ::chmod(fallback.c_str(), 0700);
        ASSERT_EQ(::chown(fallback.c_str(), kOtherUser, kOtherUser), 0);
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(win::PrivateRuntimeFolder(), "") << "another user's folder of that name";
    }
}

TEST(PeerUser, NamesTheUserAtTheOtherEnd)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(win::PeerUser(pair[0]), ::geteuid());
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_EQ(win::PeerUser(-1), std::nullopt);

    if (::geteuid() != 0)
        return;
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir / "s";
    UnprivilegedProcess other([&] {
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return server >= 0 && ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               ::chmod(path.c_str(), 0777) == 0 && ::listen(server, 1) == 0;
    });
    ASSERT_TRUE(other.Ok());
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(win::PeerUser(client), kOtherUser);
    ::close(client);
}

}  // namespace
