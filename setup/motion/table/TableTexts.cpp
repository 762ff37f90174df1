#include "setup/motion/table/TableTexts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> kModeTexts = {"ABSOLUTE", "INCREMENTAL", "+INFINITE", "-INFINITE", "STOP"};
constexpr std::array<std::string_view, 6> kEventTexts = {"NONE", "INRPOS", "INTPOS", "INBAND", "ACTSPEED", "NEXTSPEED"};

}  // namespace

int ModeToText(int mode, std::string* out)
{
    if (!out)
        return 0;
    out->clear();
    if (mode == kModeUnused)
        return 1;
    if (mode < kModeAbsolute || mode > kModeStop)
        return 0;
    *out = kModeTexts[static_cast<size_t>(mode - 1)];
    return 1;
}

int TextToMode(const std::string& text, int* out)
{
    if (!out)
        return 0;
    if (text.empty()) {
        *out = kModeUnused;
        return 1;
    }
    for (size_t n = 0; n < kModeTexts.size(); ++n) {
        if (text == kModeTexts[n]) {
            *out = static_cast<int>(n) + 1;
            return 1;
        }
    }
    return 0;
}

int EventToText(int event, std::string* out)
{
    if (!out)
        return 0;
    out->clear();
    if (event < 0 || event >= static_cast<int>(kEventTexts.size()))
        return 0;
    *out = kEventTexts[static_cast<size_t>(event)];
    return 1;
}

int TextToEvent(const std::string& text, int* out)
{
    if (!out)
        return 0;
    for (size_t n = 0; n < kEventTexts.size(); ++n) {
        if (text == kEventTexts[n]) {
            *out = static_cast<int>(n);
            return 1;
        }
    }
    return 0;
}

int NextKindToText(int kind, std::string* out)
{
    if (!out)
        return 0;
    out->clear();
    switch (kind) {
    case kNextNumbered:
        return 1;
    case kNextFollowing:
        *out = "NEXT";
        return 1;
    case kNextEnd:
        *out = "END";
        return 1;
    default:
        return 0;
    }
}

double PositionFactor(bool pp76Level2)
{
    return pp76Level2 ? 1000.0 : 10000.0;
}

std::string FormatPosition(double internal, bool pp76Level2)
{
    return FormatFixed(internal / PositionFactor(pp76Level2), pp76Level2 ? 3 : 4);
}

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // 309 digits before the point at most, plus the decimals asked for.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}
