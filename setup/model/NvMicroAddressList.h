#pragma once
// Controller symbols: names and addresses of variables inside the drive's
// controller software, read from a symbol file or a define file of the
// drive's descriptor folder. Items stay in file order; duplicates are kept.
//
// Symbol file: lines "// name address" (address signed decimal).
// Define file: lines " #define name value (index)" (index hexadecimal):
//   value PSL_VECDATA or PSW_VECDATA   name at data base + 2 * index
//   value PSW_VECPROG                  name at program base + 4 * index
//   name DATABASE_166 / PROGBASE_166   the value, hexadecimal, becomes the
//                                      data / program base from here on
// Both bases start at 0 for each load. The lines are matched as the C
// library's sscanf matches them with "// %s %d" and " #define %s %s (%x)"
// (see NvMicroAddressList.cpp). A line whose name is longer than
// kMaxSymbolNameChars, or whose value word is longer than
// kMaxDefineValueChars, is skipped whole (a base line too).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The name and value fields of a symbol line.
inline constexpr size_t kMaxSymbolNameChars = 63;
inline constexpr size_t kMaxDefineValueChars = 31;

struct NvMicroItem {
    int32_t address = 0;
    std::string name;
};

class NvMicroAddressList {
public:
    NvMicroAddressList() = default;
    virtual ~NvMicroAddressList() = default;

    void Add(const NvMicroItem& item) { m_Items.push_back(item); }
    void RemoveAll() { m_Items.clear(); }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // Null outside 0..count-1.
    const NvMicroItem* GetAt(int index) const;

    // Empty the list, then read the file (a resolved or program path). 0 when
    // the file was read, -1 when it cannot be opened (the list stays empty).
    int LoadSymbolFile(const std::string& path);
    int LoadDefineFile(const std::string& path);

    // One line of each form, as the loaders read them; the define form needs
    // the bases in force. False when the line adds no symbol.
    bool AddSymbolLine(const std::string& line);
    struct DefineBases {
        uint32_t data = 0;
        uint32_t program = 0;
    };
    bool AddDefineLine(const std::string& line, DefineBases& bases);

    // out receives every name in list order (position i is symbol i); 0.
    int GetNames(std::vector<std::string>& out) const;
    // The address of symbol index; 0 outside the list.
    int32_t GetAddress(int index) const;

private:
    std::vector<NvMicroItem> m_Items;
};
