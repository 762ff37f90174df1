#include "platform/vcom/NativeMessages.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcom::native;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// What the library builds is what the drive reads.
TEST(NativeMessages, RequestsReachTheDriveAsBuilt)
{
    const std::string longName(kMaxNameBytes, 'N');
    const std::string cp1252Value = "Motor \xD1" "and\xFA \x80";  // Windows-1252 bytes pass as they are

    struct Case {
        const char* name;
        std::optional<Bytes> payload;
        Function function;
        DriveRequest expected;
    };
    auto req = [](Function f) { DriveRequest r; r.function = f; return r; };
    DriveRequest readVar = req(Function::ReadVar); readVar.name = "PP159.3";
    DriveRequest readLong = req(Function::ReadVar); readLong.name = longName;
    DriveRequest writeVar = req(Function::WriteVar); writeVar.name = "%V28"; writeVar.value = cp1252Value;
    DriveRequest writeEmpty = req(Function::WriteVar); writeEmpty.name = "GV7"; writeEmpty.value = "";
    DriveRequest domain = req(Function::ReadDomain); domain.name = "OSC1"; domain.offset = 0x01020304; domain.count = 1020;
    DriveRequest list = req(Function::FileList); list.name = "*.MOT"; list.firstIndex = 300;
    DriveRequest begin = req(Function::FileReadBegin); begin.name = "*.PAR";
    DriveRequest chunk = req(Function::FileReadChunk); chunk.offset = 1024; chunk.count = 512;
    DriveRequest wbegin = req(Function::FileWriteBegin); wbegin.name = "1.BEX"; wbegin.size = 70000;
    DriveRequest wchunk = req(Function::FileWriteChunk); wchunk.offset = 512; wchunk.data = {0, 1, 0xA5, 0x5A};
    DriveRequest wend = req(Function::FileWriteEnd); wend.crc = 0xBEEF;
    DriveRequest close = req(Function::FileClose);

    const Case cases[] = {
        {"read a set parameter", ReadVarRequest("PP159.3"), Function::ReadVar, readVar},
        {"longest name", ReadVarRequest(longName), Function::ReadVar, readLong},
        {"write Windows-1252 text", WriteVarRequest("%V28", cp1252Value), Function::WriteVar, writeVar},
        {"write an empty value", WriteVarRequest("GV7", ""), Function::WriteVar, writeEmpty},
        {"domain", ReadDomainRequest("OSC1", 0x01020304, 1020), Function::ReadDomain, domain},
        {"file list", FileListRequest("*.MOT", 300), Function::FileList, list},
        {"read begin", FileReadBeginRequest("*.PAR"), Function::FileReadBegin, begin},
        {"read chunk", FileReadChunkRequest(1024, 512), Function::FileReadChunk, chunk},
        {"write begin", FileWriteBeginRequest("1.BEX", 70000), Function::FileWriteBegin, wbegin},
        {"write chunk", FileWriteChunkRequest(512, Bytes{0, 1, 0xA5, 0x5A}), Function::FileWriteChunk, wchunk},
        {"write end", FileWriteEndRequest(0xBEEF), Function::FileWriteEnd, wend},
        {"close", FileCloseRequest(), Function::FileClose, close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.payload.has_value());
        std::optional<DriveRequest> got = ParseRequest(static_cast<uint8_t>(c.function), *c.payload);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->function, c.expected.function);
        EXPECT_EQ(got->name, c.expected.name);
        EXPECT_EQ(got->value, c.expected.value);
        EXPECT_EQ(got->offset, c.expected.offset);
        EXPECT_EQ(got->count, c.expected.count);
        EXPECT_EQ(got->firstIndex, c.expected.firstIndex);
        EXPECT_EQ(got->size, c.expected.size);
        EXPECT_EQ(got->crc, c.expected.crc);
        EXPECT_EQ(got->data, c.expected.data);
    }
}

TEST(NativeMessages, ArgumentsOutsideTheProtocolBuildNothing)
{
    const std::string tooLongName(kMaxNameBytes + 1, 'N');
    struct Case {
        const char* name;
        std::optional<Bytes> payload;
    };
    const Case cases[] = {
        {"empty name", ReadVarRequest("")},
        {"name too long", ReadVarRequest(tooLongName)},
        {"NUL in a name", ReadVarRequest(std::string_view("GV\0" "2", 4))},
        {"value too long", WriteVarRequest("GV2", std::string(kMaxValueBytes + 1, 'v'))},
        {"NUL in a value", WriteVarRequest("GV2", std::string_view("1\0" "2", 3))},
        {"domain count 0", ReadDomainRequest("D", 0, 0)},
        {"domain count too big", ReadDomainRequest("D", 0, kMaxDomainCount + 1)},
        {"chunk count 0", FileReadChunkRequest(0, 0)},
        {"chunk count too big", FileReadChunkRequest(0, kChunkBytes + 1)},
        {"write to a pattern", FileWriteBeginRequest("*.PAR", 10)},
        {"empty chunk", FileWriteChunkRequest(0, {})},
        {"chunk too big", FileWriteChunkRequest(0, Bytes(kChunkBytes + 1, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.payload.has_value());
    }
}

// A drive answers these with BadRequest.
TEST(NativeMessages, MalformedRequestsAreNotRead)
{
    struct Case {
        const char* name;
        uint8_t function;
        Bytes payload;
    };
    const Case cases[] = {
        {"unknown function", 0x7F, Text("GV2")},
        {"function 0", 0x00, {}},
        {"read without name", 0x01, {}},
        {"write without NUL", 0x02, Text("GV2 5")},
        {"write with empty name", 0x02, {0x00, '5'}},
        {"domain header cut", 0x03, {0, 0, 0, 0, 0}},
        {"domain without name", 0x03, {0, 0, 0, 0, 0, 1}},
        {"domain count 0", 0x03, {0, 0, 0, 0, 0, 0, 'D'}},
        {"list without pattern", 0x10, {0, 0}},
        {"chunk with extra bytes", 0x12, {0, 0, 0, 0, 0, 1, 9}},
        {"chunk count above the chunk size", 0x12, {0, 0, 0, 0, uint8_t((kChunkBytes + 1) >> 8), uint8_t(kChunkBytes + 1)}},
        {"write begin without name", 0x13, {0, 0, 0, 1}},
        {"write chunk without data", 0x14, {0, 0, 0, 0}},
        {"write end cut", 0x15, {0x12}},
        {"close with payload", 0x16, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseRequest(c.function, c.payload).has_value());
    }
}

TEST(NativeMessages, AnswersReachTheLibraryAsBuilt)
{
    EXPECT_EQ(ParseReadVarAnswer(*ReadVarAnswer("V06.02 AXIS")), "V06.02 AXIS");
    EXPECT_EQ(ParseReadVarAnswer(*ReadVarAnswer("")), "");
    // A drive that pads its value with NUL is read up to the first one.
    EXPECT_EQ(ParseReadVarAnswer(Bytes{'4', '2', 0, 0, 'x'}), "42");
    EXPECT_FALSE(ReadVarAnswer(std::string(kMaxValueBytes + 1, 'v')).has_value());
    EXPECT_FALSE(ParseReadVarAnswer(Bytes(kMaxValueBytes + 1, 'v')).has_value());

    std::optional<DomainPart> domain = ParseReadDomainAnswer(*ReadDomainAnswer(5000, Bytes{1, 2, 3}), 3);
    ASSERT_TRUE(domain.has_value());
    EXPECT_EQ(domain->totalSize, 5000u);
    EXPECT_EQ(domain->data, (Bytes{1, 2, 3}));
    EXPECT_FALSE(ParseReadDomainAnswer(*ReadDomainAnswer(5000, Bytes{1, 2, 3}), 2).has_value());
    EXPECT_FALSE(ParseReadDomainAnswer(Bytes{0, 0, 1}, 10).has_value());

    std::optional<FileInfo> info = ParseFileReadBeginAnswer(*FileReadBeginAnswer(1234, 0xA55A, "1.PAR"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->size, 1234u);
    EXPECT_EQ(info->crc, 0xA55A);
    EXPECT_EQ(info->name, "1.PAR");
    EXPECT_FALSE(ParseFileReadBeginAnswer(Bytes{0, 0, 0, 1, 0, 0}).has_value());  // no name
}

TEST(NativeMessages, FileListPagesHoldWholeNames)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("PROGRAM_" + std::to_string(i) + ".MOT");
    std::vector<std::string> collected;
    for (int page = 0; page < 50 && collected.size() < names.size(); ++page) {
        Bytes payload = FileListAnswer(names, static_cast<uint16_t>(collected.size()));
        ASSERT_LE(payload.size(), kMaxPayload);
        std::optional<FileListPart> part = ParseFileListAnswer(payload);
        ASSERT_TRUE(part.has_value());
        EXPECT_EQ(part->total, names.size());
        ASSERT_FALSE(part->names.empty());
        collected.insert(collected.end(), part->names.begin(), part->names.end());
    }
    EXPECT_EQ(collected, names);

    // Past the end: the count only.
    std::optional<FileListPart> past = ParseFileListAnswer(FileListAnswer(names, 400));
    ASSERT_TRUE(past.has_value());
    EXPECT_TRUE(past->names.empty());

    struct Bad {
        const char* name;
        Bytes payload;
    };
    const Bad bad[] = {
        {"no count", {0}},
        {"name without NUL", {0, 1, 'A'}},
        {"empty name", {0, 2, 'A', 0, 0}},
        {"more names than counted", {0, 1, 'A', 0, 'B', 0}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(ParseFileListAnswer(b.payload).has_value());
    }
}

TEST(NativeMessages, DriveStatusesBecomeLibraryCodes)
{
    struct Case {
        uint8_t status;
        int code;
    };
    const Case cases[] = {
        {0, vcom::kOk},           {1, vcom::kRefusedName},     {2, vcom::kRefusedValue},
        {3, vcom::kDriveBusy},    {4, vcom::kDriveError},      {5, vcom::kFileNotFound},
        {6, vcom::kTransferFailed}, {7, vcom::kTransferFailed}, {8, vcom::kDriveError},
        {255, vcom::kDriveError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultCodeOfStatus(c.status), c.code) << int{c.status};
    // The connection run treats 4005 on GV9 as "this drive has no GV9".
    EXPECT_EQ(vcom::kRefusedName, 4005);
}

}  // namespace
