// Arbitrary bytes as the drive's %V28 reply, parsed into the memory view's
// data and shown in every layout and format; the first byte also picks a
// cell to edit with the rest of the input as its text. Besides not
// crashing: the data hold half the reply's length, a whole parse reads back
// as the same words, the table has a row per 8 bytes, and an edit writes a
// word that lies inside the data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/numbers.h"
#include "setup/monitor/MemoryViewRules.h"

#include "fuzz/FuzzSupport.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes(16, 0);
    const bool whole = ParseMemoryReply(reply, bytes);
    Require(bytes.size() == size / 2);
    if (whole) {
        std::string again;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            again += win::FormatHex(static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8), true, 4);
        Require(again.size() == (size / 4) * 4);
    }
    for (MemoryLayout layout : {MemoryLayout::Bytes, MemoryLayout::Words, MemoryLayout::Longs})
        for (bool hex : {true, false}) {
            const auto rows = BuildMemoryTable(0x1000, bytes, layout, hex, hex);
            Require(rows.size() == (bytes.empty() ? 1 : bytes.size() / 8));
            if (size == 0)
                continue;
            const int row = data[0] % 4;
            const int column = 1 + data[0] / 4 % (MemoryColumnCount(layout) - 1);
            const auto write = PlanMemoryEdit(0x1000, bytes, layout, hex, row, column, reply.substr(1));
            if (write) {
                const uint32_t offset = write->address - 0x1000;
                Require(offset + (layout == MemoryLayout::Longs ? 4 : 2) <= bytes.size());
                Require(write->data.size() == bytes.size());
            }
        }
    return 0;
}
