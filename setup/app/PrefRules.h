#pragma once
// The rules of the preferences pages that need no widget: the node combo of
// an axis count, the line a protocol forces, the port and node texts read
// back, the language list and the boot type shown.
#include <optional>
#include <string>
#include <vector>

namespace pref {

// The node combo for an axis count N. With one drive the only node is "0",
// shown disabled; otherwise "1".."N", keeping the previous selection where it
// still exists: the first entry after a one-entry combo, the last when the
// previous selection is beyond it or there was none.
struct NodeCombo {
    std::vector<std::string> entries;
    int selected = -1;
    bool enabled = true;
};
NodeCombo FillNodeCombo(int count, int previousEntries, int previousSelection);

// The line protocol 0 (single slave: RS-232) and 1 (multi-slave: RS-422)
// force; none for the Modbus protocols, whose line the user chooses.
std::optional<int> ForcedLine(int protocol);

// The number a port entry names ("COM3 (/dev/ttyUSB2)"); none when the text
// names no port, and Port then stays as it was.
std::optional<int> PortOfText(const std::string& text);
// The node an entry names ("%u"); none for a text that is no number.
std::optional<int> NodeOfText(const std::string& text);

// The languages of the language files in a folder ("*.LEN", any case): each
// name in upper case, cut before its first point, in name order.
std::vector<std::string> LanguageNames(const std::string& folder);
// The entry the Language setting selects: the one equal to it without regard
// to case, else the first that begins with it; -1 when none.
int LanguageIndex(const std::vector<std::string>& names, const std::string& language);

// The boot words of the boot-type combo, by BootType.
inline constexpr const char* kBootWords[] = {"BOOT_QTL",  "BOOT_PUX",  "BOOT_BEX",   "BOOT_ZAL",  "BOOT_YOLT",
                                             "BOOT_PUXi", "BOOT_BEXi", "BOOT_NEV_S", "BOOT_UJZAL"};
// A BootType outside the list shows (and stores) entry 0.
int BootTypeShown(int bootType);

}  // namespace pref
