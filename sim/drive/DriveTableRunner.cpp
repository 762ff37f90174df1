#include "sim/drive/DriveTableRunner.h"

#include "platform/win/text.h"

#include <algorithm>
#include <cstdlib>

namespace drivesim {

namespace {

constexpr int kEndOfTable = 254;

int64_t Signed32(uint16_t high, uint16_t low)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | low);
}

}  // namespace

TableRunner::Block TableRunner::Decode(int index) const
{
    Block block;
    if (index < 0 || index >= kTableBlocks || !io_.block)
        return block;
    const BlockWords w = io_.block(index);
    block.mode = w[1] >= 1 && w[1] <= 5 ? w[1] : 0;
    block.position = Signed32(w[2], w[3]);
    block.velocity = static_cast<int64_t>((static_cast<uint32_t>(w[4]) << 16) | w[5]);
    block.loop = static_cast<int16_t>(w[10]);
    block.next = w[11] & 0xFF;
    block.jump = w[11] >> 8;
    block.counts = block.jump != 0;
    return block;
}

int TableRunner::StartBlock() const
{
    const int64_t first = Number("RG4");
    return first >= 1 && first <= kTableBlocks ? static_cast<int>(first) - 1 : 0;
}

void TableRunner::Start(int index, uint32_t now)
{
    if (Decode(index).mode == 0) {
        Stop();
        return;
    }
    running_ = true;
    waiting_ = false;
    stopRequested_ = false;
    index_ = index;
    loopsLeft_ = std::max(1, Decode(index).loop);
    BeginRun(now);
}

void TableRunner::BeginRun(uint32_t now)
{
    if (!positionKnown_) {
        position_ = Number("PV51");
        positionKnown_ = true;
    }
    const Block block = Decode(index_);
    from_ = position_;
    switch (block.mode) {
    case 1:
        target_ = block.position;
        break;
    case 2:
        target_ = from_ + block.position;
        break;
    case 3:
        target_ = from_ + std::llabs(block.position);
        break;
    case 4:
        target_ = from_ - std::llabs(block.position);
        break;
    default:
        target_ = from_;
        break;
    }
    runStart_ = now;
    Set("LV35", std::llabs(target_ - from_));
    Set("LV158", target_);
    Set("LV159", block.velocity);
    Show();
}

void TableRunner::EndRun()
{
    position_ = target_;
    runStart_ += kBlockRunMs;
    const Block block = Decode(index_);
    if (--loopsLeft_ > 0) {
        BeginRun(runStart_);
        return;
    }
    int next = block.next == kEndOfTable ? -1 : block.next - 1;
    if (block.counts) {
        const int64_t made = Number("RG2") + 1;
        Set("RG2", made);
        if (block.jump != 0 && made == Number("RG1"))
            next = block.jump - 1;
    }
    if (next < 0) {
        ++cyclesDone_;
        const int64_t cycles = Number("LP23");
        if (!cycle_ || stopRequested_ || (cycles > 0 && cyclesDone_ >= cycles)) {
            Stop();
            return;
        }
        next = StartBlock();
    }
    if (stopRequested_) {
        Stop();
        return;
    }
    if (next >= kTableBlocks || Decode(next).mode == 0) {
        Stop();
        return;
    }
    index_ = next;
    loopsLeft_ = std::max(1, Decode(next).loop);
    if (!cycle_ && Number("LV14") != 0) {
        waiting_ = true;
        Show();
        return;
    }
    BeginRun(runStart_);
}

void TableRunner::Stop()
{
    running_ = false;
    cycle_ = false;
    waiting_ = false;
    stopRequested_ = false;
    index_ = -1;
    Set("RG3", 0);
    Set("LV36", 0);
    Show();
}

void TableRunner::Show()
{
    if (running_)
        Set("RG3", index_ + 1);
    Set("PV51", position_);
    Set("PV53", position_);
    Set("PV189", 0);
}

void TableRunner::Update(uint32_t now)
{
    Jog(now);
    for (int ends = 0; running_ && !waiting_ && ends < kMaxBlockEndsPerUpdate; ++ends) {
        const uint32_t elapsed = now - runStart_;
        if (elapsed < kBlockRunMs) {
            position_ = from_ + (target_ - from_) * static_cast<int64_t>(elapsed) / static_cast<int64_t>(kBlockRunMs);
            Set("LV36", std::llabs(position_ - from_));
            Show();
            return;
        }
        EndRun();
    }
}

int64_t TableRunner::HeldDirection() const
{
    if (Number("LV13") == 1 || Number("LV19") != 0)
        return 0;
    return Number("LV20") == 1 ? 1 : Number("LV21") == 1 ? -1 : 0;
}

void TableRunner::Jog(uint32_t now)
{
    const int64_t direction = HeldDirection();
    const bool holding = direction != 0;
    if (holding && jogging_) {
        if (!positionKnown_) {
            position_ = Number("PV51");
            positionKnown_ = true;
        }
        position_ += direction * kJogUnitsPerSecond * static_cast<int64_t>(now - jogTick_) / 1000;
        Show();
    }
    jogging_ = holding;
    jogTick_ = now;
}

void TableRunner::Written(std::string_view name, int64_t previous, int64_t value, uint32_t now)
{
    const bool edge = previous == 0 && value == 1;
    if (name == "LV20" || name == "LV21") {
        if (edge && Number("LV13") == 0 && Number("LV19") == 1) {
            if (!positionKnown_) {
                position_ = Number("PV51");
                positionKnown_ = true;
            }
            position_ += name == "LV20" ? kJogStep : -kJogStep;
            Show();
        }
        jogging_ = HeldDirection() != 0;
        jogTick_ = now;
        return;
    }
    if (!edge)
        return;
    if (name == "LV15") {
        if (Number("LV13") != 1)
            return;
        if (running_ && waiting_) {
            waiting_ = false;
            BeginRun(now);
        } else if (!running_) {
            cyclesDone_ = 0;
            Start(StartBlock(), now);
        }
    } else if (name == "LV16") {
        if (running_ && waiting_)
            Stop();
        else if (running_)
            stopRequested_ = true;
    } else if (name == "LV17") {
        Stop();
    } else if (name == "LV18") {
        if (running_ && waiting_) {
            waiting_ = false;
            BeginRun(now);
        }
    }
}

bool TableRunner::WriteCycle(std::string_view text, uint32_t now)
{
    const std::string value = win::Trim(text);
    if (value == "0") {
        if (cycle_)
            Stop();
        return true;
    }
    if (value != "3")
        return false;
    if (!running_) {
        cyclesDone_ = 0;
        Start(StartBlock(), now);
    }
    cycle_ = running_;
    waiting_ = false;
    return true;
}

void TableRunner::Homed()
{
    position_ = 0;
    positionKnown_ = true;
    Show();
}

}  // namespace drivesim
