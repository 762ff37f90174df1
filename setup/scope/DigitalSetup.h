#pragma once
// The digital channel set-up (dialog 278) without its widgets: a copy of the
// eight digital channel entries that the dialog edits, the source list of
// the analogue channels' bits, the change mask of every entry, and the
// channel names remembered per analogue variable and bit in the alias file
// DESCRIP\ALIAS.TXT of the program folder (section ALIAS, key "SV2[3]").
#include <cstdint>
#include <string>
#include <vector>

namespace scope {

// Change-mask bits of an entry.
inline constexpr int kChangedSource = 1;
inline constexpr int kChangedBit = 2;
inline constexpr int kChangedEnabled = 4;
inline constexpr int kChangedName = 8;
inline constexpr int kChangedColour = 16;

inline constexpr const char* kAliasFile = "DESCRIP\\ALIAS.TXT";
inline constexpr const char* kAliasSection = "ALIAS";
// Names are read back to at most this many characters.
inline constexpr size_t kMaxAliasLength = 15;

struct DigitalEntry {
    int sourceChannel = -1;  // 0 or 1, -1 none
    int bit = -1;            // 0-15, -1 none
    std::string sourceMnemonic;
    bool enabled = false;
    std::string name;
    uint32_t colour = 0;     // red + 256 green + 65536 blue
    int changeMask = 0;
};

struct SourceEntry {
    std::string text;  // "NONE", "SV2[3]"
    int data = 0;      // bit + 100 x analogue channel
};

class DigitalSetup {
public:
    // The alias file is DESCRIP\ALIAS.TXT of this folder.
    void SetAliasFolder(const std::string& folder);
    const std::string& AliasPath() const { return aliasPath_; }
    // The analogue channels' mnemonics (empty for an unused channel).
    void SetAnalogNames(const std::vector<std::string>& names);
    void SetEntries(int current, const std::vector<DigitalEntry>& entries);
    const std::vector<DigitalEntry>& GetEntries() const { return entries_; }

    // The dialog opens: the source list is built and the current entry shown.
    void Init();
    const std::vector<SourceEntry>& Sources() const { return sources_; }
    // "DCHANNEL 1" ... for the channel list.
    std::vector<std::string> ChannelTexts() const;

    // The controls: the channel shown, the chosen source, the name edit, the
    // shown check.
    int current = 0;
    int sourceIndex = 0;
    std::string nameText;
    bool enabledCheck = false;

    // Another channel chosen: the one shown is applied first.
    void SelectChannel(int channel);
    // Another source chosen: its alias, when it has one, goes into the name.
    void SelectSource(int index);
    // The colour dialog gave a colour: a different one is stored and marked.
    void SetColour(uint32_t colour);
    // OK: the shown channel applied, then the alias of every entry with a
    // source written. False when the alias file could not be written.
    bool Confirm();

    // The alias of "mnemonic[bit]"; empty when the file or the key is missing.
    std::string Alias(const std::string& key) const;

private:
    void ShowEntry();
    void ApplyControls();

    std::string aliasPath_;
    std::vector<std::string> analogNames_;
    std::vector<DigitalEntry> entries_;
    std::vector<SourceEntry> sources_;
};

}  // namespace scope
