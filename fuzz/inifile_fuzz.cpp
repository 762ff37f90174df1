// Loads any bytes as a sectioned key=value file and checks that a save is
// stable, sections enumerate, and a value set is the value read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/model/CIniFile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIniFile ini;
    Check(ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size)) == 1);
    std::string saved = ini.ToBytes();

    CIniFile again;
    again.LoadFromBytes(saved);
    Check(again.ToBytes() == saved);

    for (const CIniLine* s = ini.GetFirstSection(); s; s = ini.GetNextSection(s)) {
        Check(s->kind == CIniLine::Kind::Section);
        std::string_view text = ini.GetLineText(s);
        ini.GetStringIn(s, "Name", "");
        ini.GetIntIn(s, "Rows", 0);
        // A section line that is exactly "[name]" is found by that name.
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            std::string name(text.substr(1, text.size() - 2));
            const CIniLine* found = nullptr;
            Check(ini.FindSectionLine(name, found));
            ini.SetString(name, "FuzzKey", "a [b] = c");
            Check(ini.GetString(name, "fuzzkey", "-") == "a [b] = c");
        }
    }

    ini.SetString("FUZZ", "Fz", "v1\r\n[x]");
    Check(ini.GetString("fuzz", "FZ", "-") == "v1  [x]");
    ini.SetInt("FUZZ", "Count", -123);
    Check(ini.GetInt("FUZZ", "count", 0) == -123);

    CIniFile reread;
    reread.LoadFromBytes(ini.ToBytes());
    Check(reread.ToBytes() == ini.ToBytes());
    Check(reread.GetInt("FUZZ", "Count", 0) == -123);
    return 0;
}
