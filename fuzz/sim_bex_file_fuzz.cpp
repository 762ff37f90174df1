// Arbitrary bytes as a 1.BEX file written to the simulated drive. Besides
// not crashing: a refused text leaves the table as it was; the file the
// drive writes of an accepted one reads back into the same first blocks.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/drive/DrivePositionTable.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

drivesim::PositionTable Pattern()
{
    drivesim::PositionTable table{};
    for (int b = 0; b < drivesim::kTableBlocks; ++b)
        for (int w = 0; w < drivesim::kTableBlockWords; ++w)
            table[b][w] = static_cast<uint16_t>(0xA000 + b * 16 + w);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const drivesim::PositionTable before = Pattern();
    drivesim::PositionTable table = before;
    if (!drivesim::ApplyPositionTableText(text, table)) {
        Require(table == before);
        return 0;
    }
    Require(text.find("PARA[") != std::string_view::npos);

    const std::string written = drivesim::PositionTableText(table);
    drivesim::PositionTable again = before;
    Require(drivesim::ApplyPositionTableText(written, again));
    for (int b = 0; b < drivesim::kFileBlocks; ++b)
        Require(again[b] == table[b]);
    return 0;
}
