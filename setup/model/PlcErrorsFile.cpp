#include "setup/model/PlcErrorsFile.h"

#include "platform/win/numbers.h"
#include "platform/win/profile.h"

#include <limits>

namespace {

// The sections and texts a file may hold. Every value read goes through the
// profile rules, so these also bound the work a damaged file can cause.
constexpr int32_t kMaxSections = 65536;
constexpr int32_t kMaxTextsPerSection = 65536;

// -1 for an absent key, as for a key that says -1; text without a leading
// number reads 0.
int32_t ReadNumber(const win::ProfileSnapshot& file, const std::string& section, const char* key)
{
    return win::LeadingInt(file.GetString(section.c_str(), key, "-1"));
}

}  // namespace

int ReadPlcErrorsFile(const std::string& path, PlcErrorTexts& texts, PlcErrorRanges& ranges)
{
    // Read once: thousands of keys are asked, and a file that changes
    // meanwhile must not give texts of two versions.
    const win::ProfileSnapshot file(path);
    const std::string type = file.GetString("FILE_TYPE_INFO", "TipoFichero", "");
    const std::string version = file.GetString("FILE_TYPE_INFO", "Version", "");
    if (type != "PLC Errors Definition File" || version != "1.0")
        return 0;

    texts.clear();
    ranges.clear();
    for (int32_t i = 0; i < kMaxSections; ++i) {
        const std::string section = "ERROR_INFO_" + win::FormatInt(i);
        const int32_t number = ReadNumber(file, section, "ErrorNumber");
        const int32_t base = ReadNumber(file, section, "ErrorInfoBaseNumber");
        const int32_t limit = ReadNumber(file, section, "ErrorInfoLimitNumber");
        if (number == -1 || base == -1 || limit == -1)
            break;
        ranges[number] = Range_st{base, limit};

        int32_t textNumber = base;
        for (int32_t n = 0; n < kMaxTextsPerSection; ++n) {
            const std::string key = "Error" + win::FormatInt(textNumber);
            std::string text = file.GetString(section.c_str(), key.c_str(), "-");
            if (text == "-")
                break;
            texts[textNumber] = std::move(text);
            if (textNumber == std::numeric_limits<int32_t>::max())
                break;
            ++textNumber;
        }
    }
    return 1;
}
