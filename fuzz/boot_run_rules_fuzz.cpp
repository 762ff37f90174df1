// Arbitrary bytes as what a boot run reads from outside: each line as a
// memory address typed by the user and as the drive's GV2 and GV9 answers,
// and the whole input as the settings file with sections BOOT and BOOTPUX.
// Besides not crashing: an address reads back the same from its own hex
// and decimal text; a catalogue name is upper case, of the pattern's form,
// and only from a value with '.' before '-'; the drive type is axis or
// spindle; settings that could be written read back as written.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/boot/rules/BootRunRules.h"
#include "setup/boot/rules/BootSettings.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

void CheckLine(const std::string& line)
{
    const uint32_t address = boot::ParseAddress(line);
    Require(boot::ParseAddress("0x" + win::FormatHex(address)) == address);
    Require(boot::ParseAddress(win::FormatUnsigned(address)) == address);

    const int type = boot::DriveTypeOfIdentification(line);
    Require(type == boot::kAxisDrive || type == boot::kSpindleDrive);

    const std::optional<std::string> name = boot::CatalogueMotorFile(line, boot::kAxisCataloguePattern);
    if (name) {
        const size_t dot = line.find('.');
        const size_t dash = line.find('-');
        Require(dot != std::string::npos && dash != std::string::npos && dot < dash);
        Require(*name == win::Cp1252Upper(*name));
        Require(name->rfind("MQB_MQA_", 0) == 0);
        Require(name->size() > 12 && name->substr(name->size() - 4) == ".MOT");
        const std::string number = name->substr(8, name->size() - 12);
        Require(win::ParseInt(number).has_value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::Scratch scratch("boot-run-rules", "Tarvik.ini");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : fuzzsupport::SplitLines(bytes))
        CheckLine(line);

    const std::string& file = scratch.Write(data, size);
    const boot::BootSettings settings = boot::ReadBootSettings(file);
    const boot::BootPuxSettings pux = boot::ReadBootPuxSettings(file, boot::kBootTypeBexi);
    if (boot::WriteBootSettings(settings, file)) {
        const boot::BootSettings again = boot::ReadBootSettings(file);
        Require(again.port == settings.port && again.baudRate == settings.baudRate &&
                again.saveTab == settings.saveTab && again.writeTab == settings.writeTab &&
                again.writeMot == settings.writeMot && again.versionFolder == settings.versionFolder);
    }
    if (boot::WriteBootPuxSettings(pux, file, boot::kBootTypeBexi)) {
        const boot::BootPuxSettings again = boot::ReadBootPuxSettings(file, boot::kBootTypeBexi);
        Require(again.motorTable == pux.motorTable && again.fileToLoad == pux.fileToLoad);
    }
    return 0;
}
