// The cam-files method's arguments from the dialog's rows, and the answer to
// the editor's temporary-folder request.
#include "setup/motion/debugger/CamFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(CamFileArguments, RowsInOrderAndValuesThatAreNoNumbersPassZero)
{
    const CamFileArguments arguments = CamFileArgumentsOf(
        {{"12", "/p/a.cpj"}, {" 7 ", ""}, {"x", "/p/b.cpj"}, {"3abc", "c"}, {"-1", "d"}, {"", "e"}, {"4294967295", "f"}},
        "/p/out.cam");
    EXPECT_EQ(arguments.values, (std::vector<uint32_t>{12, 7, 0, 0, 0, 0, 4294967295u}));
    EXPECT_EQ(arguments.files, (std::vector<std::string>{"/p/a.cpj", "", "/p/b.cpj", "c", "d", "e", "f"}));
    EXPECT_EQ(arguments.camFile, "/p/out.cam");
}

TEST(CamFileArguments, NoRows)
{
    const CamFileArguments arguments = CamFileArgumentsOf({}, "");
    EXPECT_TRUE(arguments.values.empty());
    EXPECT_TRUE(arguments.files.empty());
}

TEST(TempFolderRequest, BuffersOf259And260)
{
    const std::string folder = "/opt/tarvik/TMP/";
    std::vector<uint8_t> small(259, 0xAA);
    EXPECT_FALSE(AnswerTempFolderRequest(folder, small));
    EXPECT_EQ(small, std::vector<uint8_t>(259, 0xAA));

    std::vector<uint8_t> buffer(260, 0xAA);
    ASSERT_TRUE(AnswerTempFolderRequest(folder, buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "/opt/tarvik/TMP");
    EXPECT_EQ(buffer[16], 0xAA);
}

TEST(TempFolderRequest, PathsTooLongOrEmptyWriteNothing)
{
    std::vector<uint8_t> buffer(400, 0xAA);
    EXPECT_FALSE(AnswerTempFolderRequest("", buffer));
    EXPECT_FALSE(AnswerTempFolderRequest("/" + std::string(260, 'x') + "/", buffer));
    EXPECT_EQ(buffer, std::vector<uint8_t>(400, 0xAA));
    // 260 with its separator is the longest taken.
    const std::string longest = "/" + std::string(258, 'x') + "/";
    ASSERT_TRUE(AnswerTempFolderRequest(longest, buffer));
    EXPECT_EQ(buffer[259], 0);
    // Without a trailing separator nothing is cut off.
    std::vector<uint8_t> exact(260, 0xAA);
    EXPECT_FALSE(AnswerTempFolderRequest("/" + std::string(259, 'x'), exact));
    ASSERT_TRUE(AnswerTempFolderRequest("/tmp/x", exact));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(exact.data())), "/tmp/x");
}

}  // namespace
