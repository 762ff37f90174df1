#pragma once
// The DSP's side of the LF240x serial flash download, byte by byte, with no
// I/O: what the boot loader and its kernel answer to each byte the PC sends.
//   boot     carriage returns until the lock: the k-th is answered with 0xAA
//   block    every byte is echoed; the header's word count gives its length
//            (4 + 2 x (count + 1) bytes)
//   end      the PC's 0xEE after a block's last byte is answered with 0x00
//   more     after block 4 the PC asks for each further block with two
//            carriage returns, each answered with one; or it ends with three
//            0x00, of which the first two are answered with 0x00
// The peer keeps the blocks it took, and a program memory written by every
// block from block 4 on (the user's program), so a test can compare words.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lf240xsim {

inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kLockByte = 0xAA;
inline constexpr uint8_t kEndOfBlock = 0xEE;
inline constexpr uint8_t kAcknowledge = 0x00;
// What the peer answers in place of 0x00 when told to refuse a block, and in
// place of a carriage return when told to fail a handshake.
inline constexpr uint8_t kRefusal = 0x01;
inline constexpr uint8_t kBadHandshake = '?';
// Blocks 0-3 (kernel and flash algorithms) and the first user block follow
// each other at once; after block 4 the peer waits for more blocks.
inline constexpr int kFirstHandshakeBlock = 5;

// Faults on demand. Positions count the image bytes received since the lock,
// from 0, as the PC counts them.
struct PeerFaults {
    // The carriage return answered with the lock byte; 0: none is (silence).
    int lockAtCarriageReturn = 1;
    // Two bytes at once: the peer echoes every carriage return before the
    // lock, and sends the lock byte in the same write as the echo of its own
    // carriage return.
    bool echoBeforeLock = false;
    // The echo of this image byte comes back with every bit inverted.
    std::optional<uint32_t> wrongEchoAt = std::nullopt;
    // Once this many image bytes are echoed the peer answers nothing more
    // (0: silent right after the lock byte; the block length: no acknowledge).
    std::optional<uint32_t> silentAfter = std::nullopt;
    // The end of this block is answered with kRefusal.
    std::optional<int> refuseBlock = std::nullopt;
    // The first carriage return asking for this block is answered with kBadHandshake.
    std::optional<int> badHandshakeBefore = std::nullopt;
};

struct ReceivedBlock {
    int index = 0;
    uint16_t address = 0;
    std::vector<uint16_t> words;
};

class Lf240xPeer {
public:
    enum class Stage {
        Boot,        // waiting for the carriage return to lock on
        Block,       // taking a block's bytes
        BlockEnd,    // a block's last byte taken; waiting for 0xEE
        MoreBlocks,  // waiting for the handshake of the next block or the end
        Ending,      // the end sequence has begun
        Programmed,  // the end sequence is complete
        Silent,      // the silence fault has struck
    };

    explicit Lf240xPeer(PeerFaults faults = {}) : faults_(faults) {}

    // One byte from the PC; the peer's answer (possibly nothing) is appended
    // to reply, to be written in one go.
    void Receive(uint8_t byte, std::vector<uint8_t>& reply);
    // A reset of the DSP board: back to the boot loader, everything taken
    // forgotten, with these faults.
    void Reset(PeerFaults faults = {});
    void SetFaults(const PeerFaults& faults) { faults_ = faults; }
    const PeerFaults& Faults() const { return faults_; }

    Stage CurrentStage() const { return stage_; }
    bool Programmed() const { return stage_ == Stage::Programmed; }
    const std::vector<ReceivedBlock>& Blocks() const { return blocks_; }
    // A word of the program memory; empty where no user block wrote.
    std::optional<uint16_t> ProgramWord(uint16_t address) const;
    const std::map<uint16_t, uint16_t>& ProgramMemory() const { return program_; }

private:
    void TakeBlockByte(uint8_t byte, std::vector<uint8_t>& reply);
    void FallSilentWhenDue();
    void StoreBlock();

    PeerFaults faults_;
    Stage stage_ = Stage::Boot;
    int carriageReturns_ = 0;
    uint32_t imageBytes_ = 0;
    std::vector<uint8_t> current_;  // the bytes of the block being taken
    size_t blockLength_ = 0;        // known once the header is in
    int blockIndex_ = 0;
    int handshakes_ = 0;
    int endReplies_ = 0;
    std::vector<ReceivedBlock> blocks_;
    std::map<uint16_t, uint16_t> program_;
};

}  // namespace lf240xsim
