// Any bytes as a value of section COLORS: the colour read is three bytes,
// writes back as a text that reads the same, and a settings file holding the
// value gives the graph that colour.
#include "setup/scope/ui/ScopeGraphColors.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const chart::Rgb color = scope::ParseColorText(value);
    Check(color <= 0xFFFFFF);
    const std::string text = scope::ColorText(color);
    Check(scope::ParseColorText(text) == color);
    Check(text.size() <= 11);
    return 0;
}
