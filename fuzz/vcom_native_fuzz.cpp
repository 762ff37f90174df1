// The native protocol's decoders on any bytes, as both ends meet them: the
// library's answer decoder and the drive's request decoder, with the payload
// readers behind them. Besides not crashing or hanging, checks that the
// decoders do not depend on how the bytes are cut, that every decoded frame
// encodes back to bytes that decode to it, and that a frame behind noise
// without start bytes is always found.
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace vcom::native;

// Frames not taken in time are dropped (the queue is bounded), so a cut
// that brings more frames at once than the queue holds may decode fewer.
std::vector<Frame> Decode(FrameKind kind, const uint8_t* data, size_t size, size_t piece, bool* overflowed = nullptr)
{
    FrameDecoder decoder(kind);
    std::vector<Frame> frames;
    for (size_t at = 0; at < size; at += piece) {
        size_t n = size - at < piece ? size - at : piece;
        decoder.Feed(std::span<const uint8_t>(data + at, n));
        while (auto f = decoder.Take())
            frames.push_back(*f);
        if (decoder.Pending() > kMaxFrameBytes)
            std::abort();
    }
    decoder.LineIdle();
    while (auto f = decoder.Take())
        frames.push_back(*f);
    if (decoder.Pending() != 0)
        std::abort();
    if (overflowed)
        *overflowed = decoder.Stats().overflow > 0;
    return frames;
}

void CheckRoundTrip(const Frame& frame)
{
    std::vector<uint8_t> bytes = EncodeFrame(frame);
    if (bytes.empty())
        std::abort();  // whatever was decoded can be sent
    FrameDecoder decoder(frame.kind);
    decoder.Feed(bytes);
    std::optional<Frame> back = decoder.Take();
    if (!back || !(*back == frame) || decoder.HasFrame())
        std::abort();
}

// A request the drive reads must be one the library can build again.
void CheckRequest(const Frame& frame)
{
    std::optional<DriveRequest> r = ParseRequest(frame.function, frame.payload);
    if (!r)
        return;
    std::optional<Bytes> rebuilt;
    switch (r->function) {
    case Function::ReadVar: rebuilt = ReadVarRequest(r->name); break;
    case Function::WriteVar: rebuilt = WriteVarRequest(r->name, r->value); break;
    case Function::ReadDomain: rebuilt = ReadDomainRequest(r->name, r->offset, r->count); break;
    case Function::FileList: rebuilt = FileListRequest(r->name, r->firstIndex); break;
    case Function::FileReadBegin: rebuilt = FileReadBeginRequest(r->name); break;
    case Function::FileReadChunk: rebuilt = FileReadChunkRequest(r->offset, r->count); break;
    case Function::FileWriteBegin:
        // A pattern is readable but refused by the builder; the drive refuses it too.
        if (r->name.find_first_of("*?") != std::string::npos)
            return;
        rebuilt = FileWriteBeginRequest(r->name, r->size);
        break;
    case Function::FileWriteChunk: rebuilt = FileWriteChunkRequest(r->offset, r->data); break;
    case Function::FileWriteEnd: rebuilt = FileWriteEndRequest(r->crc); break;
    case Function::FileClose: rebuilt = FileCloseRequest(); break;
    }
    if (!rebuilt || *rebuilt != frame.payload)
        std::abort();
}

void ReadAnswerPayloads(const Frame& frame)
{
    ParseReadVarAnswer(frame.payload);
    ParseReadDomainAnswer(frame.payload, static_cast<uint16_t>(frame.sequence * 4));
    ParseFileListAnswer(frame.payload);
    ParseFileReadBeginAnswer(frame.payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (FrameKind kind : {FrameKind::Request, FrameKind::Answer}) {
        bool overflowed = false;
        std::vector<Frame> whole = Decode(kind, data, size, size == 0 ? 1 : size, &overflowed);
        std::vector<Frame> bytewise = Decode(kind, data, size, 1);
        std::vector<Frame> pieces = Decode(kind, data, size, 7);
        if (!overflowed && (whole != bytewise || whole != pieces))
            std::abort();
        for (const Frame& frame : bytewise) {
            CheckRoundTrip(frame);
            if (kind == FrameKind::Request)
                CheckRequest(frame);
            else
                ReadAnswerPayloads(frame);
        }
    }

    // A frame made of the input, behind the input as noise with its start
    // bytes taken out.
    if (size >= 5) {
        Frame frame;
        frame.kind = (data[0] & 1) ? FrameKind::Answer : FrameKind::Request;
        frame.node = data[1];
        frame.function = data[2];
        frame.sequence = data[3];
        frame.status = frame.kind == FrameKind::Answer ? data[4] : 0;
        frame.payload.assign(data + 5, data + size);
        if (frame.payload.size() > kMaxPayload)
            frame.payload.resize(kMaxPayload);
        uint8_t start = frame.kind == FrameKind::Answer ? kAnswerStart : kRequestStart;
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < size; ++i)
            stream.push_back(data[i] == start ? 0 : data[i]);
        std::vector<uint8_t> bytes = EncodeFrame(frame);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        std::vector<Frame> found = Decode(frame.kind, stream.data(), stream.size(), 1);
        if (found.size() != 1 || !(found[0] == frame))
            std::abort();
    }
    return 0;
}
