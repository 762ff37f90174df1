// Reads any bytes as a drive's value text the way the configuration
// wizard's controls do (decimal or base 2, AP1, PP115 and the bit boxes)
// and writes every bit change back. Checks that a text written reads back
// with the changed bit as asked, in the form and width of the parameter.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "setup/wizards/CfgWizFeedbackRules.h"
#include "setup/wizards/CfgWizLastPagesRules.h"
#include "setup/wizards/CfgWizPage1Rules.h"
#include "setup/wizards/CfgWizRules.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)setup::HomingPageFor(text);
    (void)setup::MotorPageStateFor(text);
    (void)setup::BitValueOf(nullptr, text);
    for (int length : {1, 2, 4}) {
        for (int entry = 0; entry < 4; ++entry)
            (void)setup::Ap1ModeText(text, entry, length);
        (void)setup::Ap1Bit3Text(text, 1, length);
    }
    for (bool bitKind : {false, true}) {
        const std::optional<uint32_t> value = setup::Pp115Value(text, bitKind);
        for (int length : {1, 2, 4})
            for (int bit : {0, 1, 3, 5}) {
                const setup::BitChange set{setup::Bit(bit), 0};
                const std::optional<std::string> written = setup::Pp115WriteText(text, bitKind, length, set);
                // Nothing is written from a text that is no number.
                if (!value) {
                    Check(!written);
                    continue;
                }
                if (!written)
                    continue;
                if (bitKind)
                    Check(written->size() >= static_cast<size_t>(length) * 8);
                const std::optional<uint32_t> back = setup::Pp115Value(*written, bitKind);
                Check(back.has_value());
                Check((*back & setup::Bit(bit)) != 0);
            }
    }
    if (const std::optional<std::string> written = setup::BitWriteText(nullptr, text, {setup::Bit(3), 0})) {
        const std::optional<uint32_t> back = setup::BitValueOf(nullptr, *written);
        Check(back.has_value() && (*back & setup::Bit(3)) != 0);
    }
    return 0;
}
