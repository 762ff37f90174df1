#include "setup/scope/DigitalSetup.h"

#include "platform/win/numbers.h"
#include "platform/win/profile.h"

#include <algorithm>

namespace scope {

namespace {

constexpr int kBitsPerChannel = 16;

std::string SourceText(const std::string& mnemonic, int bit)
{
    return mnemonic + "[" + win::FormatInt(bit) + "]";
}

}  // namespace

void DigitalSetup::SetAliasFolder(const std::string& folder)
{
    aliasPath_ = folder + "\\" + kAliasFile;
}

void DigitalSetup::SetAnalogNames(const std::vector<std::string>& names)
{
    analogNames_ = names;
}

void DigitalSetup::SetEntries(int first, const std::vector<DigitalEntry>& entries)
{
    entries_ = entries;
    current = std::clamp(first, 0, std::max(static_cast<int>(entries_.size()) - 1, 0));
}

std::vector<std::string> DigitalSetup::ChannelTexts() const
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < entries_.size(); ++i)
        texts.push_back("DCHANNEL " + win::FormatInt(static_cast<int>(i) + 1));
    return texts;
}

void DigitalSetup::Init()
{
    sources_.clear();
    sources_.push_back(SourceEntry{"NONE", 0});
    for (size_t index = 0; index < analogNames_.size(); ++index) {
        if (analogNames_[index].empty())
            continue;
        for (int bit = 0; bit < kBitsPerChannel; ++bit)
            sources_.push_back(SourceEntry{SourceText(analogNames_[index], bit), bit + 100 * static_cast<int>(index)});
    }
    ShowEntry();
}

std::string DigitalSetup::Alias(const std::string& key) const
{
    if (aliasPath_.empty())
        return {};
    std::string alias = win::GetPrivateProfileString(kAliasSection, key.c_str(), "", aliasPath_);
    if (alias.size() > kMaxAliasLength)
        alias.resize(kMaxAliasLength);
    return alias;
}

void DigitalSetup::ShowEntry()
{
    if (entries_.empty())
        return;
    const DigitalEntry& entry = entries_[static_cast<size_t>(current)];
    sourceIndex = 0;
    if (entry.sourceChannel != -1) {
        const std::string text = SourceText(entry.sourceMnemonic, entry.bit);
        for (size_t i = 1; i < sources_.size(); ++i)
            if (sources_[i].text == text) {
                sourceIndex = static_cast<int>(i);
                break;
            }
    }
    nameText = entry.name;
    if (entry.name.empty() && entry.sourceChannel >= 0 &&
        entry.sourceChannel < static_cast<int>(analogNames_.size()))
        nameText = Alias(SourceText(analogNames_[static_cast<size_t>(entry.sourceChannel)], entry.bit));
    enabledCheck = sourceIndex != 0 && entry.enabled;
}

void DigitalSetup::ApplyControls()
{
    if (entries_.empty())
        return;
    DigitalEntry& entry = entries_[static_cast<size_t>(current)];
    int source = -1;
    int bit = -1;
    std::string mnemonic = entry.sourceMnemonic;
    if (sourceIndex > 0 && sourceIndex < static_cast<int>(sources_.size())) {
        const SourceEntry& chosen = sources_[static_cast<size_t>(sourceIndex)];
        source = chosen.data / 100;
        bit = chosen.data % 100;
        mnemonic = chosen.text.substr(0, chosen.text.find('['));
    }
    if (source != entry.sourceChannel) {
        entry.changeMask |= kChangedSource;
        entry.sourceChannel = source;
    }
    if (bit != entry.bit) {
        entry.changeMask |= kChangedBit;
        entry.bit = bit;
    }
    entry.sourceMnemonic = mnemonic;
    if (nameText != entry.name) {
        entry.changeMask |= kChangedName;
        entry.name = nameText;
    }
    const bool enabled = sourceIndex != 0 && enabledCheck;
    if (enabled != entry.enabled) {
        entry.changeMask |= kChangedEnabled;
        entry.enabled = enabled;
    }
}

void DigitalSetup::SelectChannel(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(entries_.size()))
        return;
    ApplyControls();
    current = channel;
    ShowEntry();
}

void DigitalSetup::SelectSource(int index)
{
    if (index < 0 || index >= static_cast<int>(sources_.size()))
        return;
    sourceIndex = index;
    if (index == 0)
        return;
    const std::string alias = Alias(sources_[static_cast<size_t>(index)].text);
    if (!alias.empty())
        nameText = alias;
}

void DigitalSetup::SetColour(uint32_t colour)
{
    if (entries_.empty())
        return;
    DigitalEntry& entry = entries_[static_cast<size_t>(current)];
    if (colour == entry.colour)
        return;
    entry.colour = colour;
    entry.changeMask |= kChangedColour;
}

bool DigitalSetup::Confirm()
{
    ApplyControls();
    bool written = true;
    for (const DigitalEntry& entry : entries_) {
        if (entry.sourceChannel == -1 || entry.bit == -1)
            continue;
        if (entry.sourceChannel >= static_cast<int>(analogNames_.size()))
            continue;
        const std::string key = SourceText(analogNames_[static_cast<size_t>(entry.sourceChannel)], entry.bit);
        if (!win::WritePrivateProfileString(kAliasSection, key.c_str(), entry.name.c_str(), aliasPath_))
            written = false;
    }
    return written;
}

}  // namespace scope
