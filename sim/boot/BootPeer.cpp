#include "sim/boot/BootPeer.h"
#include "sim/boot/BootWire.h"

#include <algorithm>

namespace bootsim {

using namespace wire;

const char* StageName(BootPeer::Stage stage)
{
    using S = BootPeer::Stage;
    switch (stage) {
    case S::BootProgram: return "boot program";
    case S::Loader1: return "loader 1";
    case S::RamTest: return "RAM test";
    case S::Loader2: return "loader 2";
    case S::SyncA: return "sync A";
    case S::SyncAA: return "sync AA";
    case S::SyncOption: return "sync option";
    case S::Boot4: return "Boot_4";
    case S::Commands: return "commands";
    case S::RegionTables: return "region tables";
    case S::Segment: return "segment";
    case S::Module: return "module";
    case S::ModuleGap: return "module gap";
    case S::BurnGo: return "burn go";
    case S::BurnStarted: return "burn started";
    case S::BurnDone: return "burn done";
    case S::EraseGo: return "erase go";
    case S::MemoryRead: return "memory read";
    case S::Chunk: return "chunk";
    case S::Gone: return "gone";
    }
    return "?";
}

BootPeer::BootPeer(BootPeerConfig config)
    : config_(config),
      memory_(config.flashBytes != 0 ? config.flashBytes : FlashBytesForDeviceCode(config.deviceCodeLow))
{
}

void BootPeer::Reset()
{
    stage_ = Stage::BootProgram;
    fault_.reset();
    message_.clear();
    messageLength_ = 0;
    rawCount_ = 0;
    segment_ = -1;
    base_ = 0;
    burnIndex_ = 0;
    burnFault_.reset();
    eraseBlock_ = -1;
    memoryRecord_.clear();
    memoryPage_.reset();
    windowOpen_ = false;
    chunk_.clear();
    chunkFilled_.clear();
    moduleLineAnswered_ = false;
    memory_.ForgetSegments();
}

void BootPeer::Violation(const std::string& text)
{
    log_.violations.push_back(std::string(StageName(stage_)) + ": " + text);
}

bool BootPeer::Begin(Exchange exchange, Replies& replies)
{
    fault_ = faults_.Strike(exchange);
    if (!fault_)
        return true;
    if (fault_->fault == Fault::DropLink) {
        replies.push_back({{}, 0, true});
        stage_ = Stage::Gone;
        return false;
    }
    return fault_->fault != Fault::NoAnswer;
}

void BootPeer::Send(Replies& replies, Bytes bytes)
{
    transcript_.push_back({false, bytes});
    replies.push_back({std::move(bytes), Struck(Fault::Late) ? fault_->value : 0, false});
}

void BootPeer::Receive(uint8_t byte, Replies& replies)
{
    if (stage_ == Stage::Gone)
        return;
    if (!message_.empty()) {
        message_.push_back(byte);
        if (messageLength_ == 0 && message_.size() == 2)
            messageLength_ = message_[0] == kRecordMark ? size_t{message_[1]} + 6 : size_t{message_[1]} + 2;
        if (messageLength_ != 0 && message_.size() >= messageLength_)
            TakeMessage(replies);
        return;
    }
    fault_.reset();
    switch (stage_) {
    case Stage::BootProgram:
    case Stage::Loader1:
    case Stage::RamTest:
    case Stage::Loader2:
    case Stage::SyncA:
    case Stage::SyncAA:
    case Stage::SyncOption:
        TakeRaw(byte, replies);
        return;
    case Stage::Boot4:
        if (byte != kRecordMark)
            stage_ = Stage::Commands;
        break;
    default:
        break;
    }
    if (byte == kRecordMark || byte == kExtended) {
        message_ = {byte};
        messageLength_ = 0;
        return;
    }
    if ((byte >> 4) == 0) {
        // No message is that short: line noise, or the recapture's flush.
        if (byte == kFlushByte)
            ++log_.flushBytes;
        else
            Violation("stray byte " + Hex(byte));
        return;
    }
    message_ = {byte};
    messageLength_ = byte >> 4;
    if (messageLength_ == 1)
        TakeMessage(replies);
}

void BootPeer::TakeMessage(Replies& replies)
{
    Bytes m;
    m.swap(message_);
    messageLength_ = 0;
    fault_.reset();
    transcript_.push_back({true, m});
    if (m[0] == kRecordMark)
        TakeRecord(m, replies);
    else
        TakeCommand(m, replies);
}

std::optional<uint32_t> BootPeer::IdleTimeoutMs() const
{
    if (stage_ == Stage::Module && moduleLineAnswered_)
        return config_.moduleIdleMs;
    return std::nullopt;
}

void BootPeer::Idle(Replies& replies)
{
    if (stage_ == Stage::Module && moduleLineAnswered_)
        CloseModuleFile(replies);
}

void BootPeer::TakeRaw(uint8_t byte, Replies& replies)
{
    auto record = [&] {
        transcript_.push_back({true, {byte}});
    };
    switch (stage_) {
    case Stage::BootProgram:
        // The boot program waits for the capture byte and ignores noise.
        if (byte != kCaptureByte)
            return;
        record();
        if (!Begin(Exchange::Capture, replies))
            return;
        ++log_.captures;
        Send(replies, {config_.captureCode});
        rawCount_ = 0;
        stage_ = config_.loader1Bytes > 0 ? Stage::Loader1 : Stage::RamTest;
        return;
    case Stage::Loader1:
        log_.loader1.push_back(byte);
        if (++rawCount_ >= config_.loader1Bytes)
            stage_ = Stage::RamTest;
        return;
    case Stage::RamTest:
        record();
        if (byte != kRamPoll) {
            Violation(Hex(byte) + " where the RAM-test poll was due");
            return;
        }
        if (!Begin(Exchange::RamTest, replies))
            return;
        ++log_.ramTestPolls;
        if (Struck(Fault::Refuse)) {
            Send(replies, {kRamBusy});
        } else if (Struck(Fault::WrongAnswer)) {
            Send(replies, {0x05});
        } else if (Struck(Fault::ErrorReport)) {
            const ErrorValues& e = config_.ramError;
            Bytes answer{kRamFailed, 0};
            PutLe16(answer, static_cast<uint16_t>(e.address));
            PutLe16(answer, e.pattern);
            PutLe16(answer, e.data);
            Send(replies, answer);
        } else {
            Send(replies, {kRamPassed});
            rawCount_ = 0;
            stage_ = config_.loader2Bytes > 0 ? Stage::Loader2 : Stage::SyncA;
        }
        return;
    case Stage::Loader2:
        log_.loader2.push_back(byte);
        if (++rawCount_ >= config_.loader2Bytes)
            stage_ = Stage::SyncA;
        return;
    case Stage::SyncA:
    case Stage::SyncAA:
        record();
        if (byte == kSyncA) {
            if (!Begin(Exchange::SyncA, replies))
                return;
            if (Struck(Fault::WrongAnswer)) {
                Send(replies, {kWrongSync});
                stage_ = Stage::SyncA;
            } else {
                Send(replies, {kSyncAAnswer});
                stage_ = Stage::SyncAA;
            }
        } else if (byte == kSyncAA && stage_ == Stage::SyncAA) {
            if (!Begin(Exchange::SyncAA, replies))
                return;
            if (Struck(Fault::WrongAnswer)) {
                Send(replies, {kWrongSync});
                stage_ = Stage::SyncA;
            } else {
                Send(replies, {kSyncAAAnswer});
                stage_ = Stage::SyncOption;
            }
        } else {
            Violation(Hex(byte) + " during the synchronisation");
        }
        return;
    case Stage::SyncOption: {
        record();
        if (!Begin(Exchange::Identification, replies))
            return;
        log_.optionBytes.push_back(byte);
        const bool ramFailed = Struck(Fault::ErrorReport);
        const ErrorValues& e = config_.ramError;
        Bytes id;
        id.push_back(Struck(Fault::WrongAnswer) ? 3 : 2);
        PutLe16(id, ramFailed ? 1 : 0);
        id.insert(id.end(), {config_.manufacturerLow, config_.manufacturerHigh, config_.deviceCodeLow,
                             config_.deviceCodeHigh, config_.loaderVersion});
        PutLe16(id, config_.firmwareVersion);
        id.push_back(config_.driveType);
        PutLe16(id, ramFailed ? static_cast<uint16_t>(e.address >> 16) : 0);
        PutLe16(id, ramFailed ? static_cast<uint16_t>(e.address) : 0);
        PutLe16(id, ramFailed ? e.pattern : 0);
        PutLe16(id, ramFailed ? e.data : 0);
        id.resize(config_.identificationCount, 0);
        Bytes reply{config_.identificationCount};
        reply.insert(reply.end(), id.begin(), id.end());
        Send(replies, reply);
        Send(replies, {Struck(Fault::Refuse) ? uint8_t(kIdentified + 1) : kIdentified});
        stage_ = Stage::Boot4;
        return;
    }
    default:
        return;
    }
}

void BootPeer::TakeRecord(const Bytes& m, Replies& replies)
{
    switch (stage_) {
    case Stage::Boot4:
        Boot4Record(m, replies);
        return;
    case Stage::Segment:
        SegmentLine(m, replies);
        return;
    case Stage::ModuleGap:
        Violation("a module line before 2B FF");
        log_.moduleFiles.emplace_back();
        stage_ = Stage::Module;
        [[fallthrough]];
    case Stage::Module:
        ModuleLine(m, replies);
        return;
    case Stage::Chunk:
        ChunkRecord(m, replies);
        return;
    default:
        Violation("a record outside a segment or chunk");
        Send(replies, {kRefusal});
        return;
    }
}

void BootPeer::Boot4Record(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::Boot4Record, replies))
        return;
    ++log_.boot4Records;
    if (SumFrom(m, 1) != 0) {
        Violation("Boot_4 record with a wrong checksum");
        Send(replies, {kBoot4Error});
    } else if (Struck(Fault::ErrorReport)) {
        Send(replies, {kBoot4Error});
    } else {
        Send(replies, {Struck(Fault::WrongAnswer) ? uint8_t(0x33) : kBoot4Ok});
    }
}

void BootPeer::SegmentLine(const Bytes& m, Replies& replies)
{
    const uint8_t count = m[1];
    const uint8_t type = m[4];
    if (type == 1 && count == 0 && m[5] == kEndOfSegmentChecksum) {
        EndOfSegment(replies);
        return;
    }
    if (!Begin(Exchange::ImageLine, replies))
        return;
    if (SumFrom(m, 1) != 0) {
        Violation("image line with a wrong checksum");
        Send(replies, {kRefusal});
        return;
    }
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    const uint16_t address = static_cast<uint16_t>(m[2] << 8 | m[3]);
    switch (type) {
    case 0: {
        bool outside = false;
        for (size_t k = 0; k < count; ++k)
            if (!memory_.WriteSegment(segment_, base_ + address + static_cast<uint32_t>(k), m[5 + k]))
                outside = true;
        if (outside) {
            Violation("data at " + Hex(base_ + address) + " outside segment " + Dec(segment_));
            break;
        }
        ++log_.imageLines;
        if (!log_.segments.empty())
            ++log_.segments.back().lines;
        break;
    }
    case 1:
        Violation("end-of-file record inside segment " + Dec(segment_));
        break;
    case 2:
    case 4:
        if (count != 2)
            Violation("address record of " + Dec(count) + " bytes");
        else
            base_ = static_cast<uint32_t>(m[5] << 8 | m[6]) << (type == 2 ? 4 : 16);
        break;
    case 3:
    case 5:
        break;
    default:
        Violation("record type " + Dec(type));
        break;
    }
    Send(replies, {kLineAck});
}

void BootPeer::EndOfSegment(Replies& replies)
{
    if (!Begin(Exchange::EndOfSegment, replies))
        return;
    Send(replies, {kLineAck});
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    if (!log_.segments.empty())
        log_.segments.back().closed = true;
    Send(replies, {kOk});
    stage_ = Stage::Commands;
}

void BootPeer::TakeCommand(const Bytes& m, Replies& replies)
{
    const uint8_t h = m[0];
    if (h == kCommand && m[1] == kRecaptureCommand) {
        Recapture(replies);
        return;
    }
    switch (stage_) {
    case Stage::RegionTables:
        if (h == kExtended) {
            RegionTable(m, replies);
            return;
        }
        if (h == kOk) {
            stage_ = Stage::Commands;
            return;
        }
        if (h == kCommand && m[1] == kRegionCommand) {
            RegionHandshake(replies);
            return;
        }
        break;
    case Stage::BurnGo:
    case Stage::BurnStarted:
    case Stage::BurnDone:
        if (h == kOk) {
            BurnStep(replies);
            return;
        }
        break;
    case Stage::EraseGo:
        if (h == kOk) {
            EraseGo(replies);
            return;
        }
        break;
    case Stage::MemoryRead:
        if (h == kLineAck || h == kRefusal) {
            MemoryAnswer(m, replies);
            return;
        }
        break;
    case Stage::ModuleGap:
        if ((h == kSegmentRequest && m[1] == kModuleSegment) || h == kClose)
            stage_ = Stage::Commands;
        break;
    default:
        break;
    }
    if (!KnownHeader(h)) {
        Violation("unknown message " + Hex(h));
        return;
    }
    if (stage_ != Stage::Commands) {
        Violation("message " + Hex(h) + " out of turn");
        stage_ = Stage::Commands;
    }
    switch (h) {
    case kOk:
        ProtocolQuery(replies);
        return;
    case kLoad:
        LoadCommand(m, replies);
        return;
    case kCommand:
        if (m[1] == kRegionCommand)
            RegionHandshake(replies);
        else if (m[1] == kChecksumCommand)
            ChecksumRequest(replies);
        else
            Violation("command " + Hex(m[1]));
        return;
    case kSegmentRequest:
    case kSegmentPrepare:
        SegmentRequest(m, h == kSegmentPrepare, replies);
        return;
    case kBurn:
        BurnCommand(m, replies);
        return;
    case kEraseRequest:
        EraseRequest(m, replies);
        return;
    case kShortRead:
        if (m[1] == kShortReadId)
            MemoryRequest(m, false, replies);
        else
            Violation("command " + Hex(m[1]));
        return;
    case kLongRead:
        MemoryRequest(m, true, replies);
        return;
    case kWindowOpen:
        WindowOpen(m, replies);
        return;
    case kWindowErase:
        WindowErase(m, replies);
        return;
    case kChunkStart:
        ChunkStart(m);
        return;
    case kChunkCommit:
        ChunkCommit(m, replies);
        return;
    case kClose:
        Closing(replies);
        return;
    default:
        return;
    }
}

void BootPeer::ProtocolQuery(Replies& replies)
{
    if (!Begin(Exchange::ProtocolQuery, replies))
        return;
    ++log_.protocolQueries;
    if (Struck(Fault::Refuse)) {
        Send(replies, {kLineAck});
        return;
    }
    Send(replies, {kExtended, 5, config_.status, 0, config_.protocolVersion});
}

void BootPeer::LoadCommand(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::LoadCommand, replies))
        return;
    log_.loadCommands.push_back({m[1], m[2], m[3]});
    if (Struck(Fault::Refuse)) {
        Send(replies, {kLineAck});
        return;
    }
    uint16_t version = static_cast<uint16_t>(m[1] | m[2] << 8);
    if (Struck(Fault::WrongAnswer))
        version = fault_->value != 0 ? static_cast<uint16_t>(fault_->value) : static_cast<uint16_t>(version + 0x100);
    Send(replies, {kLoad, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8), m[3]});
}

void BootPeer::RegionHandshake(Replies& replies)
{
    if (!Begin(Exchange::RegionHandshake, replies))
        return;
    ++log_.regionHandshakes;
    if (Struck(Fault::Refuse)) {
        Send(replies, {kLineAck});
        return;
    }
    Send(replies, {kOk});
    stage_ = Stage::RegionTables;
}

void BootPeer::RegionTable(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::RegionTable, replies))
        return;
    // The PC's extended length counts the bytes after it: count, index,
    // value, the pairs and the checksum.
    const size_t length = m[1];
    if (length < 7 || (length - 7) % 8 != 0) {
        Violation("region table of length " + Dec(static_cast<long long>(length)));
        Send(replies, {kRefusal});
        return;
    }
    const size_t pairs = (length - 7) / 8;
    if (SumFrom(m, 2) != 0) {
        Violation("region table with a wrong checksum");
        Send(replies, {kRefusal});
        return;
    }
    if (pairs != m[2])
        Violation("region table of " + Dec(static_cast<long long>(pairs)) + " pairs says " + Dec(m[2]));
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    RegionTableMessage table;
    table.index = m[3];
    table.value = Le32(m, 4);
    for (size_t p = 0; p < pairs; ++p)
        table.pairs.emplace_back(Le32(m, 8 + 8 * p), Le32(m, 12 + 8 * p));
    log_.regionTables.push_back(std::move(table));
    Send(replies, {kLineAck});
}

void BootPeer::SegmentRequest(const Bytes& m, bool prepare, Replies& replies)
{
    const uint8_t segment = m[1];
    const bool module = segment == kModuleSegment && !prepare;
    if (!Begin(module ? Exchange::ModuleStart : Exchange::SegmentRequest, replies))
        return;
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    if (module) {
        if (Struck(Fault::WrongAnswer)) {
            Send(replies, {kSegmentAck, 0});
            return;
        }
        ++log_.moduleStarts;
        log_.moduleFiles.emplace_back();
        moduleLineAnswered_ = false;
        stage_ = Stage::Module;
        Send(replies, {kSegmentAck, kModuleSegment});
        return;
    }
    if (Struck(Fault::WrongAnswer)) {
        Send(replies, {kSegmentAck, static_cast<uint8_t>(segment + 1)});
        return;
    }
    if (segment >= kSegments || static_cast<uint32_t>(segment) * kSegmentBytes >= memory_.FlashBytes()) {
        Violation("segment " + Dec(segment) + " outside the flash");
        Send(replies, {kRefusal});
        return;
    }
    memory_.StartSegment(segment, prepare);
    log_.segments.push_back({segment, prepare});
    if (!prepare) {
        stage_ = Stage::Segment;
        segment_ = segment;
        base_ = 0;
    }
    Send(replies, {kSegmentAck, segment});
}

void BootPeer::BurnCommand(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::BurnCommand, replies))
        return;
    log_.burnCommands.push_back({m[1], m[2], m[3]});
    if (Struck(Fault::Refuse)) {
        Send(replies, {kOk});
        return;
    }
    if (Struck(Fault::WrongAnswer)) {
        Send(replies, {kBurnAck, static_cast<uint8_t>(m[1] ^ 1), m[2], m[3]});
        return;
    }
    burnList_ = {m[1], m[2], m[3]};
    burnIndex_ = 0;
    memory_.BeginBurn();
    Send(replies, {kBurnAck, m[1], m[2], m[3]});
    stage_ = Stage::BurnGo;
}

void BootPeer::StartNextBurn(Replies& replies)
{
    stage_ = Stage::Commands;
    if (burnIndex_ >= burnList_.size() || burnList_[burnIndex_] == kNoSegment)
        return;
    if (!Begin(Exchange::Burn, replies))
        return;
    burnFault_ = fault_;
    Send(replies, {kBurnStart, burnList_[burnIndex_]});
    stage_ = Stage::BurnStarted;
}

void BootPeer::BurnStep(Replies& replies)
{
    switch (stage_) {
    case Stage::BurnGo:
        StartNextBurn(replies);
        return;
    case Stage::BurnStarted: {
        fault_ = burnFault_;
        const uint8_t segment = burnList_[burnIndex_];
        stage_ = Stage::Commands;
        if (Struck(Fault::ErrorReport)) {
            const ErrorValues& e = config_.burnError;
            const uint8_t kind = static_cast<uint8_t>(fault_->value);
            Bytes report{kExtended, 0, kind, e.dataFlash};
            if (kind == 0) {
                report.push_back(e.dataRam);
                PutLe32(report, e.address);
                PutLe32(report, e.address2);
            } else {
                PutLe32(report, e.address);
            }
            report[1] = static_cast<uint8_t>(report.size());
            Send(replies, report);
            return;
        }
        if (Struck(Fault::Refuse)) {
            Send(replies, {kLineAck});
            return;
        }
        if (Struck(Fault::WrongAnswer)) {
            uint8_t other = 15;
            while (other > 0 && std::find(burnList_.begin(), burnList_.end(), other) != burnList_.end())
                --other;
            Send(replies, {kBurnt, other});
            return;
        }
        if (memory_.BurnSegment(segment))
            log_.burntSegments.push_back(segment);
        else
            Violation("burn of segment " + Dec(segment) + " that was neither sent nor prepared");
        Send(replies, {kBurnt, segment});
        stage_ = Stage::BurnDone;
        return;
    }
    case Stage::BurnDone:
        ++burnIndex_;
        StartNextBurn(replies);
        return;
    default:
        return;
    }
}

void BootPeer::ChecksumRequest(Replies& replies)
{
    if (!Begin(Exchange::ChecksumRequest, replies))
        return;
    ++log_.checksumRequests;
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    Send(replies, {kLineAck});
    Send(replies, {Struck(Fault::ErrorReport) ? kRefusal : kOk});
}

void BootPeer::Recapture(Replies& replies)
{
    if (!Begin(Exchange::Recapture, replies))
        return;
    ++log_.recaptures;
    Send(replies, {kCommand, kRecaptured});
}

void BootPeer::Closing(Replies& replies)
{
    if (!Begin(Exchange::Closing, replies))
        return;
    ++log_.closings;
    Send(replies, {kOk});
    // The loader ends; the drive starts again from its boot program.
    Reset();
}

}  // namespace bootsim
