#include "tools/bootloader/Lf240xDownload.h"

#include "platform/win/clock.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"

#include <charconv>

namespace bootloader {

std::string DecimalText(int64_t value)
{
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, error == std::errc() ? end : digits);
    return value < 0 ? text : " " + text;
}

std::string HexText(uint32_t value)
{
    return win::FormatHex(value, true);
}

namespace {

// The elapsed seconds as the end line shows them: the first six characters
// of the number with its leading blank (" 47.12").
std::string ElapsedText(uint32_t ms)
{
    std::string text = " " + win::FormatDouble(ms / 1000.0, 7);
    return text.substr(0, 6);
}

}  // namespace

Lf240xDownload::Lf240xDownload(DownloadIo& io, DownloadTimeouts timeouts)
    : io_(io), timeouts_(timeouts), blockNames_{"Kernel ", "Clear ", "Erase ", "Prog ", "My Code "}
{
}

void Lf240xDownload::SetBlockName(size_t index, std::string name)
{
    if (index < blockNames_.size())
        blockNames_[index] = std::move(name);
}

const std::string& Lf240xDownload::BlockName(size_t index) const
{
    static const std::string none;
    return index < blockNames_.size() ? blockNames_[index] : none;
}

bool Lf240xDownload::LoadHexFile(const std::string& path, BlockLayout layout)
{
    const size_t room = image_.Size() < kMaxImageBytes ? (kMaxImageBytes - image_.Size()) / 2 : 0;
    HexWordResult read = ReadHexWordFile(path, room);
    if (read.error == HexWordError::CannotOpen || read.error == HexWordError::FileTooLarge) {
        io_.AddStatusLine("------ " + path + " " + read.Message());
        return false;
    }
    io_.AddStatusLine("------ Opened " + path);
    const HexWordFile& file = read.file;
    for (size_t i = 0; i < file.segments.size(); ++i) {
        const HexWordSegment& segment = file.segments[i];
        const std::string length = "Len = " + HexText(static_cast<uint32_t>(segment.words.size()));
        io_.AddStatusLine(i == 0 ? length : "---- Next Seg.\n" + length);
        io_.AddStatusLine("Dest Addr = " + HexText(segment.address));
    }
    if (!read.Ok()) {
        io_.AddStatusLine("------ " + path + " " + read.Message());
        return false;
    }
    if (file.segments.empty())
        io_.AddStatusLine("Len = 0");

    std::string why;
    const size_t blocksBefore = image_.BlockCount();
    if (!image_.Append(file, layout, &why)) {
        io_.AddStatusLine("------ " + path + " cannot be sent: " + why);
        return false;
    }
    io_.AddStatusLine("Done with " + path + ". Read '" + file.endLine + "' from file ");
    if (image_.BlockCount() == blocksBefore) {
        io_.AddStatusLine("------ " + path + " holds no words to program");
        return false;
    }
    return true;
}

bool Lf240xDownload::Start(const std::string& toolFolder, const std::string& userFile)
{
    if (phase_ != Phase::Idle)
        return false;
    state_ = kIdle;
    blockNumber_ = 0;
    counter_ = 0;
    carriageReturns_ = 0;
    position_ = 0;
    lastBlock_ = -1;
    image_.Clear();
    startTick_ = win::GetTickCount();
    phase_ = Phase::Autobaud;

    for (const char* name : kAlgorithmFiles) {
        if (!LoadHexFile(win::ResolvePathIn(toolFolder, name), BlockLayout::Algorithm)) {
            io_.AddStatusLine("------ The LF240x flash algorithm files krnl24xx.hex, clr24_x1.hex, era24_x1.hex and "
                              "prg24_x1.hex belong in " + toolFolder + ". Exiting");
            EndRun(false);
            return false;
        }
    }
    if (!LoadHexFile(userFile, BlockLayout::User)) {
        io_.AddStatusLine("------ Choose a program file and press Program again. Exiting");
        EndRun(false);
        return false;
    }

    position_ = 0;
    blockNumber_ = 0;
    lastBlock_ = static_cast<int>(image_.BlockCount()) - 1;
    io_.AddStatusLine("------ Programming ------");
    io_.AddStatusLine("Waiting reply from DSP\n");
    AutobaudTick();
    return Running();
}

void Lf240xDownload::AutobaudTick()
{
    if (phase_ != Phase::Autobaud)
        return;
    if (state_ == kLocked) {
        Locked();
        return;
    }
    if (carriageReturns_ >= kAutobaudTries) {
        io_.AddStatusLine("Baud Did not Match. Exiting...");
        EndRun(false);
        return;
    }
    ++carriageReturns_;
    if (Transmit(kCarriageReturn))
        io_.AppendStatus("=");
}

void Lf240xDownload::Locked()
{
    io_.AddStatusLine("---- Locked at " + DecimalText(carriageReturns_) + "th Char");
    io_.AddStatusLine("------ Downloading " + BlockName(0));
    phase_ = Phase::Transfer;
    state_ = kSendingBlock;
    Transmit(image_.Bytes()[0]);
}

void Lf240xDownload::HandleInput(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size && Running(); ++i)
        Receive(data[i]);
}

void Lf240xDownload::Receive(uint8_t byte)
{
    switch (state_) {
    case kIdle:
        if (byte == kLockByte) {
            io_.AddStatusLine("--0xAA received");
            state_ = kLocked;
        }
        break;
    case kLocked:
        break;  // the next autobaud tick goes on
    case kSendingBlock:
        SendingBlock(byte);
        break;
    case kWaitingAcknowledge:
        WaitingAcknowledge(byte);
        break;
    case kWaitForMoreBlocks:
        WaitForMoreBlocks(byte);
        break;
    default:
        break;
    }
}

void Lf240xDownload::SendingBlock(uint8_t byte)
{
    const uint8_t expected = image_.Bytes()[position_];
    if (byte != expected) {
        io_.AddStatusLine("------ Serial Communications Error at " + DecimalText(static_cast<int64_t>(position_)) +
                          "\nReceived " + HexText(byte) + " instead of " + HexText(expected) + " EXITING");
        EndRun(false);
        return;
    }
    if (position_ + 1 == image_.BlockEnd(static_cast<size_t>(blockNumber_))) {
        io_.AddStatusLine("Downloaded!");
        state_ = kWaitingAcknowledge;
        Transmit(kEndOfBlock);
        return;
    }
    ++position_;
    Transmit(image_.Bytes()[position_]);
}

void Lf240xDownload::WaitingAcknowledge(uint8_t byte)
{
    if (byte != kAcknowledge) {
        io_.AddStatusLine("------ Did Not receive Acknowledge for Algo/Block" + DecimalText(blockNumber_) + " Exiting");
        EndRun(false);
        return;
    }
    ++blockNumber_;
    ++position_;
    // Past the last block (also when the files gave fewer than five) the end
    // sequence follows, never a block beyond the image.
    if (InEndSequence()) {
        EndSequence();
    } else if (blockNumber_ < kDirectBlocks) {
        io_.AddStatusLine("------ Downloading " + BlockName(static_cast<size_t>(blockNumber_)));
        state_ = kSendingBlock;
        Transmit(image_.Bytes()[position_]);
    } else {
        io_.AddStatusLine("Programing Block " + DecimalText(blockNumber_) + " ");
        state_ = kWaitForMoreBlocks;
        Transmit(kCarriageReturn);
    }
}

void Lf240xDownload::WaitForMoreBlocks(uint8_t byte)
{
    if (byte != kCarriageReturn) {
        io_.AddStatusLine("------ Failed at WAIT_FOR_MORE_BLOCKS. Ending");
        EndRun(false);
        return;
    }
    if (counter_ == 0) {
        counter_ = 1;
        Transmit(kCarriageReturn);
        return;
    }
    counter_ = 0;
    state_ = kSendingBlock;
    Transmit(image_.Bytes()[position_]);
}

void Lf240xDownload::EndSequence()
{
    ++counter_;
    if (counter_ < kEndReplies) {
        Transmit(kAcknowledge);
        return;
    }
    io_.AddStatusLine("------ DSP programmed in " + ElapsedText(win::GetTickCount() - startTick_) +
                      " Seconds ------");
    state_ = kIdle;
    if (Transmit(kAcknowledge))
        EndRun(true);
}

void Lf240xDownload::ReplyTimedOut()
{
    if (phase_ != Phase::Transfer)
        return;
    std::string what;
    if (state_ == kSendingBlock)
        what = "the echo of byte" + DecimalText(static_cast<int64_t>(position_));
    else if (state_ == kWaitForMoreBlocks)
        what = "the handshake before block" + DecimalText(blockNumber_);
    else if (InEndSequence())
        what = "the end of programming";
    else
        what = "the acknowledge of block" + DecimalText(blockNumber_);
    io_.AddStatusLine("------ No reply from DSP within " + win::FormatInt(ReplyTimeoutMs()) + " ms to " + what +
                      ". Exiting");
    EndRun(false);
}

void Lf240xDownload::Abort(std::string_view reason)
{
    if (!Running())
        return;
    io_.AddStatusLine("------ " + std::string(reason) + ". Exiting");
    EndRun(false);
}

int Lf240xDownload::ReplyTimeoutMs() const
{
    return state_ == kSendingBlock ? timeouts_.echoMs : timeouts_.replyMs;
}

bool Lf240xDownload::Transmit(uint8_t byte)
{
    if (io_.Send(byte))
        return true;
    io_.AddStatusLine("------ Could not send to the DSP: the serial line failed. Exiting");
    EndRun(false);
    return false;
}

void Lf240xDownload::EndRun(bool programmed)
{
    if (!Running())
        return;
    phase_ = Phase::Idle;
    state_ = kIdle;
    counter_ = 0;
    io_.RunEnded(programmed);
}

}  // namespace bootloader
