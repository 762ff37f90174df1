// Arbitrary bytes as CONFIG\LIV.SER. Besides not crashing: a file that does
// not read whole changes nothing; one that does reads the same once written
// again in the shortest length forms, and that form cut by a byte is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/core/Settings.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

void Little(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Archived(const CPassSettings& s)
{
    std::string out;
    Little(out, static_cast<uint32_t>(s.m_Reserved), 4);
    for (const std::string* text : {&s.m_PasswordLevel2, &s.m_PasswordLevel1}) {
        const auto length = static_cast<uint32_t>(text->size());
        if (length < 0xFF) {
            Little(out, length, 1);
        } else if (length < 0xFFFF) {
            Little(out, 0xFF, 1);
            Little(out, length, 2);
        } else {
            Little(out, 0xFFFFFF, 3);
            Little(out, length, 4);
        }
        out += *text;
    }
    return out;
}

bool Same(const CPassSettings& a, const CPassSettings& b)
{
    return a.m_Reserved == b.m_Reserved && a.m_PasswordLevel2 == b.m_PasswordLevel2 &&
           a.m_PasswordLevel1 == b.m_PasswordLevel1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CPassSettings before;
    before.m_Reserved = -3;
    before.m_PasswordLevel2 = "OLD2";
    before.m_PasswordLevel1 = "OLD1";
    CPassSettings read = before;
    if (!read.LoadFromArchive(bytes)) {
        Require(Same(read, before));
        return 0;
    }
    const std::string again = Archived(read);
    Require(again.size() <= size);
    CPassSettings second = before;
    Require(second.LoadFromArchive(again) && Same(second, read));
    CPassSettings cut = before;
    Require(!cut.LoadFromArchive(std::string_view(again).substr(0, again.size() - 1)) && Same(cut, before));
    return 0;
}
