#include "setup/scope/ScopeTexts.h"

namespace scope {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    auto next = arguments.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (kind == 's' || kind == 'd') {
                if (next != arguments.end())
                    text += *next++;
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace scope
