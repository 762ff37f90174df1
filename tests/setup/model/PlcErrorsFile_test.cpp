#include "setup/model/PlcErrorsFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHeader = "[FILE_TYPE_INFO]\r\nTipoFichero=PLC Errors Definition File\r\nVersion=1.0\r\n";

TEST(PlcErrorsFile, ReadsRangesAndTexts)
{
    struct Case {
        const char* name;
        std::string body;
        PlcErrorRanges ranges;
        PlcErrorTexts texts;
    };
    const Case cases[] = {
        {"texts run past the limit",
         "[ERROR_INFO_0]\nErrorNumber=7\nErrorInfoBaseNumber=100\nErrorInfoLimitNumber=101\n"
         "Error100=Guard open\nError101=Close it\nError102=Then reset\n",
         {{7, {100, 101}}},
         {{100, "Guard open"}, {101, "Close it"}, {102, "Then reset"}}},
        {"a gap in the sections ends them",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=10\nErrorInfoLimitNumber=10\nError10=A\n"
         "[ERROR_INFO_2]\nErrorNumber=2\nErrorInfoBaseNumber=20\nErrorInfoLimitNumber=20\nError20=B\n",
         {{1, {10, 10}}},
         {{10, "A"}}},
        {"base without a text key",
         "[ERROR_INFO_0]\nErrorNumber=3\nErrorInfoBaseNumber=30\nErrorInfoLimitNumber=31\nError31=skipped\n",
         {{3, {30, 31}}},
         {}},
        {"later sections replace texts",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=10\nErrorInfoLimitNumber=11\nError10=A\nError11=B\n"
         "[ERROR_INFO_1]\nErrorNumber=2\nErrorInfoBaseNumber=11\nErrorInfoLimitNumber=11\nError11=C\n",
         {{1, {10, 11}}, {2, {11, 11}}},
         {{10, "A"}, {11, "C"}}},
        {"a lone dash is no text",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=10\nErrorInfoLimitNumber=12\nError10=A\nError11=-\n"
         "Error12=C\n",
         {{1, {10, 12}}},
         {{10, "A"}}},
        {"a missing number ends the sections",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=10\n",
         {},
         {}},
        {"non-numeric numbers read 0",
         "[ERROR_INFO_0]\nErrorNumber=x\nErrorInfoBaseNumber=y\nErrorInfoLimitNumber=z\nError0=Zero\n",
         {{0, {0, 0}}},
         {{0, "Zero"}}},
        {"the last text number ends the loop",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=2147483647\nErrorInfoLimitNumber=0\n"
         "Error2147483647=Top\n",
         {{1, {2147483647, 0}}},
         {{2147483647, "Top"}}},
        {"long texts stay whole",
         "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=5\nErrorInfoLimitNumber=5\nError5=" +
             std::string(700, 'x') + "\n",
         {{1, {5, 5}}},
         {{5, std::string(700, 'x')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.Write("ERRORPLCINFO.ENG", kHeader + c.body);
        PlcErrorTexts texts{{999, "stale"}};
        PlcErrorRanges ranges{{999, {1, 2}}};
        EXPECT_EQ(ReadPlcErrorsFile(path, texts, ranges), 1);
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(PlcErrorsFile, WrongOrMissingFileKeepsTheMaps)
{
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
    };
    const Case cases[] = {
        {"no file", ""},
        {"version 1.1", "[FILE_TYPE_INFO]\nTipoFichero=PLC Errors Definition File\nVersion=1.1\n"},
        {"other type", "[FILE_TYPE_INFO]\nTipoFichero=Drive Items Definition File\nVersion=1.0\n"},
        {"type in other case", "[FILE_TYPE_INFO]\nTipoFichero=plc errors definition file\nVersion=1.0\n"},
        {"no header", "[ERROR_INFO_0]\nErrorNumber=1\nErrorInfoBaseNumber=1\nErrorInfoLimitNumber=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = c.bytes.empty() ? dir / "missing.ENG" : dir.Write("ERRORPLCINFO.ENG", c.bytes);
        PlcErrorTexts texts{{1, "kept"}};
        PlcErrorRanges ranges{{1, {1, 1}}};
        EXPECT_EQ(ReadPlcErrorsFile(path, texts, ranges), 0);
        EXPECT_EQ(texts, (PlcErrorTexts{{1, "kept"}}));
        EXPECT_EQ(ranges, (PlcErrorRanges{{1, {1, 1}}}));
    }
}

}  // namespace
