#pragma once
// Reader of the Drive Items Definition File: a version folder's
// descriptor.cfg, alone or with its overlay descriptorEx.cfg, whose item
// sections override single keys of the main file's items. Groups, items and
// commands go into one drive record through the model's factories.
//
// The format (read with CIniFile, so sections and keys match without regard
// to case and ';' starts a comment):
//   [FILE_TYPE_INFO]  TipoFichero=Drive Items Definition File, Version=1.0 or 2.0
//   [GENERAL_INFO]    Device, SoftVersion, ItemNumber, DescriptorBase and
//                     GroupNumber, each present and not blank
//   [...GROUP_...]    Letter (its first character, untrimmed), NameText_<lang>
//   [...ITEM_...]     Mnemonic, IDSercos, IDModbus, IDCanopen, Length, levels,
//                     limits, flags, listed values, bit names, Name,
//                     CommandDelay, HelpText_<lang>
// <lang> is Cas, Eng or Eus by the Language setting; any other language
// reads the English keys.
//
// The second letter of an item's mnemonic decides what it becomes: P or V an
// item of the group of its first letter (the group section must come first;
// otherwise the item is dropped and noted), C a command, any other letter a
// hidden drive-level variable named by its mnemonic. A nonzero CommandDelay
// also makes a command of a P, V or other record. Items keep their own kind
// letter.
//
// Overlay: only the item sections that the main file also has are merged,
// key by key (the overlay's value when it has the key); its header, its
// group sections and its items of no main section are not read. The axis
// and spindle flags merge like every other key.
#include "setup/model/DescriptorLoader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CIniFile;
struct CIniLine;
class NvDriveInfo;

// Commands poll at their delay (milliseconds), held in 16 bits: a delay
// outside 0..65535 would wrap to another period.
inline constexpr int32_t kMaxCommandDelay = 65535;
// Lengths are 16-bit byte counts; the number of a "F<n>" or "V<n>" length
// outside 0..65535 would wrap to another length.
inline constexpr int32_t kMaxItemLength = 65535;

struct ItemsFileResult {
    bool ok = true;
    int badFile = -1;      // index of the failing file: 0 main, 1 overlay
    std::string file;      // its path
    std::string section;   // the failing section; empty for the file as a whole
    std::string reason;    // what is wrong, in English
    // Items read but not added, one note each ("[ITEM_7] PP7: no group P
    // before it"); they do not make the read fail.
    std::vector<std::string> dropped;

    // The section and the reason ("[ITEM_12] EnumValidValues_Number is -1");
    // empty when the read succeeded.
    std::string Describe() const;
};

// The name of a section line: the text between its first '[' and the first
// ']' after it; empty when there is none.
std::string ItemsSectionName(std::string_view sectionLine);

// "_Cas", "_Eng" or "_Eus" for "CASTELLANO", "ENGLISH" or "EUSKERA" (any
// case); "_Eng" for any other language.
std::string ItemsLanguageSuffix(const std::string& language);

// One items file into the drive. A file that cannot be read leaves the drive
// as it was; once it is read, the drive's items and lists are emptied first,
// and a failure later keeps what was read before it.
ItemsFileResult ReadItemsFile(NvDriveInfo& drive, const std::string& path, const std::string& language);
// paths[0] the main file, paths[1] its overlay (a single path reads the main
// file alone). Both files are loaded before anything changes; only the main
// file's header is checked. More than two paths, or none, fail.
ItemsFileResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                               const std::string& language);
// The same for files already in memory; overlay may be null. file and
// badFile of the result stay unset.
ItemsFileResult ReadItemsIni(NvDriveInfo& drive, const CIniFile& main, const CIniFile* overlay,
                             const std::string& language);

// One group section: the group of its letter gets the name of the language
// (a missing group is created and inserted in letter order). Always 1.
int ReadItemsGroup(NvDriveInfo& drive, const CIniFile& file, const CIniLine* section, const std::string& language);

enum class ItemOutcome {
    Added,    // the record became at least one item, command or variable
    Dropped,  // nothing took the record; reason says why
    Failed,   // the section is not valid; the read must stop
};
struct ItemReadResult {
    ItemOutcome outcome = ItemOutcome::Added;
    // Why the section failed, or what of it was dropped (a record that is
    // both an item and a command may lose one of them).
    std::string reason;
};

// One item section of one file.
ItemReadResult ReadItemsItem(NvDriveInfo& drive, const CIniFile& file, const CIniLine* section,
                             const std::string& language);
// One item section present in both files: every key from the overlay's
// section when that section has it, else from the main section.
ItemReadResult ReadItemsItemMerged(NvDriveInfo& drive, const CIniFile& main, const CIniLine* mainSection,
                                   const CIniFile& overlay, const CIniLine* overlaySection,
                                   const std::string& language);

// The core's reader for the descriptor load (DescriptorLoader.h). Its
// detail on failure is ItemsFileResult::Describe.
class DefaultItemsFileReader : public ItemsFileReader {
public:
    ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                   const std::string& language) override;
};

// Registers one process-wide DefaultItemsFileReader with the model's loader.
void RegisterDefaultItemsFileReader();
