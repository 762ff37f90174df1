#pragma once
// The download to the serial boot loader of a TMS320LF240x: the algorithm
// files and the user's file laid out as one image, sent byte by byte, each
// byte's echo checked, each block acknowledged.
//
// Driven from outside, on one thread: Start() by the Program button,
// AutobaudTick() every kAutobaudIntervalMs while Phase() is Autobaud,
// HandleInput() with every byte the line delivers, ReplyTimedOut() when the
// DSP kept the caller waiting ReplyTimeoutMs() after the last byte sent.
// No Qt, no port: the caller provides both through DownloadIo.
#include "tools/bootloader/DownloadImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bootloader {

// What the download needs of its window.
class DownloadIo {
public:
    virtual ~DownloadIo() = default;
    // Sends one byte; false when the line failed (the run then ends).
    virtual bool Send(uint8_t byte) = 0;
    // A line break, then the text, at the end of the log.
    virtual void AddStatusLine(std::string_view text) = 0;
    // The text at the end of the log, without a line break.
    virtual void AppendStatus(std::string_view text) = 0;
    // Every run that Start() began ends here exactly once: the controls come
    // back. programmed is true after the DSP took the whole image.
    virtual void RunEnded(bool programmed) = 0;
};

inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kLockByte = 0xAA;
inline constexpr uint8_t kEndOfBlock = 0xEE;
inline constexpr uint8_t kAcknowledge = 0x00;

inline constexpr int kAutobaudTries = 31;
inline constexpr int kAutobaudIntervalMs = 100;
// Blocks 0-4 (kernel, clear, erase, program, first user block) follow each
// other at once; every later block waits for the carriage-return handshake.
inline constexpr int kDirectBlocks = 5;
inline constexpr int kEndReplies = 3;

// The algorithm files of the DSP's maker, in the order they are sent.
inline constexpr std::array<const char*, 4> kAlgorithmFiles = {
    "krnl24xx.hex", "clr24_x1.hex", "era24_x1.hex", "prg24_x1.hex"};

// How long the DSP may keep the tool waiting before the run ends. An echo
// comes back within a byte time; an acknowledgement, a handshake or an end
// reply may wait for the DSP to clear, erase or program its flash.
struct DownloadTimeouts {
    int echoMs = 2000;
    int replyMs = 30000;
};

class Lf240xDownload {
public:
    enum class Phase { Idle, Autobaud, Transfer };
    // The receive states.
    static constexpr int kIdle = 0;
    static constexpr int kLocked = 1;
    static constexpr int kSendingBlock = 2;
    static constexpr int kWaitingAcknowledge = 3;
    static constexpr int kWaitForMoreBlocks = 4;

    explicit Lf240xDownload(DownloadIo& io, DownloadTimeouts timeouts = {});
    Lf240xDownload(const Lf240xDownload&) = delete;
    Lf240xDownload& operator=(const Lf240xDownload&) = delete;

    // The names logged for blocks 0-4: "Kernel ", "Clear ", "Erase ",
    // "Prog ", "My Code " until changed (the window puts the user file's
    // path in place of the fifth).
    void SetBlockName(size_t index, std::string name);
    const std::string& BlockName(size_t index) const;

    // Appends the blocks of one hex-word file to the image, logging what it
    // reads. False, with the reason logged, when the file cannot be used.
    bool LoadHexFile(const std::string& path, BlockLayout layout);

    // Loads the algorithm files from toolFolder and then the user file, and
    // sends the first carriage return of the autobaud. False when no run
    // began: already running, or a file could not be used (then RunEnded
    // has been called).
    bool Start(const std::string& toolFolder, const std::string& userFile);
    void AutobaudTick();
    // Every byte is judged, in order; bytes that arrive when no run is going
    // are dropped.
    void HandleInput(const uint8_t* data, size_t size);
    void ReplyTimedOut();
    // Ends a running run (port lost, window closing) with the reason logged.
    void Abort(std::string_view reason);

    Phase CurrentPhase() const { return phase_; }
    bool Running() const { return phase_ != Phase::Idle; }
    int ReceiveState() const { return state_; }
    // The wait for the DSP's next byte, for the caller's reply timer.
    int ReplyTimeoutMs() const;
    size_t Position() const { return position_; }
    int LastBlock() const { return lastBlock_; }
    const DownloadImage& Image() const { return image_; }

private:
    void Receive(uint8_t byte);
    void Locked();
    void SendingBlock(uint8_t byte);
    void WaitingAcknowledge(uint8_t byte);
    void WaitForMoreBlocks(uint8_t byte);
    void EndSequence();
    bool Transmit(uint8_t byte);
    void EndRun(bool programmed);
    bool InEndSequence() const { return blockNumber_ > lastBlock_; }

    DownloadIo& io_;
    DownloadTimeouts timeouts_;
    std::array<std::string, 5> blockNames_;
    DownloadImage image_;
    Phase phase_ = Phase::Idle;
    int state_ = kIdle;
    size_t position_ = 0;
    int blockNumber_ = 0;
    int lastBlock_ = -1;
    int counter_ = 0;
    int carriageReturns_ = 0;
    uint32_t startTick_ = 0;
};

// A number as the log writes it: decimal, a leading blank when not negative.
std::string DecimalText(int64_t value);
// Upper-case hexadecimal without leading zeros.
std::string HexText(uint32_t value);

}  // namespace bootloader
