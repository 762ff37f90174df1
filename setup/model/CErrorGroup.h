#pragma once
// The drive's error groups as its ERROR file describes them: each group has a
// name, a text, a value and a fixed number of entries (number, 16-bit code,
// text). Texts are Windows-1252 bytes.
//
// Line forms (fields cut at ','):
//   group line  name,text,value,count
//   entry line  group name,unused,number,code,text[,anything dropped]
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CErrorGroup {
public:
    // Counts below 0 give no entries; counts above kMaxEntries are held to it,
    // so a bad count in a file neither allocates nor drives a loop of billions.
    static constexpr int kMaxEntries = 65536;

    CErrorGroup(std::string name, std::string text, int32_t value, int32_t count);
    virtual ~CErrorGroup() = default;

    std::string GetName() const { return m_Name; }
    std::string GetText() const { return m_Text; }
    int32_t GetValue() const { return m_Value; }

    // Every entry below the count exists; one that no line filled has number
    // 0, code 0 and an empty text.
    int GetEntryCount() const { return m_Count; }
    // -1 outside 0..count-1.
    int32_t GetEntryNumber(int index) const;
    // 0 outside 0..count-1.
    uint16_t GetEntryCode(int index) const;
    // Empty outside 0..count-1.
    std::string GetEntryText(int index) const;
    // The text of the lowest entry whose code equals code, empty when none.
    std::string GetTextOfCode(int code) const;
    // True when an entry (filled or not) has this code.
    bool HasCode(int code) const;

    // Fills the next free entry from the fields after the group name. The
    // group keeps its own fill position, so entry lines of a group that other
    // groups' lines interrupt continue where they left off. Lines beyond the
    // count are dropped.
    void ParseEntryLine(std::string line);

private:
    struct Entry {
        uint32_t number = 0;
        uint16_t code = 0;
        std::string text;
    };

    std::string m_Name;
    std::string m_Text;
    int32_t m_Value = 0;
    int m_Count = 0;
    // The filled entries 0..size-1; entries past them up to the count are
    // the empty ones and take no memory.
    std::vector<Entry> m_Entries;
};

class CErrorGroupList {
public:
    CErrorGroupList() = default;
    CErrorGroupList(const CErrorGroupList&) = delete;
    CErrorGroupList& operator=(const CErrorGroupList&) = delete;

    // Appends a new group, also when one of the name exists (lookups by name
    // then find the first).
    void AddGroupLine(std::string line);
    // Fills the next entry of the first group of the line's name; a line
    // naming no group is dropped.
    void AddEntryLine(std::string line);

    // Exact, case-sensitive; null when none.
    const CErrorGroup* FindByName(const std::string& name) const;
    // The first group, in list order, one of whose entries has the code.
    const CErrorGroup* FindByCode(int code) const;
    // Null when index is negative or not below the count.
    const CErrorGroup* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_Groups.size()); }
    void RemoveAll() { m_Groups.clear(); }

private:
    std::vector<std::unique_ptr<CErrorGroup>> m_Groups;
};
