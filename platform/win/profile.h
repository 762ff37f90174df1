#pragma once
// Private profile (ini) functions with the behaviour of their Windows
// namesakes, on the program's settings files ("Config\Tarvik.ini", ...).
// Every call sees the file as it is now and every write saves it at once, so
// several callers can share one file. A file read again unchanged is taken
// from a parsed copy (see profile.cpp), so many lookups in one file read it
// once.
// The file argument is a program path, mapped through win::ResolvePath.
// The rules each function follows are listed at the top of profile.cpp.
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace win {

// section and key given: the key's value (or the default) copied into buffer,
// truncated to size-1 characters; returns the characters copied, without the
// NUL. section null: every section name; key null: every key of the section;
// a list holds NUL-terminated names and one more NUL, and when it does not
// fit it is cut to end in two NULs and the result is size-2. size 0 writes
// nothing. A null default is "".
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                 char* buffer, uint32_t size, const std::string& file);

// The same without a size limit. For a listing (section or key null) the text
// holds each name followed by a NUL, as the buffer would without its last NUL.
std::string GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                    const std::string& file);

// The leading decimal number of the value (blanks, a sign, digits: "12abc" is
// 12), saturated at the 32-bit limits. The default when the key is missing,
// the value empty, or the value does not begin with a number.
int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue,
                             const std::string& file);

// Sets key=value in section, creating the file (not its folder) and the
// section when missing. value null deletes the key; key null deletes the
// section with all its lines. False when section is null, when a name or value
// cannot be stored as given (a line break, '=' in a key, ']' in a section
// name), when an existing file cannot be read, or when the save fails; the old
// file then stays as it was.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& file);

// One key of a batch: set to value, or deleted when there is none.
struct ProfileChange {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Applies the changes in order as WritePrivateProfileString would, all in
// memory, then saves the file once: on disk it holds all of them or, when
// the save fails or is cut short, none. A change that cannot be stored as
// given is left out and makes the result false, the others are saved. False
// too when an existing file cannot be read or the save fails; systemError
// (when given) then holds the reason (errno; EINVAL for a refused change).
bool WritePrivateProfileStrings(const std::vector<ProfileChange>& changes, const std::string& file,
                                int* systemError = nullptr);

// One file read once, for a reader that asks many keys of it at one moment:
// lookups follow GetPrivateProfileString's rules on the file as it was when
// the snapshot was made, without looking at the disk again for each key.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const std::string& file);
    // False when the file could not be read: every lookup gives its default.
    bool Read() const { return content_ != nullptr; }
    // The key's value, or the default (trailing blanks removed) when the
    // key, its section or the file is missing, or section or key is null.
    std::string GetString(const char* section, const char* key, const char* defaultText) const;

private:
    struct Content;
    std::shared_ptr<const Content> content_;
};

// Section names in file order, each once, spelled as first found.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);
// Key names of a section in file order, each once; empty when it is missing.
std::vector<std::string> GetPrivateProfileKeys(const char* section, const std::string& file);

}  // namespace win
