// WildcardMatch on any pattern and name: input is pattern NUL name (no NUL:
// the whole input is the pattern, the name is empty). Besides not crashing or
// hanging, checks rules that hold for every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/win/paths.h"
#include "platform/win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t nul = input.find('\0');
    std::string_view pattern = input.substr(0, nul);
    std::string_view name = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    bool matches = win::WildcardMatch(pattern, name);
    if (win::WildcardMatch(pattern, win::AsciiUpper(name)) != matches)
        std::abort();  // case must not matter
    if (!win::WildcardMatch("*", name))
        std::abort();
    if (pattern.find_first_of("*?") == std::string_view::npos && !win::WildcardMatch(pattern, pattern))
        std::abort();  // a plain name matches itself
    return 0;
}
