#pragma once
// A drive's positioning table: 128 blocks that the drive runs one after the
// other. Index 0 is block 1. The table always holds its 128 blocks, so a
// transfer that reaches blocks 0-127 never finds the table unsized.
#include <array>
#include <cstdint>

struct NvTableBlockInfo {
    NvTableBlockInfo() = default;
    NvTableBlockInfo(const NvTableBlockInfo&) = default;
    NvTableBlockInfo& operator=(const NvTableBlockInfo&) = default;
    virtual ~NvTableBlockInfo() = default;

    // -1 unused block, 1 absolute, 2 incremental, 3 positive endless,
    // 4 negative endless, 5 stop.
    int32_t m_PosMode = -1;
    double m_PosVal = 0;     // position or distance, internal units
    double m_VelPos = 0;     // velocity, in the units shown
    // 0 none, 1 in real position, 2 in target position, 3 in band,
    // 4 actual speed, 5 next speed.
    int32_t m_EventType = 2;
    int32_t m_FastInput = 1;
    double m_Time = 0;
    uint8_t m_ProgOut = 0;   // programmable outputs, bit 7 to bit 0
    int32_t m_Loop = 1;      // times the block runs
    // 1 the block in m_NextBlock, 2 the block after this one, 3 end.
    int32_t m_NextKind = 2;
    int32_t m_NextBlock = 0; // counted from 1
    int32_t m_IncrCnt = 0;   // the block increments the piece counter
    int32_t m_CondJmp = 0;   // block to jump to at the piece count, 0 none
    // 1 while the block is known to equal the drive's copy; any change in
    // the editor clears it.
    int32_t m_InDrive = 0;
};

class NvTableInfo {
public:
    static constexpr int kBlockCount = 128;

    NvTableInfo() = default;
    NvTableInfo(const NvTableInfo&) = default;
    NvTableInfo& operator=(const NvTableInfo&) = default;
    virtual ~NvTableInfo() = default;

    int GetCount() const { return kBlockCount; }
    // Null outside 0..127.
    NvTableBlockInfo* GetBlock(int index);
    const NvTableBlockInfo* GetBlock(int index) const;
    // Every block back to its defaults.
    void Clear();

private:
    std::array<NvTableBlockInfo, kBlockCount> m_Blocks{};
};
