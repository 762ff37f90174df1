// Arbitrary bytes as a boot register file. Besides not crashing: the file
// read from disk and the bytes parse alike; the entries are bounded, every
// address is a register number; a file that ends on its own (no bad line)
// is complete; feeding the lines one by one gives the same result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/core/RegisterFile.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("register-file", "boot.reg");
    return scratch;
}

bool Same(const RegisterFileContent& a, const RegisterFileContent& b)
{
    if (a.complete != b.complete || a.tooMany != b.tooMany || a.entries.size() != b.entries.size())
        return false;
    for (size_t n = 0; n < a.entries.size(); ++n)
        if (a.entries[n].address != b.entries[n].address || a.entries[n].value != b.entries[n].value)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RegisterFileContent parsed = ParseRegisterFile(bytes);

    Require(parsed.entries.size() <= kMaxRegisterFileEntries);
    Require(!parsed.tooMany || (parsed.entries.empty() && !parsed.complete));
    for (const RegisterFileEntry& entry : parsed.entries)
        Require(entry.address >= kFirstRegisterNumber && entry.address <= kLastRegisterNumber);

    const std::optional<RegisterFileContent> read = ReadRegisterFile(TheScratch().Write(data, size));
    Require(read.has_value());
    Require(Same(parsed, *read));

    // Line by line, the parser stops where the whole-file reader stopped.
    RegisterFileParser parser;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        std::string line(bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!parser.AddLine(line)) {
            Require(!parser.AddLine("0,1"));
            break;
        }
    }
    Require(Same(parsed, parser.Take()));
    return 0;
}
