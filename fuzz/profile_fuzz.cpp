// Profile functions on arbitrary file bytes: lookups, listings, buffer sizes
// and writes must never crash, and a write that reports success must read back.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/text.h"

#include "fuzz/FuzzSupport.h"

namespace {


using fuzzsupport::Require;

// One scratch file for the whole run.
class Scratch : public fuzzsupport::Scratch {
public:
    Scratch() : fuzzsupport::Scratch("profile", "f.ini") {}
};

// Every buffer size up to a little past the whole answer agrees with the
// unlimited form; each buffer is allocated to its exact size.
void CheckBufferSizes(const char* section, const char* key, const std::string& file)
{
    std::string whole = win::GetPrivateProfileString(section, key, "dflt", file);
    bool listing = !section || !key;
    for (uint32_t size : {0u, 1u, 2u, 3u, 7u, static_cast<uint32_t>(whole.size() + 1), static_cast<uint32_t>(whole.size() + 2)}) {
        std::unique_ptr<char[]> buffer(new char[size + 1]);
        uint32_t n = win::GetPrivateProfileString(section, key, "dflt", buffer.get(), size, file);
        if (size == 0) {
            Require(n == 0);
            continue;
        }
        Require(n < size);
        Require(buffer[n] == '\0');
        if (listing && whole.size() + 1 > size) {
            Require(n == (size >= 2 ? size - 2 : 0));
            Require(size < 2 || buffer[size - 2] == '\0');
        } else {
            Require(n == std::min<size_t>(whole.size(), size - 1));
        }
        Require(std::memcmp(buffer.get(), whole.data(), n) == 0);
    }
}

bool ListsSection(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return win::EqualNoCase(n, name); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scratch scratch;
    const std::string& file = scratch.Write(data, size);

    auto sections = win::GetPrivateProfileSectionNames(file);
    if (sections.size() > 6)
        sections.resize(6);
    CheckBufferSizes(nullptr, nullptr, file);
    for (const auto& section : sections) {
        auto keys = win::GetPrivateProfileKeys(section.c_str(), file);
        CheckBufferSizes(section.c_str(), nullptr, file);
        for (size_t i = 0; i < keys.size() && i < 6; ++i) {
            CheckBufferSizes(section.c_str(), keys[i].c_str(), file);
            win::GetPrivateProfileInt(section.c_str(), keys[i].c_str(), -1, file);
        }
    }

    // Writes into a section of the file (or a new one), then read back.
    std::string section = sections.empty() ? "Fz" : win::Trim(sections[size % sections.size()].c_str());
    if (win::WritePrivateProfileString(section.c_str(), "FuzzKey", "v1", file))
        Require(win::GetPrivateProfileString(section.c_str(), "FuzzKey", "", file) == "v1");
    if (win::WritePrivateProfileString(section.c_str(), "FuzzKey", nullptr, file))
        Require(win::GetPrivateProfileString(section.c_str(), "FuzzKey", "gone", file) == "gone");
    if (win::WritePrivateProfileString(section.c_str(), nullptr, nullptr, file))
        Require(!ListsSection(win::GetPrivateProfileSectionNames(file), section));
    return 0;
}
