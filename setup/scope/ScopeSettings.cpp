#include "setup/scope/ScopeSettings.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"
#include "setup/scope/Acquisition.h"
#include "setup/scope/ScopeModel.h"
#include "setup/scope/ScopeTexts.h"

#include <algorithm>

namespace scope {

namespace {

constexpr const char* kAnalog = "ANALOG";
constexpr const char* kDigital = "DIGITAL";
constexpr const char* kTimeDiv = "T/DIV";
constexpr const char* kTrigger = "TRIGGER";
constexpr const char* kBuffers = "ANALOG_BUFFERS";
constexpr const char* kShift = "SHIFT";
constexpr const char* kParameters = "PARAMETERS";

std::string Key(const char* prefix, int number, const char* suffix = "")
{
    return prefix + win::FormatInt(number) + suffix;
}

std::string Read(const char* section, const std::string& key, const char* fallback, const std::string& path)
{
    return win::GetPrivateProfileString(section, key.c_str(), fallback, path);
}

// "%s": the first blank-free word, leading blanks skipped.
std::string Word(const std::string& text)
{
    std::string trimmed = win::TrimLeft(text);
    const size_t blank = trimmed.find_first_of(" \t");
    return blank == std::string::npos ? trimmed : trimmed.substr(0, blank);
}

}  // namespace

std::string DefaultSettingsPath(const std::string& programFolder)
{
    return programFolder + "\\" + kSettingsFolder + "\\" + kSettingsFile;
}

AnalogSetting ParseAnalogSetting(const std::string& value)
{
    AnalogSetting setting;
    std::string rest = value;
    const int commas = CountSeparators(value, ',');
    if (commas == 1) {
        setting.enabled = GetNextTokenInt(rest, ',') != 0;
        setting.mnemonic = Word(rest);
    } else if (commas == 2) {
        setting.enabled = GetNextTokenInt(rest, ',') != 0;
        setting.scaleStep = GetNextTokenInt(rest, ',');
        setting.mnemonic = Word(rest);
    } else {
        setting.mnemonic = "0";
    }
    if (setting.mnemonic == "0")
        setting.mnemonic.clear();
    setting.scaleStep = std::clamp(setting.scaleStep, 0, kScaleStepCount - 1);
    setting.enabled = setting.enabled && !setting.mnemonic.empty();
    return setting;
}

DigitalSetting ParseDigitalSetting(const std::string& value)
{
    DigitalSetting setting;
    std::string rest = value;
    const int packed = GetNextTokenInt(rest, ',');
    const bool flag = GetNextTokenInt(rest, ',') != 0;
    const size_t last = rest.rfind(',');
    if (last == std::string::npos) {
        setting.name = rest;
    } else {
        setting.name = rest.substr(0, last);
        setting.sourceMnemonic = Word(rest.substr(last + 1));
    }
    setting.sourceChannel = packed / 100;
    setting.bit = packed % 100;
    // Only a live channel's bit is a source.
    if (setting.sourceChannel < -1 || setting.sourceChannel >= kLiveChannels || setting.bit < -1 ||
        setting.bit >= kDigitalBits || (setting.sourceChannel == -1) != (setting.bit == -1)) {
        setting.sourceChannel = -1;
        setting.bit = -1;
    }
    setting.enabled = flag && setting.sourceChannel != -1 && setting.bit != -1;
    return setting;
}

std::string DigitalSettingText(const DigitalSetting& setting)
{
    return win::FormatInt(setting.sourceChannel * 100 + setting.bit) + "," + (setting.enabled ? "1" : "0") + "," +
           setting.name + "," + setting.sourceMnemonic;
}

void LoadSettings(ScopeModel& model, Acquisition& acquisition, const std::string& path)
{
    ScopeWindow& window = model.Window();
    window.LoadColors(path);
    for (int i = 0; i < kLiveChannels; ++i) {
        const AnalogSetting setting = ParseAnalogSetting(Read(kAnalog, Key("Analog", i + 1, "Data"), "0,0,0", path));
        ChannelRecord& record = model.channels[static_cast<size_t>(i)];
        if (record.mnemonic != setting.mnemonic) {
            // Samples of another variable are not shown under this one.
            model.FreeChannelData(i);
            record.buffer.clear();
        }
        record.mnemonic = setting.mnemonic;
        record.scaleStep = setting.scaleStep;
        record.item = model.FindChannelVariable(setting.mnemonic);
        record.scale = model.ScaleOfStep(record, setting.scaleStep);
        model.EnableChannel(i, setting.enabled);
    }
    for (int i = 0; i < kDigitalChannels; ++i) {
        const DigitalSetting setting =
            ParseDigitalSetting(Read(kDigital, Key("Digital", i + 1, "Data"), "0,0,,", path));
        DigitalChannelRecord& record = model.digital[static_cast<size_t>(i)];
        record.sourceChannel = setting.sourceChannel;
        record.bit = setting.bit;
        record.name = setting.name;
        record.sourceMnemonic = setting.sourceMnemonic;
        model.RebuildDigitalChannel(i);
        model.EnableDigitalChannel(i, setting.enabled);
    }
    model.timeBase.SetTimeBaseText(Read(kTimeDiv, "TByD", "0,1", path));
    model.SelectTrigger(Read(kTrigger, "Trigger", "NONE", path));
    acquisition.OnTriggerPositionChange(Read(kTrigger, "TriggerPosition", "10", path));
    acquisition.OnTriggerLevelChange(Read(kTrigger, "TriggerLevel", "0", path));
    const int edge = win::GetPrivateProfileInt(kTrigger, "TriggerEdge", 2, path);
    model.triggerEdge = model.triggerMode = edge;
    acquisition.ShowTriggerMode(edge);
    model.channelWords[0] = win::GetPrivateProfileInt(kShift, "Buffer1", 0, path);
    model.channelWords[1] = win::GetPrivateProfileInt(kShift, "Buffer2", 0, path);
    for (int row = 0; row < kGridRows; ++row) {
        std::string name;
        int set = 0;
        NvTarvikInfo::SplitSetSuffix(Read(kParameters, Key("P", row), "", path), name, set);
        window.BindGridRow(row, name, set);
    }
    window.RefreshControls();
}

bool SaveSettings(ScopeModel& model, Acquisition& acquisition, const std::string& path)
{
    ScopeWindow& window = model.Window();
    bool ok = true;
    auto write = [&](const char* section, const std::string& key, const std::string& value) {
        if (!win::WritePrivateProfileString(section, key.c_str(), value.c_str(), path))
            ok = false;
    };
    for (int i = 0; i < kLiveChannels; ++i) {
        const ChannelRecord& record = model.channels[static_cast<size_t>(i)];
        write(kAnalog, Key("Analog", i + 1, "Data"),
              win::FormatInt(record.enabled ? 1 : 0) + "," + win::FormatInt(record.scaleStep) + "," + record.mnemonic);
    }
    for (int i = 0; i < kDigitalChannels; ++i) {
        const DigitalChannelRecord& record = model.digital[static_cast<size_t>(i)];
        DigitalSetting setting;
        setting.sourceChannel = record.sourceChannel;
        setting.bit = record.bit;
        setting.enabled = record.enabled;
        setting.name = record.name;
        setting.sourceMnemonic = record.sourceMnemonic;
        write(kDigital, Key("Digital", i + 1, "Data"), DigitalSettingText(setting));
    }
    write(kTimeDiv, "TByD", model.timeBase.TimeBaseText());
    const int selected = model.triggerSelected;
    write(kTrigger, "Trigger",
          selected >= 0 && selected < static_cast<int>(model.triggerList.size())
              ? model.triggerList[static_cast<size_t>(selected)].text
              : std::string());
    write(kTrigger, "TriggerPosition", model.TriggerPositionText());
    write(kTrigger, "TriggerLevel", model.triggerLevelText);
    write(kTrigger, "TriggerEdge", win::FormatInt(model.triggerMode));
    if (!window.SaveColors(path))
        ok = false;
    const bool keepBuffers = acquisition.single && acquisition.CanRoll();
    for (int i = 0; i < kLiveChannels; ++i) {
        const ChannelRecord& record = model.channels[static_cast<size_t>(i)];
        write(kBuffers, Key("AnalogBuffer", i + 1),
              record.enabled && keepBuffers ? record.buffer + model.rollBuffers[static_cast<size_t>(i)] : std::string());
    }
    write(kShift, "Buffer1", win::FormatInt(model.channelWords[0]));
    write(kShift, "Buffer2", win::FormatInt(model.channelWords[1]));
    for (int row = 0; row < kGridRows; ++row)
        write(kParameters, Key("P", row), window.GridRowText(row));
    if (!ok)
        window.MessageBox(FormatText(window.String(kStringSettingsNotWritten), {path}), "Error",
                          win::MB_OK | win::MB_ICONINFORMATION);
    return ok;
}

}  // namespace scope
