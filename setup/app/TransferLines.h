#pragma once
// The lines of the main frame's file transfers (MainFrameTransfers), as text
// alone: how a download reads a parameter text line or a variable-list
// (.VAR) line, which drive file a chosen file goes to, and the lines the
// item-by-item upload writes.
#include <string>
#include <string_view>
#include <vector>

class CGroupList;

struct TransferLine {
    enum class Kind {
        Skip,    // no blank: not a value line
        Value,   // name and value read
        BadSet,  // a set suffix that cannot be read: the file ends with "Error"
    };
    Kind kind = Kind::Skip;
    std::string name;   // as read, set suffix included: the name written to the drive
    std::string item;   // the name looked up: without the suffix
    std::string value;  // trimmed
    bool hasSuffix = false;
    bool allSets = false;  // ".*" of a variable list
    // The suffix as a decimal number, else (variable lists only) the code of
    // its first character; 0 without a suffix. Only 0-7 name a set.
    int set = 0;

    bool NamesSet() const { return set >= 0 && set < 8; }
};

// "mnemonic[.set] value" of a parameter text file: split at the first
// blank; a suffix must read as a decimal number ("%d": blanks, a sign,
// digits; what follows the digits is not looked at).
TransferLine ReadParameterValueLine(std::string_view line);
// The same for a variable list: a suffix is a decimal number or else its
// first character ('*': all eight sets); only an empty suffix is bad.
TransferLine ReadVariableListLine(std::string_view line);

// The extension of a file's name (after its last '.', none when the name
// has no point), upper-cased with its point: "a/b.par" -> ".PAR". A file
// without one takes the extension of the chosen type's pattern ("*.PAR").
// Empty when neither has one (or the type's is a wildcard).
std::string TransferExtension(const std::string& path, const std::string& typePattern);
// The name a file of that extension gets on the drive: ".CFG" OPTIONS.CFG,
// ".DP" 1.PAR (it is sent converted), any other "1" + extension.
std::string DriveFileNameFor(const std::string& extension);

// The item-by-item upload: for every group in order and every parameter of
// the group, "mnemonic value" with the unscaled value of set 0, or for a
// parameter with sets one "mnemonic.set value" line per set 0-7 (the form
// the download reads back). The mnemonic is the group letter, the item's
// kind letter and its number. A value never set ("-") gives no line: it
// could not be written back.
std::vector<std::string> ParameterUploadLines(const CGroupList& groups);
