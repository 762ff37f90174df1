// The shipped communication error files: one text for every code the
// library returns, in every language, in the format the program loads
// (table 0, index = code; Windows-1252, CRLF).
#include "platform/vcom/ErrorCodes.h"

#include "platform/win/numbers.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every code of ErrorCodes.h but success, which is never shown.
std::set<int> ShownCodes()
{
    std::set<int> codes;
    for (int code = 1; code < 10000; ++code) {
        if (vcom::IsKnownError(code))
            codes.insert(code);
    }
    return codes;
}

TEST(ComErrorTexts, EveryLanguageHasATextForEveryCode)
{
    const std::set<int> expected = ShownCodes();
    ASSERT_TRUE(expected.count(vcom::kSilentClose));
    ASSERT_TRUE(expected.count(vcom::kDriveError));

    for (const char* extension : {"CAS", "ENG", "EUS"}) {
        SCOPED_TRACE(extension);
        const std::string bytes = ReadAll(testsupport::SourcePath(std::string("data/ERROR/COMERROR.") + extension));
        ASSERT_FALSE(bytes.empty());

        std::map<int, std::string> texts;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t lf = bytes.find('\n', start);
            ASSERT_NE(lf, std::string::npos) << "the last line ends with CR LF";
            ASSERT_GT(lf, start);
            ASSERT_EQ(bytes[lf - 1], '\r') << "line at byte " << start << " ends with CR LF";
            std::string line = bytes.substr(start, lf - 1 - start);
            start = lf + 1;
            if (line.empty() || line.find(';') != std::string::npos)
                continue;  // the loader skips these

            size_t first = line.find(',');
            size_t second = line.find(',', first + 1);
            ASSERT_NE(second, std::string::npos) << line;
            EXPECT_EQ(line.substr(0, first), "0") << line;
            std::optional<int32_t> code = win::ParseInt(line.substr(first + 1, second - first - 1));
            ASSERT_TRUE(code.has_value()) << line;
            std::string text = line.substr(second + 1);
            EXPECT_GT(text.find_first_not_of(' '), 0u) << "a blank after the box's code part: " << line;
            EXPECT_NE(text.find_first_not_of(' '), std::string::npos) << line;
            EXPECT_TRUE(texts.emplace(*code, text).second) << "code " << *code << " twice";
        }

        std::set<int> found;
        for (const auto& [code, text] : texts)
            found.insert(code);
        EXPECT_EQ(found, expected);

        for (size_t i = 0; i < bytes.size(); ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            EXPECT_TRUE(byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
                << "byte " << i << " is no Windows-1252 character";
            bool utf8Pair = byte >= 0xC2 && byte <= 0xF4 && i + 1 < bytes.size() &&
                            (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80;
            EXPECT_FALSE(utf8Pair) << "byte " << i << " begins a UTF-8 sequence";
        }
    }
}

}  // namespace
