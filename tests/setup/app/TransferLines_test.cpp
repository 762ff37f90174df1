#include "setup/app/TransferLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = TransferLine::Kind;

TEST(TransferLines, ParameterAndVariableListLines)
{
    // The two readers differ only in the suffixes they take.
    struct Case {
        const char* line;
        Kind kind;             // the parameter-file reader
        Kind listKind;         // the variable-list reader
        const char* item;
        const char* value;
        int set;               // parameter-file reader (list reader where they differ: listSet)
        int listSet;
        bool allSets;          // list reader
    };
    const Case cases[] = {
        {"PP1 5", Kind::Value, Kind::Value, "PP1", "5", 0, 0, false},
        {"PP112.4 7", Kind::Value, Kind::Value, "PP112", "7", 4, 4, false},
        {"PP1  5 ", Kind::Value, Kind::Value, "PP1", "5", 0, 0, false},
        {"MP1 MQA22.30A", Kind::Value, Kind::Value, "MP1", "MQA22.30A", 0, 0, false},
        {"PP10.* 5", Kind::BadSet, Kind::Value, "PP10", "5", 0, '*', true},
        {"PP3.x 2", Kind::BadSet, Kind::Value, "PP3", "2", 0, 'x', false},
        {"PP3.9 2", Kind::Value, Kind::Value, "PP3", "2", 9, 9, false},
        {"PP3.-1 2", Kind::Value, Kind::Value, "PP3", "2", -1, -1, false},
        {"PP3.99999999999 2", Kind::Value, Kind::Value, "PP3", "2", -1, -1, false},
        {"PP3. 1", Kind::BadSet, Kind::BadSet, "PP3", "1", 0, 0, false},
        {"PP1", Kind::Skip, Kind::Skip, "", "", 0, 0, false},
        {"", Kind::Skip, Kind::Skip, "", "", 0, 0, false},
        {" PP1 5", Kind::Value, Kind::Value, "", "PP1 5", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TransferLine line = ReadParameterValueLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        const TransferLine listed = ReadVariableListLine(c.line);
        EXPECT_EQ(listed.kind, c.listKind);
        if (c.listKind == Kind::Skip)
            continue;
        EXPECT_EQ(listed.item, c.item);
        EXPECT_EQ(listed.value, c.value);
        EXPECT_EQ(listed.set, c.listSet);
        EXPECT_EQ(listed.allSets, c.allSets);
        EXPECT_EQ(listed.name, std::string(c.line).substr(0, std::string(c.line).find(' ')));
        if (c.kind == Kind::Value) {
            EXPECT_EQ(line.set, c.set);
        }
    }
    EXPECT_TRUE(ReadParameterValueLine("PP1.7 1").NamesSet());
    EXPECT_FALSE(ReadParameterValueLine("PP1.8 1").NamesSet());
}

TEST(TransferLines, ExtensionsAndDriveFileNames)
{
    struct Case {
        const char* path;
        const char* typePattern;
        const char* extension;
        const char* driveFile;
    };
    const Case cases[] = {
        {"/w/Set A.par", "*.PAR", ".PAR", "1.PAR"},
        {"/w/b.cfg", "*.PAR", ".CFG", "OPTIONS.CFG"},
        {"/w/id.Dp", "*.PAR", ".DP", "1.PAR"},
        {"/w/m.mot", "", ".MOT", "1.MOT"},
        {"/w/noext", "*.PAR", ".PAR", "1.PAR"},
        {"/w.d/noext", "*.*", "", "1"},
        {"/w.d/noext", "", "", "1"},
        {"C:\\w\\x.bex", "*.PAR", ".BEX", "1.BEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string extension = TransferExtension(c.path, c.typePattern);
        EXPECT_EQ(extension, c.extension);
        EXPECT_EQ(DriveFileNameFor(extension), c.driveFile);
    }
}

}  // namespace
