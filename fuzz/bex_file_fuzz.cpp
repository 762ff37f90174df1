// Arbitrary bytes as a 1.BEX file uploaded from a drive. Besides not
// crashing: a file and the same bytes read alike; a text without "PARA[" is
// no table; a table never has more than 128 rows and its rows survive being
// written and read again; and every row's register image settles after one
// unpack and pack (what the program sends back is what it would read again).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/core/NvTarvikInfo.h"
#include "setup/core/PositionTableFile.h"
#include "setup/model/NvTableInfo.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("bexfile", "TMP.BEX");
    return scratch;
}

PositionTableRow Settled(const PositionTableRow& row)
{
    NvTableBlockInfo block;
    NvTarvikInfo::UnpackRow(row.data(), block);
    PositionTableRow packed{};
    NvTarvikInfo::PackRow(block, packed.data());
    return packed;
}

void CheckRow(const PositionTableRow& row)
{
    const PositionTableRow once = Settled(row);
    Require(Settled(once) == once);

    // The two readings differ only in the counter flag and the jump.
    NvTableBlockInfo current;
    NvTableBlockInfo old;
    NvTarvikInfo::UnpackRow(row.data(), current);
    NvTarvikInfo::UnpackRowOld(row.data(), old);
    old.m_IncrCnt = current.m_IncrCnt;
    old.m_CondJmp = current.m_CondJmp;
    PositionTableRow a{};
    PositionTableRow b{};
    NvTarvikInfo::PackRow(current, a.data());
    NvTarvikInfo::PackRow(old, b.data());
    Require(a == b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<PositionTableRow>> rows = ParsePositionTableText(bytes);
    const std::string& path = TheScratch().Write(data, size);
    Require(ReadPositionTableFile(path) == rows);
    if (bytes.find("PARA[") == std::string_view::npos)
        Require(!rows);
    if (!rows)
        return 0;

    Require(rows->size() <= static_cast<size_t>(kPositionTableRows));
    const std::optional<std::vector<PositionTableRow>> again = ParsePositionTableText(FormatPositionTableLine(*rows));
    Require(again && *again == *rows);
    for (const PositionTableRow& row : *rows)
        CheckRow(row);
    return 0;
}
