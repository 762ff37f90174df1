#pragma once
// The oscilloscope's settings file (CONFIG\oscilo.ocg by default): a profile
// file with the sections ANALOG, DIGITAL, T/DIV, TRIGGER, COLORS (the
// graph's), ANALOG_BUFFERS (written, never read), SHIFT and PARAMETERS.
// Missing keys take their defaults; a missing file gives every default.
#include <string>

namespace scope {

class Acquisition;
class ScopeModel;

inline constexpr const char* kSettingsFolder = "CONFIG";
inline constexpr const char* kSettingsFile = "oscilo.ocg";
inline constexpr int kGridRows = 15;

// The default path: the program folder, "CONFIG\" and "oscilo.ocg".
std::string DefaultSettingsPath(const std::string& programFolder);

// Reads the file into the model, the acquisition's trigger controls and the
// window (colours, grid rows). Each channel's scale is its stored step in
// the channel's units.
void LoadSettings(ScopeModel& model, Acquisition& acquisition, const std::string& path);

// Writes every key. A write that fails is reported in one box for the
// whole save (the keys after it are still written); false then.
bool SaveSettings(ScopeModel& model, Acquisition& acquisition, const std::string& path);

// One Digital<i>Data value: "packed,enabled,name,mnemonic", packed = source
// channel x 100 + bit. The name is everything between the second and the
// last comma, so blanks and commas in it survive.
struct DigitalSetting {
    int sourceChannel = 0;
    int bit = 0;
    bool enabled = false;
    std::string name;
    std::string sourceMnemonic;
};
DigitalSetting ParseDigitalSetting(const std::string& value);
std::string DigitalSettingText(const DigitalSetting& setting);

// One Analog<i>Data value: "enabled,step,mnemonic" or "enabled,mnemonic";
// any other form is off, step 0, no mnemonic.
struct AnalogSetting {
    bool enabled = false;
    int scaleStep = 0;
    std::string mnemonic;
};
AnalogSetting ParseAnalogSetting(const std::string& value);

}  // namespace scope
