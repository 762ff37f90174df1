#pragma once
// What a parameter file holds that a load must not take: lines of neither
// form, and values their parameter cannot hold. A load takes a file only when
// every line of it passes, so a damaged file never leaves half of itself (or
// the previous file's values under its name) in the descriptor copy.
//
// Mnemonic form: "mnemonic[.set] value" lines; after trimming, empty lines,
// lines holding ';' and section lines ('[' first) are skipped. Identifier form: "IDN=value" lines, IDN a
// decimal SERCOS identifier; empty lines and lines beginning with '[' or ';'
// are skipped. A line that names no parameter of the drive (another version's
// item, a set the parameter does not have) is skipped as the loaders skip it.
#include <string>
#include <vector>

class CGroupList;

struct ParameterFileFaults {
    // Refused values named in a message; the count says how many there were.
    static constexpr size_t kShownRefusedValues = 8;

    bool opened = false;
    int badLines = 0;
    int firstBadLine = 0;      // 1-based; 0 when every line is of its form
    std::string firstBadText;  // that line, trimmed, as LineForMessage shows it
    int refusedValues = 0;
    std::vector<std::string> refused;  // "AP4 4294967295", the first kShownRefusedValues

    bool Clean() const { return opened && badLines == 0 && refusedValues == 0; }
};

// The form a file is checked in: Mnemonic alone, or the form its first data
// line shows (a letter first: mnemonic form, else identifier form).
enum class ParameterFileForms { Mnemonic, Either };

// Checks one line after another; line numbers count every line given.
class ParameterFileChecker {
public:
    ParameterFileChecker(const CGroupList& groups, ParameterFileForms forms);
    void Line(const std::string& line);
    ParameterFileFaults& Faults() { return faults_; }

private:
    void MnemonicLine(const std::string& text);
    void IdentifierLine(const std::string& text);
    void Bad(const std::string& text);
    void Refused(const std::string& mnemonic, const std::string& value);

    const CGroupList& groups_;
    ParameterFileForms forms_;
    bool identifierForm_ = false;
    bool formKnown_ = false;
    int number_ = 0;
    ParameterFileFaults faults_;
};

// Reads the file at path through the checker (opened false when it cannot
// be opened).
ParameterFileFaults CheckParameterFile(const CGroupList& groups, const std::string& path, ParameterFileForms forms);

// Whether a trimmed line of the mnemonic form is one a load skips.
bool IsSkippedParameterLine(const std::string& text);

// The message for a file that was not loaded (clean or unopened: empty),
// from the language library: the file, the count and first bad line, or the
// refused values.
std::string ParameterFileMessage(const std::string& path, const ParameterFileFaults& faults);
