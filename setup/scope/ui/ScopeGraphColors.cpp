#include "setup/scope/ui/ScopeGraphColors.h"

#include <array>
#include <cctype>

namespace scope {

namespace {

constexpr std::array<chart::Rgb, kPaletteSize> kPalette = {
    chart::MakeRgb(0, 0, 0),       chart::MakeRgb(0, 0, 128),     chart::MakeRgb(0, 128, 0),
    chart::MakeRgb(0, 128, 128),   chart::MakeRgb(128, 0, 0),     chart::MakeRgb(128, 0, 128),
    chart::MakeRgb(128, 128, 0),   chart::MakeRgb(128, 128, 128), chart::MakeRgb(192, 192, 192),
    chart::MakeRgb(0, 0, 255),     chart::MakeRgb(0, 255, 0),     chart::MakeRgb(0, 255, 255),
    chart::MakeRgb(255, 0, 0),     chart::MakeRgb(255, 0, 255),   chart::MakeRgb(255, 255, 0),
    chart::MakeRgb(255, 255, 255), chart::MakeRgb(255, 128, 0),   chart::MakeRgb(255, 128, 192),
    chart::MakeRgb(128, 128, 255), chart::MakeRgb(255, 251, 240),
};

// The leading integer of a token ("12x" is 12), 0 when it has none; wraps
// like a 32-bit integer read, only its low byte is used.
int TokenInt(std::string_view token)
{
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        negative = token[i++] == '-';
    unsigned value = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        value = value * 10u + static_cast<unsigned>(token[i] - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

chart::Rgb PaletteColor(int index)
{
    return index >= 0 && index < kPaletteSize ? kPalette[static_cast<size_t>(index)] : chart::MakeRgb(0, 0, 0);
}

chart::Rgb ParseColorText(std::string_view text)
{
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int& part : parts) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const size_t end = text.find(' ', at);
        const std::string_view token = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        part = TokenInt(token);
        at = end == std::string_view::npos ? text.size() : end;
    }
    return chart::MakeRgb(parts[0], parts[1], parts[2]);
}

std::string ColorText(chart::Rgb color)
{
    return std::to_string(color & 0xFF) + " " + std::to_string(color >> 8 & 0xFF) + " " +
           std::to_string(color >> 16 & 0xFF);
}

}  // namespace scope
