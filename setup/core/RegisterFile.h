#pragma once
// The boot register file: registers a boot dialog loads through a Modbus
// link. Text lines:
//   line 1   a title (ignored);
//   line 2   the base address in hexadecimal (0-FFFF); registers count from base + 1;
//   further  "offset,value" in decimal: register base + 1 + offset gets the
//            value as a 16-bit word.
// Reading stops at the end or at the first line holding "End" anywhere (that
// line is not parsed, whichever line it is). A bad line 2 or entry line ends
// the reading as failed; the entries before it are kept.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// More entries than registers exist is no boot file: such a file is refused
// whole rather than read into memory.
inline constexpr size_t kMaxRegisterFileEntries = 65536;
// Register numbers an entry may name.
inline constexpr int64_t kFirstRegisterNumber = 1;
inline constexpr int64_t kLastRegisterNumber = 65536;

struct RegisterFileEntry {
    int address = 0;     // register number, 1-65536
    uint16_t value = 0;
};

struct RegisterFileContent {
    std::vector<RegisterFileEntry> entries;  // in file order
    bool complete = true;   // false: a bad line ended the reading
    bool tooMany = false;   // more than kMaxRegisterFileEntries entries (entries then empty)
};

// Takes the lines one by one.
class RegisterFileParser {
public:
    // False once the reading has ended (an "End" line, a bad line, too many
    // entries); later lines are not looked at.
    bool AddLine(std::string_view line);
    // What was read; call it after the last line.
    RegisterFileContent Take();

private:
    RegisterFileContent content_;
    int lineNumber_ = 0;
    int64_t firstRegister_ = 0;
    bool ended_ = false;
};

// The whole file from bytes, lines split as win::TextReader splits them.
RegisterFileContent ParseRegisterFile(std::string_view bytes);
// The file at a resolved path; empty when it cannot be opened.
std::optional<RegisterFileContent> ReadRegisterFile(const std::string& path);
