// Arbitrary bytes as a PLC errors file. Besides not crashing: a file read
// twice reads alike (the profile functions' parsed copy stays coherent); a
// file without the header changes nothing; no text is the absent mark "-".
#include <cstdint>
#include <string>

#include "platform/win/profile.h"
#include "setup/model/PlcErrorsFile.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("plc-errors", "ERRORPLCINFO.ENG");
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = TheScratch().Write(data, size);
    PlcErrorTexts texts{{-7, "kept"}};
    PlcErrorRanges ranges{{-7, Range_st{1, 2}}};
    const int result = ReadPlcErrorsFile(path, texts, ranges);
    const bool header = win::GetPrivateProfileString("FILE_TYPE_INFO", "TipoFichero", "", path) ==
                            "PLC Errors Definition File" &&
                        win::GetPrivateProfileString("FILE_TYPE_INFO", "Version", "", path) == "1.0";
    Require(result == (header ? 1 : 0));
    if (!result) {
        Require(texts.size() == 1 && texts.at(-7) == "kept" && ranges.size() == 1);
        return 0;
    }
    for (const auto& [number, text] : texts)
        Require(text != "-");

    PlcErrorTexts again;
    PlcErrorRanges againRanges;
    Require(ReadPlcErrorsFile(path, again, againRanges) == 1);
    Require(again == texts && againRanges == ranges);
    return 0;
}
