// Arbitrary bytes as VeltoBootLoader's DspSerialBoot.cfg. Besides not
// crashing: a file reads; what it gives, written again, reads back the same;
// a line's text never holds a line end.
#include <cstdint>
#include <string>

#include "tools/bootloader/BootSettings.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("boot-settings", "DspSerialBoot.cfg");
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = TheScratch().Write(data, size);
    const bootloader::SettingsLoad load = bootloader::ReadBootSettings(file);
    Require(load.status == bootloader::SettingsStatus::Read);
    const bootloader::BootSettings& read = load.settings;
    Require(read.path.find('\n') == std::string::npos && read.port.find('\n') == std::string::npos);

    std::string error;
    const bool written = bootloader::WriteBootSettings(file, read, &error);
    // Only a carriage return inside a line cannot be kept.
    Require(written == (read.path.find('\r') == std::string::npos && read.port.find('\r') == std::string::npos));
    if (written) {
        const bootloader::SettingsLoad again = bootloader::ReadBootSettings(file);
        Require(again.status == bootloader::SettingsStatus::Read);
        Require(again.settings.path == read.path && again.settings.port == read.port);
    }
    return 0;
}
