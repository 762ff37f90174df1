#include "sim/lf240x/Lf240xPeer.h"

namespace lf240xsim {

namespace {

constexpr size_t kHeaderBytes = 4;
// Blocks from this one on are the user's program, written to program memory.
constexpr int kFirstUserBlock = 4;
constexpr int kHandshakeReplies = 2;
constexpr int kEndReplies = 3;

}  // namespace

void Lf240xPeer::Reset(PeerFaults faults)
{
    *this = Lf240xPeer(faults);
}

std::optional<uint16_t> Lf240xPeer::ProgramWord(uint16_t address) const
{
    auto found = program_.find(address);
    if (found == program_.end())
        return std::nullopt;
    return found->second;
}

void Lf240xPeer::Receive(uint8_t byte, std::vector<uint8_t>& reply)
{
    switch (stage_) {
    case Stage::Boot:
        if (byte != kCarriageReturn)
            return;
        ++carriageReturns_;
        if (faults_.echoBeforeLock)
            reply.push_back(kCarriageReturn);
        if (carriageReturns_ == faults_.lockAtCarriageReturn) {
            reply.push_back(kLockByte);
            stage_ = Stage::Block;
            FallSilentWhenDue();
        }
        return;
    case Stage::Block:
        TakeBlockByte(byte, reply);
        return;
    case Stage::BlockEnd:
        // Anything but the end mark is not for the boot loader.
        if (byte != kEndOfBlock)
            return;
        if (faults_.refuseBlock == blockIndex_) {
            reply.push_back(kRefusal);
            return;
        }
        StoreBlock();
        reply.push_back(kAcknowledge);
        ++blockIndex_;
        stage_ = blockIndex_ < kFirstHandshakeBlock ? Stage::Block : Stage::MoreBlocks;
        return;
    case Stage::MoreBlocks:
        if (byte == kCarriageReturn) {
            if (handshakes_ == 0 && faults_.badHandshakeBefore == blockIndex_) {
                reply.push_back(kBadHandshake);
                return;
            }
            reply.push_back(kCarriageReturn);
            if (++handshakes_ == kHandshakeReplies) {
                handshakes_ = 0;
                stage_ = Stage::Block;
            }
        } else if (byte == kAcknowledge && handshakes_ == 0) {
            reply.push_back(kAcknowledge);
            endReplies_ = 1;
            stage_ = Stage::Ending;
        }
        return;
    case Stage::Ending:
        if (byte != kAcknowledge)
            return;
        if (++endReplies_ < kEndReplies)
            reply.push_back(kAcknowledge);
        else
            stage_ = Stage::Programmed;
        return;
    case Stage::Programmed:
    case Stage::Silent:
        return;
    }
}

void Lf240xPeer::TakeBlockByte(uint8_t byte, std::vector<uint8_t>& reply)
{
    reply.push_back(faults_.wrongEchoAt == imageBytes_ ? static_cast<uint8_t>(~byte) : byte);
    ++imageBytes_;
    current_.push_back(byte);
    if (current_.size() == kHeaderBytes) {
        const size_t count = current_[2] | (current_[3] << 8);
        blockLength_ = kHeaderBytes + 2 * (count + 1);
    }
    if (current_.size() >= kHeaderBytes && current_.size() == blockLength_)
        stage_ = Stage::BlockEnd;
    FallSilentWhenDue();
}

void Lf240xPeer::FallSilentWhenDue()
{
    if (faults_.silentAfter && imageBytes_ >= *faults_.silentAfter)
        stage_ = Stage::Silent;
}

void Lf240xPeer::StoreBlock()
{
    ReceivedBlock block;
    block.index = blockIndex_;
    block.address = static_cast<uint16_t>(current_[0] | (current_[1] << 8));
    for (size_t i = kHeaderBytes; i + 1 < current_.size(); i += 2)
        block.words.push_back(static_cast<uint16_t>(current_[i] | (current_[i + 1] << 8)));
    if (block.index >= kFirstUserBlock) {
        for (size_t i = 0; i < block.words.size(); ++i)
            program_[static_cast<uint16_t>(block.address + i)] = block.words[i];
    }
    blocks_.push_back(std::move(block));
    current_.clear();
    blockLength_ = 0;
}

}  // namespace lf240xsim
