#pragma once
// A sectioned key=value text file ("[Section]", "Key=Value ;comment") held in
// memory as its lines, so that a save writes back every line it did not
// change byte for byte. Text is Windows-1252 bytes, passed through untouched.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// One line of the file, without its line end. Handles to lines
// (const CIniLine*) stay valid until Load, LoadFromBytes or Close; lines are
// only ever added, never moved.
struct CIniLine {
    enum class Kind : uint8_t { Section = 1, Key = 2, Other = 3 };
    Kind kind = Kind::Other;
    std::string text;

private:
    friend class CIniFile;
    CIniLine* next = nullptr;
};

class CIniFile {
public:
    CIniFile() = default;
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Replaces the lines by those of the file: split at LF, one CR before the
    // LF removed. 1 on success, 0 when the file cannot be read (then empty).
    int Load(const std::string& path);
    // The same for bytes already in memory; 0 only when memory runs out.
    int LoadFromBytes(std::string_view bytes);
    void Close();
    // Writes every line + CR LF through a temporary file. On failure the old
    // file and the lines in memory stay; error (when given) says why.
    bool Save(const std::string& path, std::string* error = nullptr) const;
    // The bytes Save writes.
    std::string ToBytes() const;

    // Lookups go to the first section whose line reads exactly "[section]" and
    // compare section and key without regard to ASCII case.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The leading integer of the value as atoi reads it (0 for "abc"); the
    // default only when the key is missing.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // An existing key keeps its spelling and comment; a new key goes directly
    // under the section line; a missing section is appended with the key.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int32_t value);

    bool FindSectionLine(std::string_view section, const CIniLine*& line) const;
    // Section lines in file order; null at the end or for a null line.
    const CIniLine* GetFirstSection() const;
    const CIniLine* GetNextSection(const CIniLine* line) const;
    // Empty for a null line; valid while the line is unchanged.
    std::string_view GetLineText(const CIniLine* line) const;

    // As GetString/GetInt for the section beginning at sectionLine (a null
    // line gives the default), so that a second section of a name is reachable.
    std::string GetStringIn(const CIniLine* sectionLine, std::string_view key, std::string_view defaultValue) const;
    int32_t GetIntIn(const CIniLine* sectionLine, std::string_view key, int32_t defaultValue) const;
    bool HasKeyIn(const CIniLine* sectionLine, std::string_view key) const;

private:
    CIniLine* FindSection(std::string_view section) const;
    CIniLine* FindKeyLine(const CIniLine* sectionLine, std::string_view key) const;
    CIniLine* Append(std::string text);
    CIniLine* InsertAfter(CIniLine* line, std::string text);

    // Owns the lines; file order is kept by their next links, so a line
    // inserted in the middle never moves the others.
    std::deque<CIniLine> store_;
    CIniLine* first_ = nullptr;
    CIniLine* last_ = nullptr;
};
