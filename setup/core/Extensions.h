#pragma once
// The table of known drive-file extensions (DESCRIP\EXTENSIONES.TXT), which
// the file dialogs turn into their type filters and the upload of all drive
// files walks. One entry a line, fields separated by ',':
//   extension, description in Spanish, in English, in Basque, six integers
// After the line's left side is trimmed, an empty line or one beginning with
// ';' is skipped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NvExtensionData {
public:
    NvExtensionData() = default;
    NvExtensionData(const NvExtensionData&) = default;
    NvExtensionData& operator=(const NvExtensionData&) = default;
    virtual ~NvExtensionData() = default;

    // Flag n (1-7); 0 for any other n.
    int32_t GetFlag(int n) const { return n >= 1 && n <= 7 ? m_Flags[static_cast<size_t>(n - 1)] : 0; }
    void SetFlag(int n, int32_t value)
    {
        if (n >= 1 && n <= 7)
            m_Flags[static_cast<size_t>(n - 1)] = value;
    }

    std::string m_Extension;    // without the dot: "PAR"
    std::string m_Description;  // in the language in use
    // Selection flags 1-7 at index 0-6. The file's six columns fill flags
    // 1-5 and 7; flag 6 is never read from it. Flag 7 marks the drive files
    // that are uploaded together.
    std::array<int32_t, 7> m_Flags{};
};

// The request flags of a file dialog: which kinds of entry it offers.
// request[0] admits entries with flag 1, request[1] those with flag 3,
// request[2] those with flag 2, request[3..5] those with flags 4, 5 and 6.
using ExtensionRequest = std::array<int32_t, 6>;

class NvExtensionsList {
public:
    NvExtensionsList() = default;
    virtual ~NvExtensionsList() = default;

    // Appends a copy; returns its index.
    int Add(const NvExtensionData& entry);
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    // Null outside 0..count-1.
    const NvExtensionData* GetAt(int index) const;
    void RemoveAll() { m_Entries.clear(); }

    // The filter text of a file dialog: for each entry the request admits,
    // in list order, "<description>(*.<ext>)" NUL "*.<ext>" NUL; a final NUL
    // closes the list. An entry is left out when it has a flag set whose
    // request flag is clear (flag 7 is not looked at).
    std::string BuildFilterText(const ExtensionRequest& request) const;
    // The same text into out, never past size bytes: an entry whose two
    // strings and the final NUL no longer fit is left out, and so is every
    // entry after it. False only when nothing can be written (no buffer).
    // The text argument is not used.
    bool BuildFilter(char* out, size_t size, const ExtensionRequest& request, const std::string& unused = {}) const;

private:
    bool Admits(const NvExtensionData& entry, const ExtensionRequest& request) const;
    std::vector<NvExtensionData> m_Entries;
};

// The extensions of the program, filled at start-up (LoadExtensions) and
// read-only afterwards.
extern NvExtensionsList g_Extensions;

// Which description column a language reads: 0 CASTELLANO, 1 ENGLISH,
// 2 EUSKERA (matched exactly); any other language reads the English one.
int ExtensionDescriptionColumn(const std::string& language);

// One line of the table: the entry, or empty for a skipped line (comment,
// empty) and for a dropped one (an empty extension, description or flag
// field, fewer than six flags). Flags are read as "%d" reads them: leading
// blanks, a sign and digits; 0 when the field does not start with a number.
std::optional<NvExtensionData> ParseExtensionLine(std::string_view line, const std::string& language);
