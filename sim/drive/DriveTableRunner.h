#pragma once
// The drive running its positioning table, as the control panel and the
// execution monitor of the table editor see it through drive variables:
//   LV13   operating mode: 0 manual (jog), 1 automatic (the table runs)
//   LV14   execution mode: 0 continuous, 1 block by block, 2 step by step
//   LV15   start (a 0 -> 1 edge): in automatic mode from block RG4 (1 when
//          RG4 is no block), or on to the next block when waiting after one
//   LV16   stop: the running block ends, then the table stops
//   LV17   reset: stops at once and goes back to the first block
//   LV18   block advance: runs the next block when waiting after one
//   LV19   jog buttons: 0 hold (moves while LV20 / LV21 is 1), 1 step
//          (each 0 -> 1 edge moves kJogStep)
//   PC150  continuous table cycle: writing 3 starts it, it reads 3 while it
//          runs and 0 otherwise, writing 0 stops it; LP23 cycles (0 endless)
//   RG3    the block running or waiting to run (1-128), 0 when stopped
//   RG1    number of pieces, RG2 pieces made: a block with the counter flag
//          adds one to RG2 each time it ends; when RG2 then equals RG1 its
//          conditional jump (when not 0) chooses the next block
//   PV51, PV53 position (internal units), PV189 following error (0),
//   LV35, LV36 travel and covered distance of the block, LV158 its target,
//   LV159 its velocity.
// Each run of a block takes kBlockRunMs; the position moves evenly from
// where the block began to its target (absolute: the position; incremental:
// the start plus the distance; endless blocks go the distance in their
// direction; STOP stays). A block runs m_Loop times (at least once); a
// successor that is no used block stops the table.
//
// The drive decodes its own register image (DrivePositionTable.h); nothing
// here is shared with the program's reading of a block.
#include "sim/drive/DrivePositionTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace drivesim {

inline constexpr uint32_t kBlockRunMs = 400;
// Jogging: internal units per second held, and per step.
inline constexpr int64_t kJogUnitsPerSecond = 50000;
inline constexpr int64_t kJogStep = 10000;
// A clock that jumps far ahead runs at most this many block ends at once.
inline constexpr int kMaxBlockEndsPerUpdate = 4096;

class TableRunner {
public:
    struct Io {
        // The drive's raw value of a name as a number (0 when it has none).
        std::function<int64_t(std::string_view name)> number;
        // Stores a raw value (names the drive does not have are skipped).
        std::function<void(std::string_view name, int64_t value)> set;
        std::function<BlockWords(int block)> block;
    };

    explicit TableRunner(Io io) : io_(std::move(io)) {}

    // Runs the table and the jog up to now.
    void Update(uint32_t now);
    // A value was written to LV15-LV21; previous is what the name held.
    void Written(std::string_view name, int64_t previous, int64_t value, uint32_t now);
    // PC150. False for a value other than 0 or 3.
    bool WriteCycle(std::string_view value, uint32_t now);
    bool CycleRunning() const { return running_ && cycle_; }
    bool Running() const { return running_; }
    // Homing (PC148) ended: the position is 0.
    void Homed();
    // The table stops at once (reset, restart).
    void Stop();

private:
    struct Block {
        int mode = 0;         // w1: 1-5, 0 unused
        int64_t position = 0; // w2, w3
        int64_t velocity = 0; // w4, w5
        int loop = 1;         // w10
        int next = 0;         // w11 low byte: 254 end, else the block number
        bool counts = false;  // w11 high byte not 0
        int jump = 0;         // w11 high byte
    };
    Block Decode(int index) const;
    void Start(int index, uint32_t now);
    void BeginRun(uint32_t now);
    void EndRun();
    int StartBlock() const;
    void Show();
    void Jog(uint32_t now);
    // 1 or -1 while a jog button is held in manual hold mode, else 0.
    int64_t HeldDirection() const;
    int64_t Number(std::string_view name) const { return io_.number ? io_.number(name) : 0; }
    void Set(std::string_view name, int64_t value) const
    {
        if (io_.set)
            io_.set(name, value);
    }

    Io io_;
    bool running_ = false;
    bool cycle_ = false;
    bool waiting_ = false;        // block by block: a block ended, the next waits
    bool stopRequested_ = false;
    int index_ = -1;              // the block running or waiting
    int loopsLeft_ = 0;
    int cyclesDone_ = 0;
    uint32_t runStart_ = 0;
    int64_t from_ = 0;
    int64_t target_ = 0;
    int64_t position_ = 0;
    bool positionKnown_ = false;
    uint32_t jogTick_ = 0;
    bool jogging_ = false;
};

}  // namespace drivesim
