// Two kinds of word a drive answers in text, the input cut at its first NUL
// byte into lines of each:
//   - DV31 status texts, read as the drive-status bar reads them (decimal,
//     leniently) and evaluated one after the other with the re-arm flag
//     carried on (EvaluateDriveStatus): the state is the two top bits, the
//     operation-status window is asked exactly for bit 0x0800, the error
//     view only with its two marks, the new-error mark only while re-armed
//     (which it ends) and never re-arms by itself, and the state's text
//     index stays within the four state texts;
//   - GV35/GV36 option texts (IsOptionInstalled): an installed text is at
//     least seven characters long with characters 4-7 not "0000", anything
//     after them changes nothing, and a text cut to six characters installs
//     nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/app/DriveStatusLogic.h"
#include "setup/ui/AppStrings.h"
#include "setup/core/FamilyCapabilities.h"
#include "setup/model/Helpers.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

constexpr uint32_t kNewErrorView = (uint32_t{kStatusNewErrorReport} << 4) + kShowErrorView;
constexpr uint32_t kErrorView = (uint32_t{kStatusErrorReport} << 4) + kShowErrorView;

void CheckStatusTexts(const std::vector<std::string>& texts)
{
    // From either state of the re-arm flag.
    for (bool rearm : {false, true}) {
        for (const std::string& text : texts) {
            const uint16_t word = TextToUShort(text, 10);
            // A text that is wholly a number in range reads as that number.
            const std::string trimmed = win::Trim(text);
            if (const auto exact = win::ParseUnsigned(trimmed, 10); exact && *exact <= 0xFFFF)
                Require(word == *exact);
            const DriveStatusEvaluation e = EvaluateDriveStatus(word, rearm);
            Require(e.state == (word >> 14));
            Require(e.opStatusEvent == ((word & kStatusOpStatusEvent) != 0));
            const bool newError = rearm && (word & kStatusNewErrorReport) != 0;
            if (newError)
                Require(e.showStatusArgument == kNewErrorView && !e.rearm);
            else if (word & kStatusErrorReport)
                Require(e.showStatusArgument == kErrorView && e.rearm == rearm);
            else
                Require(e.showStatusArgument == 0 && e.rearm == rearm);
            Require(!e.rearm || rearm);
            const int index = DriveStateTextIndex(e.state);
            Require(index >= DriveStateTextIndex(0) && index <= DriveStateTextIndex(3));
            rearm = e.rearm;
        }
    }
}

void CheckOptionTexts(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        const bool installed = IsOptionInstalled(text);
        if (installed)
            Require(text.size() >= 7 && text.compare(3, 4, "0000") != 0);
        if (text.size() >= 7) {
            Require(IsOptionInstalled(text.substr(0, 7)) == installed);
            Require(IsOptionInstalled(text + text) == installed);
            if (text.compare(3, 4, "0000") != 0)
                Require(installed);
        }
        Require(!IsOptionInstalled(text.substr(0, 6)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    CheckStatusTexts(fuzzsupport::SplitLines(input.substr(0, nul)));
    if (nul != std::string_view::npos)
        CheckOptionTexts(fuzzsupport::SplitLines(input.substr(nul + 1)));
    return 0;
}
