// Arbitrary bytes as a Table Blocks Definition File, for a drive chosen by
// the first byte (BEX 102 takes version 1.0, BEX 103 and HOP 2.0). Besides
// not crashing: the file and its bytes read alike; a refused file changes
// nothing; a loaded table holds only values the editor can hold, differs
// from the drive in every block, and is written and read back unchanged
// after one round.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/model/CIniFile.h"
#include "setup/model/DriveFamily.h"
#include "setup/motion/table/TableFile.h"
#include "setup/motion/table/TableTexts.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("table-file", "table.tbl");
    return scratch;
}

bool Same(const NvTableInfo& a, const NvTableInfo& b)
{
    for (int n = 0; n < a.GetCount(); ++n) {
        const NvTableBlockInfo& x = *a.GetBlock(n);
        const NvTableBlockInfo& y = *b.GetBlock(n);
        if (x.m_PosMode != y.m_PosMode || x.m_PosVal != y.m_PosVal || x.m_VelPos != y.m_VelPos ||
            x.m_EventType != y.m_EventType || x.m_FastInput != y.m_FastInput || x.m_Time != y.m_Time ||
            x.m_ProgOut != y.m_ProgOut || x.m_Loop != y.m_Loop || x.m_NextKind != y.m_NextKind ||
            x.m_NextBlock != y.m_NextBlock || x.m_IncrCnt != y.m_IncrCnt || x.m_CondJmp != y.m_CondJmp ||
            x.m_InDrive != y.m_InDrive)
            return false;
    }
    return true;
}

// A table in step with the drive, some blocks used.
NvTableInfo Start()
{
    NvTableInfo table;
    for (int n = 0; n < table.GetCount(); ++n) {
        NvTableBlockInfo& block = *table.GetBlock(n);
        block.m_InDrive = 1;
        if (n % 3 == 0) {
            block.m_PosMode = 1 + n % 5;
            block.m_PosVal = n * 100.5;
            block.m_NextKind = kNextNumbered;
            block.m_NextBlock = 1 + (n * 5) % 128;
        }
    }
    return table;
}

void RequireEditorRanges(const NvTableBlockInfo& block)
{
    Require(block.m_InDrive == 0);
    if (block.m_PosMode == kModeUnused)
        return;
    Require(block.m_FastInput == 0 || block.m_FastInput == 1);
    Require(block.m_IncrCnt == 0 || block.m_IncrCnt == 1);
    Require(block.m_Time >= 0 && block.m_Time <= 65534);
    Require(block.m_Loop >= 0 && block.m_Loop <= 65534);
    Require(block.m_CondJmp >= 0 && block.m_CondJmp <= (block.m_IncrCnt ? 128 : 0));
    Require(block.m_NextKind >= kNextNumbered && block.m_NextKind <= kNextEnd);
    if (block.m_NextKind == kNextNumbered)
        Require(block.m_NextBlock >= 1 && block.m_NextBlock <= 128);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const struct {
        int family;
        int version;
    } drives[] = {{FamilyBEX, 102}, {FamilyBEX, 103}, {FamilyHOP, 600}};
    const auto& drive = drives[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const NvTableInfo before = Start();
    NvTableInfo fromBytes = before;
    const int result = LoadTableFileBytes(bytes, fromBytes, drive.family, drive.version);
    Require(result == kTableFileLoaded || result == kTableFileBad || result == kTableFileTooNew);
    NvTableInfo fromFile = before;
    const std::string& path = TheScratch().Write(data + 1, size - 1);
    Require(LoadTableFile(path, fromFile, drive.family, drive.version) == result);
    Require(Same(fromFile, fromBytes));
    if (result != kTableFileLoaded) {
        Require(Same(fromBytes, before));
        return 0;
    }
    for (int n = 0; n < fromBytes.GetCount(); ++n)
        RequireEditorRanges(*fromBytes.GetBlock(n));

    const int version = TableFileVersionFor(drive.family, drive.version);
    CIniFile first;
    BuildTableFile(fromBytes, version, first);
    NvTableInfo again = fromBytes;
    Require(LoadTableFileBytes(first.ToBytes(), again, drive.family, drive.version) == kTableFileLoaded);
    CIniFile second;
    BuildTableFile(again, version, second);
    Require(first.ToBytes() == second.ToBytes());
    return 0;
}
