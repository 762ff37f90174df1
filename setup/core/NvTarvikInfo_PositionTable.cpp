#include "setup/core/NvTarvikInfo.h"

#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/PositionTableFile.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/NvTableInfo.h"

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(kPositionRowWords == kTableBlockWords);
static_assert(kPositionTableRows == NvTableInfo::kBlockCount);

namespace {

constexpr const char* kLocalFolder = "TMP";
constexpr const char* kLocalFile = "TMP\\TMP.BEX";
constexpr const char* kLocalName = "TMP.BEX";
constexpr const char* kDriveFile = "1.BEX";
// Pause after each block moved over Modbus, so the drive keeps up.
constexpr uint32_t kBlockPauseMs = 50;
// w11 marks the end of the chain with this next-block number.
constexpr uint16_t kNextEnd = 254;

enum class Route { Native, Modbus, None };

Route RouteOf(const NvDriveInfo& drive)
{
    switch (drive.m_CommProtocol) {
    case 0:
    case 1:
        return Route::Native;
    case 2:
    case 3:
        return Route::Modbus;
    default:
        return Route::None;
    }
}

int BlockRegister(int block)
{
    return vcom::modbus::TableBlockRegister(block);
}

// Older firmware keeps only the increment-counter flag in w11's high byte.
bool UsesOldRowReading(const NvDriveInfo& drive)
{
    const int32_t version = VersionToNumber(drive.m_SoftwareVersion);
    return (drive.m_Family == FamilyBEX && version <= 102) || (drive.m_Family == FamilyBEXi && version <= 0);
}

using UnpackFunction = int (*)(const uint16_t*, NvTableBlockInfo&);

UnpackFunction UnpackFor(const NvDriveInfo& drive)
{
    return UsesOldRowReading(drive) ? &NvTarvikInfo::UnpackRowOld : &NvTarvikInfo::UnpackRow;
}

// The fraction is cut off toward zero; values beyond the range saturate and
// a NaN gives 0, so no value of the editor makes the conversion undefined.
int64_t TruncateClamped(double value, int64_t low, int64_t high)
{
    if (std::isnan(value))
        return 0;
    const double cut = std::trunc(value);
    if (cut <= static_cast<double>(low))
        return low;
    if (cut >= static_cast<double>(high))
        return high;
    return static_cast<int64_t>(cut);
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();

void PutHighLow(uint32_t value, uint16_t* words)
{
    words[0] = static_cast<uint16_t>(value >> 16);
    words[1] = static_cast<uint16_t>(value & 0xFFFFu);
}

uint32_t HighLow(const uint16_t* words)
{
    return (static_cast<uint32_t>(words[0]) << 16) | words[1];
}

// Everything of w0-w11 but the high byte of w11.
void UnpackCommon(const uint16_t* words, NvTableBlockInfo& block)
{
    block.m_PosMode = words[1] >= 1 && words[1] <= 5 ? words[1] : -1;
    block.m_PosVal = static_cast<int32_t>(HighLow(words + 2));
    block.m_VelPos = HighLow(words + 4);
    const int event = words[6] & 0xFF;
    block.m_EventType = event <= 5 ? event : -1;
    block.m_FastInput = (words[6] >> 8) & 1;
    block.m_Time = words[7];
    block.m_ProgOut = static_cast<uint8_t>(words[9] & 0xFF);
    block.m_Loop = static_cast<int16_t>(words[10]);
    const int next = words[11] & 0xFF;
    if (next == kNextEnd) {
        block.m_NextKind = 3;
    } else {
        block.m_NextKind = 1;
        block.m_NextBlock = next;
    }
}

struct TransferTask {
    uint32_t handle = 0;
    ~TransferTask()
    {
        if (handle != 0)
            NvTarvikInfo::RemoveTask(handle);
    }
};

// Registers the task of a Modbus transfer; false when the drive has one
// already.
bool AddTransferTask(NvTask prototype, int drive, int textId, TransferTask& task)
{
    prototype.m_Drive = drive;
    prototype.m_TextId = textId;
    prototype.m_Text = LoadResourceString(textId);
    return NvTarvikInfo::AddTask(prototype, &task.handle) == kTaskDone && task.handle != 0;
}

// The folder of the local copy of 1.BEX, with its trailing separator.
std::string LocalFolder()
{
    return NvTarvikInfo::GetFullPath(kLocalFolder) + "/";
}

int ReadTableFile(int drive, const NvDriveInfo& record, NvTableInfo& table)
{
    // A copy left by an earlier transfer is never taken for the drive's.
    if (NvTarvikInfo::ReadTabIntoTmp(drive, kDriveFile, kLocalName, true) != 0)
        return 0;
    const std::optional<std::vector<PositionTableRow>> rows = ReadPositionTableFile(NvTarvikInfo::GetFullPath(kLocalFile));
    if (!rows)
        return 0;
    const UnpackFunction unpack = UnpackFor(record);
    NvTableInfo scratch = table;
    for (size_t n = 0; n < rows->size(); ++n) {
        NvTableBlockInfo* block = scratch.GetBlock(static_cast<int>(n));
        unpack((*rows)[n].data(), *block);
        block->m_InDrive = 1;
    }
    table = scratch;
    return 1;
}

int ReadTableRegisters(int drive, const NvDriveInfo& record, NvTableInfo& table)
{
    NvTask prototype;
    prototype.m_Max = NvTableInfo::kBlockCount;
    prototype.m_Step = 1;
    prototype.m_AutoStep = 0;
    TransferTask task;
    if (!AddTransferTask(prototype, drive, kStringReadPositioningTable, task))
        return 0;
    const UnpackFunction unpack = UnpackFor(record);
    for (int n = 0; n < NvTableInfo::kBlockCount; ++n) {
        uint16_t words[kTableBlockWords] = {};
        if (NvTarvikInfo::ReadRegisters(drive, BlockRegister(n), words, kTableBlockWords) != 0)
            return 0;
        NvTableBlockInfo* block = table.GetBlock(n);
        unpack(words, *block);
        block->m_InDrive = 1;
        NvTarvikInfo::StepTask(task.handle);
        NvTarvikInfo::WaitPumping(kBlockPauseMs);
    }
    return 1;
}

int WriteTableFile(int drive, NvTableInfo& table)
{
    std::vector<PositionTableRow> rows(kPositionFileRows);
    for (int n = 0; n < kPositionFileRows; ++n)
        NvTarvikInfo::PackRow(*table.GetBlock(n), rows[n].data());
    const std::string local = NvTarvikInfo::GetFullPath(kLocalFile);
    win::CreateParentFolders(local);
    win::TextWriter file;
    if (!file.Open(local))
        return 0;
    file.WriteLine(FormatPositionTableLine(rows));
    if (!file.Close())
        return 0;
    if (NvTarvikInfo::WriteTab(drive, LocalFolder(), kLocalName, kDriveFile) != 0)
        return 0;
    for (int n = 0; n < kPositionFileRows; ++n)
        table.GetBlock(n)->m_InDrive = 1;
    return 1;
}

int WriteTableRegisters(int drive, NvTableInfo& table)
{
    TransferTask task;
    if (!AddTransferTask(NvTask{}, drive, kStringWritePositioningTable, task))
        return 0;
    for (int n = 0; n < NvTableInfo::kBlockCount; ++n) {
        NvTableBlockInfo* block = table.GetBlock(n);
        if (block->m_InDrive == 1)
            continue;
        uint16_t words[kTableBlockWords] = {};
        NvTarvikInfo::PackRow(*block, words);
        if (NvTarvikInfo::WriteRegisters(drive, BlockRegister(n), words, kTableBlockWords) != 0)
            return 0;
        block->m_InDrive = 1;
        NvTarvikInfo::WaitPumping(kBlockPauseMs);
    }
    return 1;
}

// The blocks 1.BEX cannot carry that hold something the drive may not have:
// changed since they were last read or written, and not empty.
void ListUnsent(const NvTableInfo& table, std::vector<int>& unsent)
{
    for (int n = kPositionFileRows; n < NvTableInfo::kBlockCount; ++n) {
        const NvTableBlockInfo* block = table.GetBlock(n);
        if (block->m_InDrive != 1 && block->m_PosMode != -1)
            unsent.push_back(n);
    }
}

}  // namespace

int NvTarvikInfo::ReadPositionTable(int drive, NvTableInfo& table)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return 0;
    switch (RouteOf(*record)) {
    case Route::Native:
        return ReadTableFile(drive, *record, table);
    case Route::Modbus:
        return ReadTableRegisters(drive, *record, table);
    case Route::None:
        break;
    }
    return 1;
}

int NvTarvikInfo::WritePositionTable(int drive, NvTableInfo& table, std::vector<int>* unsent)
{
    if (unsent)
        unsent->clear();
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return 0;
    switch (RouteOf(*record)) {
    case Route::Native:
        if (unsent)
            ListUnsent(table, *unsent);
        return WriteTableFile(drive, table);
    case Route::Modbus:
        return WriteTableRegisters(drive, table);
    case Route::None:
        break;
    }
    return 1;
}

int NvTarvikInfo::WritePositionRows(int drive, const std::vector<int>& blocks, NvTableInfo& table)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return 0;
    if (RouteOf(*record) == Route::None)
        return 1;
    // A list naming a block outside the table writes nothing.
    for (int n : blocks)
        if (!table.GetBlock(n))
            return 0;
    for (int n : blocks) {
        uint16_t words[kTableBlockWords] = {};
        PackRow(*table.GetBlock(n), words);
        if (WriteRegisters(drive, BlockRegister(n), words, kTableBlockWords) != 0)
            return 0;
    }
    return 1;
}

int NvTarvikInfo::PackRow(const NvTableBlockInfo& block, uint16_t* words)
{
    if (!words)
        return 0;
    for (int n = 0; n < kTableBlockWords; ++n)
        words[n] = 0;
    words[1] = block.m_PosMode >= 1 && block.m_PosMode <= 5 ? static_cast<uint16_t>(block.m_PosMode) : 0;
    PutHighLow(static_cast<uint32_t>(TruncateClamped(block.m_PosVal, kInt32Min, kInt32Max)), words + 2);
    // The velocity reads back unsigned: its whole 32-bit range is kept.
    PutHighLow(static_cast<uint32_t>(TruncateClamped(block.m_VelPos, kInt32Min, kUint32Max)), words + 4);
    const int32_t event = block.m_EventType;
    const bool eventKept = event == 0 || (event >= 2 && event <= 5);
    words[6] = static_cast<uint16_t>((eventKept ? event : 1) | (block.m_FastInput != 0 ? 0x100 : 0));
    words[7] = static_cast<uint16_t>(TruncateClamped(block.m_Time, kInt32Min, kInt32Max) & 0xFFFF);
    words[9] = block.m_ProgOut;
    words[10] = static_cast<uint16_t>(block.m_Loop & 0xFFFF);
    const uint16_t next = block.m_NextKind == 3 ? kNextEnd : static_cast<uint16_t>(block.m_NextBlock & 0xFF);
    uint16_t high = 0;
    if (block.m_CondJmp != 0)
        high = static_cast<uint16_t>(block.m_CondJmp & 0xFF);
    else if (block.m_IncrCnt != 0)
        high = 1;
    words[11] = static_cast<uint16_t>((high << 8) | next);
    return 0;
}

int NvTarvikInfo::UnpackRow(const uint16_t* words, NvTableBlockInfo& block)
{
    if (!words)
        return 0;
    UnpackCommon(words, block);
    const int high = words[11] >> 8;
    block.m_IncrCnt = high != 0 ? 1 : 0;
    block.m_CondJmp = high;
    return 0;
}

int NvTarvikInfo::UnpackRowOld(const uint16_t* words, NvTableBlockInfo& block)
{
    if (!words)
        return 0;
    UnpackCommon(words, block);
    block.m_IncrCnt = (words[11] >> 8) & 1;
    return 0;
}
