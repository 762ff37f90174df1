#pragma once
// The boot dialogs' sections of the settings file (Config\Tarvik.ini):
// BOOT of the serial boot dialog, BOOTPUX of the conversion dialog, read
// and written through the profile functions, so every other key stays.
#include <string>

namespace boot {

inline constexpr const char* kBootSection = "BOOT";
inline constexpr const char* kBootPuxSection = "BOOTPUX";

struct BootSettings {
    int port = 1;
    int baudRate = 9600;
    int saveTab = 1;
    int writeTab = 1;
    int writeMot = 1;
    std::string versionFolder;  // the working folder
    int flashTest = 0;          // read only: shows the device pane
    int chkTest = 0;            // read only: relaxes the image version checks

    bool operator==(const BootSettings&) const = default;
};

// Missing keys and values that are no number give the defaults above;
// VersionFolder is read whole.
BootSettings ReadBootSettings(const std::string& file);
// Port, BaudRate, SaveTab, WriteTab, WriteMot (base 10) and VersionFolder;
// FlashTest and ChkTest are never written. False when a key could not be
// written (the keys before it stay written).
bool WriteBootSettings(const BootSettings& settings, const std::string& file);

// Boot types of the conversion dialog.
inline constexpr int kBootTypePuxi = 5;
inline constexpr int kBootTypeBexi = 6;

struct BootPuxSettings {
    std::string versionFolder;  // read, not used
    std::string motorTable;
    std::string fileToLoad;

    bool operator==(const BootPuxSettings&) const = default;
};

// The key of the file to load of a boot type: FileToLoad_PUXi (5),
// FileToLoad_BEXi (6); null for any other type.
const char* FileToLoadKey(int bootType);
// The file to load is the boot type's key, "" when it is missing, whatever
// FileToLoad holds; a type without a key of its own keeps FileToLoad.
BootPuxSettings ReadBootPuxSettings(const std::string& file, int bootType);
// MotorTable, FileToLoad and the boot type's key.
bool WriteBootPuxSettings(const BootPuxSettings& settings, const std::string& file, int bootType);

}  // namespace boot
