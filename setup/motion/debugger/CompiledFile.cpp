#include "setup/motion/debugger/CompiledFile.h"

#include "platform/win/paths.h"
#include "platform/win/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

std::string CompiledPathOf(const std::string& sourcePath)
{
    fs::path path(sourcePath);
    path.replace_extension(".mcc");
    const std::string spelled = path.string();
    std::error_code ec;
    if (fs::exists(spelled, ec))
        return spelled;
    for (const win::DirEntry& entry : win::ListDirectory(spelled))
        if (!entry.isFolder)
            return (path.parent_path() / entry.name).string();
    return spelled;
}

int CheckCompiledFile(const std::string& sourcePath)
{
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec))
        return kCompiledMissing;
    const std::string compiled = CompiledPathOf(sourcePath);
    if (!fs::is_regular_file(compiled, ec))
        return kCompiledMissing;
    const auto sourceTime = fs::last_write_time(sourcePath, ec);
    if (ec)
        return kCompiledMissing;
    const auto compiledTime = fs::last_write_time(compiled, ec);
    if (ec)
        return kCompiledMissing;
    return sourceTime > compiledTime ? kSourceNewer : kCompiledCurrent;
}

std::string HexDigitsOnly(std::string_view text)
{
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (kCompiledComparisonFoldsCase && c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            digits.push_back(c);
    }
    return digits;
}

bool SameCompiledProgram(std::string_view local, std::string_view uploaded)
{
    return HexDigitsOnly(local) == HexDigitsOnly(uploaded);
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int more = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + more >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string SourceTextOf(std::string_view bytes)
{
    const std::string utf8 = IsValidUtf8(bytes) ? std::string(bytes) : win::Cp1252ToUtf8(bytes);
    std::string text;
    text.reserve(utf8.size() + 1);
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = utf8.size();
        std::string_view line(utf8.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        text.append(line);
        text.push_back('\n');
        start = end + 1;
    }
    return text;
}

int LineCountOf(std::string_view text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    if (!text.empty() && text.back() != '\n')
        ++lines;
    return lines;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}
