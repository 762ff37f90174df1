// The simulated drive's maintenance and side transfers: module download,
// erase, memory read and the windowed transfer of the external flash.
#include "sim/boot/BootPeer.h"
#include "sim/boot/BootWire.h"

#include <algorithm>
#include <iterator>

namespace bootsim {

using namespace wire;

void BootPeer::ModuleLine(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::ImageLine, replies))
        return;
    if (SumFrom(m, 1) != 0) {
        Violation("module line with a wrong checksum");
        Send(replies, {kRefusal});
        return;
    }
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    if (log_.moduleFiles.empty())
        log_.moduleFiles.emplace_back();
    log_.moduleFiles.back().records.push_back(m);
    ++log_.imageLines;
    Send(replies, {kLineAck});
    if (m[4] == 1) {
        log_.moduleFiles.back().endRecord = true;
        CloseModuleFile(replies);
    } else {
        moduleLineAnswered_ = true;
    }
}

void BootPeer::CloseModuleFile(Replies& replies)
{
    moduleLineAnswered_ = false;
    stage_ = Stage::ModuleGap;
    // The Late fault of the line stays with the line; this is its own exchange.
    fault_.reset();
    if (!Begin(Exchange::ModuleClose, replies))
        return;
    Send(replies, {Struck(Fault::Refuse) ? kLineAck : kOk});
}

void BootPeer::ChunkRecord(const Bytes& m, Replies& replies)
{
    const uint8_t count = m[1];
    const uint8_t type = m[4];
    if (type == 1) {
        if (!Begin(Exchange::ChunkEnd, replies))
            return;
        if (SumFrom(m, 1) != 0)
            Violation("chunk end record with a wrong checksum");
        if (Struck(Fault::Refuse)) {
            Send(replies, {kRefusal});
            return;
        }
        Send(replies, {kOk});
        stage_ = Stage::Commands;
        return;
    }
    if (!Begin(Exchange::DataRecord, replies))
        return;
    if (type != 0 || SumFrom(m, 1) != 0) {
        Violation(type != 0 ? "chunk record of type " + Dec(type) : "data record with a wrong checksum");
        Send(replies, {kRefusal});
        return;
    }
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    const uint32_t offset = static_cast<uint32_t>(m[2] << 8 | m[3]);
    if (count == 0 || count > kDataRecordLimit || offset + count > kChunkLimit) {
        Violation("data record of " + Dec(count) + " bytes at chunk offset " + Dec(offset));
        Send(replies, {kRefusal});
        return;
    }
    if (chunk_.size() < offset + count) {
        chunk_.resize(offset + count, kErased);
        chunkFilled_.resize(offset + count, false);
    }
    for (size_t k = 0; k < count; ++k) {
        chunk_[offset + k] = m[5 + k];
        chunkFilled_[offset + k] = true;
    }
    ++chunkRecords_;
    Send(replies, {kLineAck});
}

void BootPeer::EraseRequest(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::EraseRequest, replies))
        return;
    const uint8_t block = m[1];
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    if (Struck(Fault::WrongAnswer)) {
        Send(replies, {kEraseAck, static_cast<uint8_t>(block + 1)});
        return;
    }
    if (block >= kEraseBlocks) {
        Violation("erase of block " + Dec(block));
        Send(replies, {kRefusal});
        return;
    }
    eraseBlock_ = block;
    stage_ = Stage::EraseGo;
    Send(replies, {kEraseAck, block});
}

void BootPeer::EraseGo(Replies& replies)
{
    stage_ = Stage::Commands;
    if (!Begin(Exchange::Erase, replies))
        return;
    if (Struck(Fault::WrongAnswer)) {
        Send(replies, {kLineAck});
        return;
    }
    if (Struck(Fault::ErrorReport)) {
        const ErrorValues& e = config_.eraseError;
        const uint8_t kind = static_cast<uint8_t>(fault_->value);
        Bytes report{kExtended, 0, kind};
        if (kind == 2) {
            PutLe16(report, e.data);
            PutLe16(report, e.pattern);
            PutLe32(report, e.address);
        } else if (kind == 3) {
            report.push_back(e.flags);
            PutLe32(report, e.address);
            PutLe32(report, 0);
            PutLe32(report, e.address2);
            PutLe32(report, 0);
        } else {
            report.push_back(e.code);
            PutLe32(report, e.address);
        }
        report[1] = static_cast<uint8_t>(report.size());
        Send(replies, report);
        return;
    }
    memory_.EraseBlock(eraseBlock_);
    log_.erasedBlocks.push_back(eraseBlock_);
    Send(replies, {kOk});
}

void BootPeer::MemoryRequest(const Bytes& m, bool longRequest, Replies& replies)
{
    MemoryReadEvent event;
    event.longRequest = longRequest;
    if (longRequest) {
        event.from = Le32(m, 1);
        uint32_t length = Le32(m, 5);
        memoryNext_ = event.from;
        memoryEnd_ = uint64_t{event.from} + length;
        event.to = static_cast<uint32_t>(memoryEnd_);
    } else {
        event.from = Le32(m, 2);
        event.to = Le32(m, 6);
        memoryNext_ = event.from;
        memoryEnd_ = std::max<uint64_t>(event.from, event.to);
    }
    memoryExternal_ = longRequest;
    memoryPage_.reset();
    log_.memoryReads.push_back(event);
    memoryRecord_ = NextMemoryRecord();
    SendMemoryRecord(replies);
}

std::vector<uint8_t> BootPeer::NextMemoryRecord()
{
    if (memoryNext_ >= memoryEnd_)
        return BinaryRecord(1, 0, {});
    const uint32_t address = static_cast<uint32_t>(memoryNext_);
    const uint32_t page = address >> 16;
    if (memoryPage_ ? *memoryPage_ != page : page != 0) {
        memoryPage_ = page;
        // Segment records reach the first megabyte; linear ones the rest.
        if (page < 16) {
            uint16_t segment = static_cast<uint16_t>(page * 4096);
            return BinaryRecord(2, 0, {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)});
        }
        return BinaryRecord(4, 0, {static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page)});
    }
    memoryPage_ = page;
    const uint64_t pageEnd = (uint64_t{page} + 1) << 16;
    const uint64_t end = std::min({memoryEnd_, pageEnd, memoryNext_ + std::max<uint8_t>(config_.memoryRecordBytes, 1)});
    Bytes data;
    for (uint64_t a = memoryNext_; a < end; ++a) {
        uint32_t at = static_cast<uint32_t>(a);
        data.push_back(memoryExternal_ ? memory_.ReadExternal(at) : memory_.ReadMain(at));
    }
    memoryNext_ = end;
    return BinaryRecord(0, static_cast<uint16_t>(address), data);
}

void BootPeer::SendMemoryRecord(Replies& replies)
{
    stage_ = Stage::Commands;
    if (!Begin(Exchange::MemoryRecord, replies))
        return;
    if (!log_.memoryReads.empty())
        ++log_.memoryReads.back().recordsSent;
    Bytes out;
    if (Struck(Fault::Noise))
        out = {0x00, 0xA5, 0x0D};
    out.insert(out.end(), memoryRecord_.begin(), memoryRecord_.end());
    if (Struck(Fault::WrongChecksum))
        out.back() ^= 0x5A;
    Send(replies, out);
    // After the end record the read is over; the PC acknowledges nothing.
    if (memoryRecord_[4] != 1)
        stage_ = Stage::MemoryRead;
}

void BootPeer::MemoryAnswer(const Bytes& m, Replies& replies)
{
    if (m[0] == kRefusal) {
        if (!log_.memoryReads.empty())
            ++log_.memoryReads.back().refusals;
    } else {
        memoryRecord_ = NextMemoryRecord();
    }
    SendMemoryRecord(replies);
}

void BootPeer::WindowOpen(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::WindowOpen, replies))
        return;
    if (Struck(Fault::Refuse)) {
        Send(replies, {kRefusal});
        return;
    }
    const uint32_t start = Le32(m, 1);
    const uint32_t size = Le32(m, 7);
    if (m[5] != 0 || m[6] != 0)
        Violation("window request with bytes 5-6 not 0");
    if (std::find(std::begin(kSectorSizes), std::end(kSectorSizes), size) == std::end(kSectorSizes))
        Violation("window of " + Dec(size) + " bytes");
    else if (start % size != 0)
        Violation("window at " + Hex(start) + " not aligned to " + Dec(size));
    if (nextHandle_ == 0)
        nextHandle_ = 1;
    window_ = {start, size, nextHandle_++, false};
    windowOpen_ = true;
    log_.windows.push_back(window_);
    Send(replies, {kSegmentAck, window_.handle});
}

void BootPeer::WindowErase(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::WindowErase, replies))
        return;
    const uint32_t start = Le32(m, 1);
    const uint32_t kib = Le16(m, 5);
    if (!windowOpen_) {
        Violation("window erase with no window open");
    } else if (start != window_.start || kib != (window_.sectorBytes + 1023) / 1024) {
        Violation("window erase of " + Hex(start) + ", " + Dec(kib) + " KiB in the window at " + Hex(window_.start));
    }
    if (Struck(Fault::ErrorReport)) {
        Send(replies, {kExtended, 6, 1, 0, 0, 0});
        return;
    }
    memory_.EraseExternal(start, kib * 1024);
    if (windowOpen_) {
        window_.erased = true;
        log_.windows.back().erased = true;
    }
    Send(replies, {kExtended, 6, 0, 0, 0, 0});
}

void BootPeer::ChunkStart(const Bytes& m)
{
    const uint32_t offset = Le32(m, 1);
    const uint8_t handle = m[5];
    if (!windowOpen_)
        Violation("chunk with no window open");
    else if (handle != window_.handle || offset >= window_.sectorBytes)
        Violation("chunk at offset " + Hex(offset) + " handle " + Dec(handle) + " in window " + Dec(window_.handle));
    chunkOffset_ = offset;
    chunk_.clear();
    chunkFilled_.clear();
    chunkRecords_ = 0;
    stage_ = Stage::Chunk;
}

void BootPeer::ChunkCommit(const Bytes& m, Replies& replies)
{
    if (!Begin(Exchange::ChunkCommit, replies))
        return;
    ChunkEvent event;
    event.address = Le32(m, 1);
    event.windowOffset = Le16(m, 5);
    event.length = Le16(m, 7);
    event.handle = m[9];
    event.last = m[10] != 0;
    event.records = chunkRecords_;
    log_.chunks.push_back(event);
    if (Struck(Fault::ErrorReport)) {
        Send(replies, {kExtended, 7, 1, 0, 0, 0, m[10]});
        return;
    }
    bool whole = event.length == chunk_.size() && std::all_of(chunkFilled_.begin(), chunkFilled_.end(), [](bool b) { return b; });
    if (!windowOpen_ || event.handle != window_.handle)
        Violation("chunk commit for handle " + Dec(event.handle));
    else if (!window_.erased)
        Violation("chunk commit into a window that was not erased");
    else if (event.address != window_.start + chunkOffset_ || event.windowOffset != static_cast<uint16_t>(chunkOffset_) ||
             uint64_t{chunkOffset_} + event.length > window_.sectorBytes)
        Violation("chunk commit at " + Hex(event.address) + " offset " + Hex(event.windowOffset) + " for the chunk at " +
                  Hex(window_.start + chunkOffset_));
    if (!whole)
        Violation("chunk commit of " + Dec(event.length) + " bytes for " + Dec(static_cast<long long>(chunk_.size())) +
                  " bytes received");
    bool programmed = true;
    for (size_t i = 0; i < std::min<size_t>(event.length, chunk_.size()); ++i)
        programmed = memory_.ProgramExternal(event.address + static_cast<uint32_t>(i), chunk_[i]) && programmed;
    if (!programmed)
        Violation("chunk at " + Hex(event.address) + " programmed over data that was not erased");
    Send(replies, {kExtended, 7, 0, 0, 0, 0, m[10]});
}

}  // namespace bootsim
