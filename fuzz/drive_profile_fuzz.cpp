// Arbitrary bytes as a simulator profile, and its start as a framing text.
// Besides not crashing: a profile loads, or says why not; a loaded one's
// numbers are in their ranges (input patterns only with their step) and its
// framing survives being written and read again; a framing text reads as its
// own upper-case form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/text.h"
#include "sim/drive/DriveProfile.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("drive-profile", "fz.ini");
    return scratch;
}

bool SameFraming(const serial::SerialSettings& a, const serial::SerialSettings& b)
{
    return a.dataBits == b.dataBits && a.parity == b.parity && a.stopBits == b.stopBits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view head = bytes.substr(0, 5);
    if (const std::optional<serial::SerialSettings> framing = drivesim::ParseFraming(head)) {
        Require(drivesim::FramingText(*framing) == win::AsciiUpper(win::Trim(head)));
        Require(SameFraming(*drivesim::ParseFraming(drivesim::FramingText(*framing)), *framing));
    }

    // [Files] names local files that are read whole: keep off device and
    // kernel files, which never end.
    for (std::string_view word : {"dev", "proc", "sys", "fd"})
        if (bytes.find(word) != std::string_view::npos)
            return 0;
    std::string error;
    const std::optional<drivesim::DriveProfile> profile =
        drivesim::LoadDriveProfile(TheScratch().Write(data, size), &error);
    if (!profile) {
        Require(!error.empty());
        return 0;
    }
    Require(profile->name == "fz");
    Require(profile->accessLevel >= 0 && profile->accessLevel <= 3);
    Require(profile->protocol >= drivesim::kProtocolNative && profile->protocol <= drivesim::kProtocolModbusAscii);
    const std::optional<serial::SerialSettings> again = drivesim::ParseFraming(drivesim::FramingText(profile->framing));
    Require(again && SameFraming(*again, profile->framing));
    const drivesim::InputWiring& inputs = profile->inputs;
    Require(inputs.patterns.size() <= drivesim::kMaxInputPatterns);
    Require(inputs.Wired() == (inputs.stepMs > 0 && inputs.stepMs <= drivesim::kMaxInputStepMs));
    return 0;
}
