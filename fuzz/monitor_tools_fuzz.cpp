// Arbitrary bytes as the drive's texts of the monitoring tool windows: a
// double slot's answer and a typed value, the version and hardware values of
// the commercial reference, and an assignment parameter's value. Besides not
// crashing: a slot shows empty or a number, a value encodes to 16 lower-case
// hexadecimal digits that decode again, a reference is the drive's text or
// composed of its known pieces, and a label stays within its length.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/numbers.h"
#include "setup/monitor/DigitalIoRules.h"
#include "setup/monitor/DirectAccessRules.h"
#include "setup/monitor/HardSoftRules.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

bool IsLowerHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string shown = DecodeDoubleSlotAnswer(text);
    Require(shown.empty() || shown == "nan" || shown == "inf" || shown == "-inf" ||
            win::ParseDouble(shown).has_value());
    if (const std::optional<std::string> bits = EncodeDoubleSlotInput(text)) {
        Require(bits->size() == 16 && IsLowerHex(*bits));
        Require(!DecodeDoubleSlotAnswer(*bits).empty());
    }

    const uint32_t hv1 = size > 0 ? data[0] : 0;
    const uint32_t hv9 = size > 1 ? data[1] % 3 : 0;
    const int kind = size > 2 ? data[2] % 4 : 1;
    const std::string reference = BuildReference(text, "REF", kind, hv9, hv1);
    if (text.compare("V03.03") >= 0) {
        Require(reference == "REF");
    } else {
        const std::string number = std::to_string(hv1);
        Require(reference.size() > number.size() + 2 && reference.ends_with(number));
        const std::string prefix = reference.substr(0, reference.size() - number.size() - 2);
        Require(prefix == "MRK " || prefix == "GAW" || prefix == "KEL " || prefix == "FEP" || prefix == "KEL");
    }

    const ItemNameLookup names = [&](char, bool, int number) -> std::optional<std::string> {
        if (number % 2 == 0)
            return text;
        return std::nullopt;
    };
    for (bool input : {true, false}) {
        const AssignmentLabel label = BuildAssignmentLabel(input, 1, text, "free", names);
        const std::string head = std::string(input ? "I" : "O") + "1 = ";
        Require(label.text.starts_with(head));
        Require(label.free == (text == "0"));
        // Beyond the mnemonic, the name fits the label's length.
        const size_t before = head.size() + text.size() + 2;
        Require(label.text.size() <= std::max(before, kMaxLabelLength) + 1);
    }
    return 0;
}
