#pragma once
// The trace graph's colours: the palette of the scene's colour indices and
// the "red green blue" texts of section COLORS.
#include "platform/chart/ChartGraph.h"

#include <string>
#include <string_view>

namespace scope {

// Colour index 0-19 of the scene; indices outside give black.
chart::Rgb PaletteColor(int index);
constexpr int kPaletteSize = 20;

// Three blank-separated integers, red green blue; a missing or non-numeric
// part counts 0 and each part keeps its low 8 bits ("255" is red).
chart::Rgb ParseColorText(std::string_view text);
std::string ColorText(chart::Rgb color);

// The section and the keys, in the order they are read and written.
inline constexpr const char* kColorSection = "COLORS";

}  // namespace scope
