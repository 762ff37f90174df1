#include "platform/serial/PtyLink.h"

#include "platform/serial/PtyPair.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Target(const std::string& link)
{
    std::error_code ec;
    return fs::read_symlink(link, ec).string();
}

TEST(PtyLink, WhatIsNoLinkOfOursIsRefusedAndKept)
{
    testsupport::TempDir dir;
    const std::string file = dir.Write("file", "keep me");
    const std::string folder = dir.MakeFolder("empty");
    const std::string elsewhere = dir / "elsewhere";
    fs::create_symlink(file, elsewhere);
    const std::string climbing = dir / "climbing";
    fs::create_symlink("/dev/pts/../../" + file, climbing);
    for (const std::string& path : {file, folder, elsewhere, climbing}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(serial::PointPtyLink(path, "/dev/pts/7", &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        serial::RemovePtyLink(path, "/dev/pts/7");
    }
    EXPECT_EQ(dir.Read("file"), "keep me");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Target(elsewhere), file);
    EXPECT_TRUE(fs::is_symlink(climbing));
}

TEST(PtyLink, ALinkOfOursIsMadeReplacedAndRemoved)
{
    testsupport::TempDir dir;
    serial::PtyPair first;
    serial::PtyPair second;
    ASSERT_EQ(first.Open(), serial::SerialError::Ok);
    ASSERT_EQ(second.Open(), serial::SerialError::Ok);
    const std::string link = dir / "drive.link";
    std::string error;
    ASSERT_TRUE(serial::PointPtyLink(link, first.SlavePath(), &error)) << error;
    EXPECT_EQ(Target(link), first.SlavePath());
    EXPECT_TRUE(serial::IsPtyLink(link));
    // A hang-up moves the link; nothing is left beside it.
    ASSERT_TRUE(serial::PointPtyLink(link, second.SlavePath(), &error)) << error;
    EXPECT_EQ(Target(link), second.SlavePath());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    // Only a link still naming our port is removed.
    serial::RemovePtyLink(link, first.SlavePath());
    EXPECT_TRUE(fs::is_symlink(link));
    serial::RemovePtyLink(link, second.SlavePath());
    EXPECT_FALSE(fs::is_symlink(link));
    // A dangling link an earlier run left is ours too.
    fs::create_symlink("/dev/pts/999999", link);
    EXPECT_TRUE(serial::PointPtyLink(link, first.SlavePath(), &error)) << error;
    EXPECT_EQ(Target(link), first.SlavePath());
    const std::string missingFolder = dir / "no/such/link";
    EXPECT_FALSE(serial::PointPtyLink(missingFolder, first.SlavePath(), &error));
}

// A run that ends takes its link down before its pseudo-terminal closes:
// the system gives the closed one's number to the next one opened, and
// another run's link to that number must stay.
TEST(PtyLink, AnEndingRunLeavesTheLinkOfTheRunThatGotItsNumber)
{
    testsupport::TempDir dir;
    const std::string link = dir / "drive.link";
    auto ours = std::make_unique<serial::PtyPair>();
    ASSERT_EQ(ours->Open(), serial::SerialError::Ok);
    const std::string number = ours->SlavePath();
    std::string error;
    ASSERT_TRUE(serial::PointPtyLink(link, number, &error)) << error;

    // The other run starts while ours closes: it opens pairs until one has
    // our number (the lowest free one goes first) and points the link at it.
    std::vector<std::unique_ptr<serial::PtyPair>> theirs;
    bool sameNumber = false;
    serial::RemovePtyLinkThenClose(link, number, [&] {
        EXPECT_FALSE(fs::is_symlink(link)) << "the link goes while the pseudo-terminal is still ours";
        ours.reset();
        for (int tries = 0; tries < 64 && !sameNumber; ++tries) {
            auto pair = std::make_unique<serial::PtyPair>();
            if (pair->Open() != serial::SerialError::Ok)
                break;
            sameNumber = pair->SlavePath() == number;
            theirs.push_back(std::move(pair));
        }
        if (sameNumber) {
            ASSERT_TRUE(serial::PointPtyLink(link, number, &error)) << error;
        }
    });
    if (!sameNumber)
        GTEST_SKIP() << "another program took the number first";
    EXPECT_TRUE(fs::is_symlink(link)) << "the other run's link was removed";
    EXPECT_EQ(Target(link), number);
}

}  // namespace
