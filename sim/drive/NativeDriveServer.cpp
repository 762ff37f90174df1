#include "sim/drive/NativeDriveServer.h"

#include "platform/vcom/Checksums.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"

#include <algorithm>
#include <cctype>

namespace drivesim {

using namespace vcom::native;

namespace {

constexpr size_t kMaxQueuedRequests = 16;
constexpr size_t kLoggedValueBytes = 60;

const char* FunctionName(uint8_t function)
{
    switch (static_cast<Function>(function)) {
    case Function::ReadVar: return "read";
    case Function::WriteVar: return "write";
    case Function::ReadDomain: return "domain";
    case Function::FileList: return "list";
    case Function::FileReadBegin: return "file-read";
    case Function::FileReadChunk: return "read-chunk";
    case Function::FileWriteBegin: return "file-write";
    case Function::FileWriteChunk: return "write-chunk";
    case Function::FileWriteEnd: return "write-end";
    case Function::FileClose: return "file-close";
    }
    return "function?";
}

const char* StatusName(Status status)
{
    switch (status) {
    case Status::Done: return "done";
    case Status::UnknownName: return "unknown name";
    case Status::ValueRefused: return "value refused";
    case Status::NotNow: return "not now";
    case Status::BadRequest: return "bad request";
    case Status::NoSuchFile: return "no such file";
    case Status::FileRefused: return "file refused";
    case Status::OutOfOrder: return "out of order";
    }
    return "status?";
}

// Printable ASCII as it is, every other byte (and the backslash) as \xHH, so
// nothing from the line reaches the terminal the log goes to as a control.
std::string Escaped(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
        }
    }
    return shown;
}

std::string Quoted(std::string_view text)
{
    return "\"" + Escaped(text.substr(0, kLoggedValueBytes)) + (text.size() > kLoggedValueBytes ? "...\"" : "\"");
}

std::vector<uint8_t> Identity(const Frame& request)
{
    return EncodeFrame(request);
}

}  // namespace

NativeDriveServer::NativeDriveServer(DriveModel& model, uint8_t node) : model_(model), node_(node) {}

void NativeDriveServer::Feed(std::span<const uint8_t> bytes)
{
    codec_.Feed(bytes);
    while (std::optional<Frame> frame = codec_.Take()) {
        // A master waits for each answer, so more than a few requests in
        // hand is noise; the oldest go first.
        if (requests_.size() >= kMaxQueuedRequests)
            requests_.pop_front();
        requests_.push_back(std::move(*frame));
    }
}

void NativeDriveServer::LineIdle()
{
    codec_.LineIdle();
    Feed({});
}

bool NativeDriveServer::IsForMe(const Frame& request) const
{
    return request.node == kAnyNode || (request.node == node_ && node_ != kReservedNode);
}

bool NativeDriveServer::IsRepeat(const Frame& request) const
{
    return last_ && last_->request.function == request.function && last_->request.sequence == request.sequence &&
           last_->request.payload == request.payload;
}

PendingRequest NativeDriveServer::Peek() const
{
    PendingRequest pending;
    if (requests_.empty())
        return pending;
    const Frame& request = requests_.front();
    pending.addressed = IsForMe(request);
    pending.identity = Identity(request);
    const auto function = static_cast<Function>(request.function);
    if (pending.addressed && transfer_ && !IsRepeat(request) &&
        (function == Function::FileReadChunk || function == Function::FileWriteChunk))
        pending.chunk = transfer_->chunks + 1;
    return pending;
}

void NativeDriveServer::Drop()
{
    if (!requests_.empty())
        requests_.pop_front();
}

ServedAnswer NativeDriveServer::Serve()
{
    ServedAnswer served;
    if (requests_.empty())
        return served;
    Frame request = std::move(requests_.front());
    requests_.pop_front();
    if (!IsForMe(request))
        return served;

    std::string head = "native node " + win::FormatInt(request.node) + " seq " + win::FormatInt(request.sequence) +
                       " " + FunctionName(request.function);
    if (IsRepeat(request)) {
        served.bytes = last_->answer;
        served.log = head + ": repeated, the same answer again";
        return served;
    }

    Frame answer;
    answer.kind = FrameKind::Answer;
    answer.node = node_;
    answer.function = request.function;
    answer.sequence = request.sequence;
    std::string detail;
    Status status = Status::BadRequest;
    std::vector<uint8_t> payload;
    if (std::optional<DriveRequest> parsed = ParseRequest(request.function, request.payload))
        status = Execute(*parsed, payload, detail);
    answer.status = static_cast<uint8_t>(status);
    if (status == Status::Done)
        answer.payload = std::move(payload);
    served.bytes = codec_.Encode(answer);
    served.log = head + detail + " -> " + StatusName(status);
    last_ = Executed{std::move(request), served.bytes};
    return served;
}

// The access code variables, and any value that is one of the codes of the
// levels 1-3 (typed into another name), are logged masked. Level 0's code
// grants nothing; on a KEL it is one byte ("0") that many values share.
std::string NativeDriveServer::Shown(std::string_view name, std::string_view value) const
{
    const std::string key = win::AsciiUpper(win::Trim(name));
    // "GV7", "GV7.1", but not "GV70".
    const auto names = [&](std::string_view code) {
        return key.rfind(code, 0) == 0 &&
               (key.size() == code.size() || !std::isdigit(static_cast<unsigned char>(key[code.size()])));
    };
    const std::array<std::string, 4>& codes = model_.Profile().accessCodes;
    const bool secret = names("GV7") || names("GV8") ||
                        std::find(codes.begin() + 1, codes.end(), win::Trim(value)) != codes.end();
    return secret ? std::string("(masked)") : Quoted(value);
}

Status NativeDriveServer::Execute(const DriveRequest& request, std::vector<uint8_t>& payload, std::string& log)
{
    switch (request.function) {
    case Function::ReadVar: {
        log = " " + Escaped(request.name);
        std::string value;
        Status status = model_.Read(request.name, value);
        if (status != Status::Done)
            return status;
        std::optional<Bytes> answer = ReadVarAnswer(value);
        if (!answer)
            return Status::ValueRefused;
        log += " = " + Shown(request.name, value);
        payload = std::move(*answer);
        return Status::Done;
    }
    case Function::WriteVar:
        log = " " + Escaped(request.name) + " = " + Shown(request.name, request.value);
        return model_.Write(request.name, request.value);
    case Function::ReadDomain: {
        log = " " + Escaped(request.name) + " from " + win::FormatUnsigned(request.offset);
        std::vector<uint8_t> domain;
        Status status = model_.ReadDomain(request.name, domain, request.offset);
        if (status != Status::Done)
            return status;
        size_t from = std::min<size_t>(request.offset, domain.size());
        size_t count = std::min<size_t>(request.count, domain.size() - from);
        std::optional<Bytes> answer = ReadDomainAnswer(static_cast<uint32_t>(domain.size()),
                                                       std::span<const uint8_t>(domain).subspan(from, count));
        if (!answer)
            return Status::BadRequest;
        payload = std::move(*answer);
        return Status::Done;
    }
    case Function::FileList:
        log = " " + Escaped(request.name);
        payload = FileListAnswer(model_.ListFiles(request.name), request.firstIndex);
        return Status::Done;
    case Function::FileReadBegin: {
        log = " " + Escaped(request.name);
        // One transfer at a time: a new one ends any other.
        transfer_.reset();
        std::optional<DriveFile> file = model_.FindFile(request.name);
        if (!file)
            return Status::NoSuchFile;
        std::optional<Bytes> answer = FileReadBeginAnswer(
            static_cast<uint32_t>(file->bytes.size()),
            vcom::Crc16(std::span(reinterpret_cast<const uint8_t*>(file->bytes.data()), file->bytes.size())),
            file->name);
        if (!answer)
            return Status::FileRefused;
        log += " (" + Escaped(file->name) + ", " + win::FormatUnsigned(static_cast<uint32_t>(file->bytes.size())) + " bytes)";
        Transfer transfer;
        transfer.reading = true;
        transfer.name = file->name;
        transfer.content = std::move(file->bytes);
        transfer.size = static_cast<uint32_t>(transfer.content.size());
        transfer_ = std::move(transfer);
        payload = std::move(*answer);
        return Status::Done;
    }
    case Function::FileReadChunk:
        log = " at " + win::FormatUnsigned(request.offset);
        return ReadChunk(request, payload);
    case Function::FileWriteBegin: {
        log = " " + Escaped(request.name) + " (" + win::FormatUnsigned(request.size) + " bytes)";
        transfer_.reset();
        if (request.name.find_first_of("*?") != std::string::npos || !model_.KeepsFileName(request.name) ||
            request.size > kMaxDriveFileBytes)
            return Status::FileRefused;
        Transfer transfer;
        transfer.reading = false;
        transfer.name = request.name;
        transfer.size = request.size;
        transfer_ = std::move(transfer);
        return Status::Done;
    }
    case Function::FileWriteChunk: log = " at " + win::FormatUnsigned(request.offset); return WriteChunk(request);
    case Function::FileWriteEnd: log = transfer_ ? " " + Escaped(transfer_->name) : std::string(); return EndWrite(request);
    case Function::FileClose: transfer_.reset(); return Status::Done;
    }
    return Status::BadRequest;
}

Status NativeDriveServer::ReadChunk(const DriveRequest& request, std::vector<uint8_t>& payload)
{
    if (!transfer_ || !transfer_->reading || request.offset != transfer_->next || request.offset > transfer_->size)
        return Status::OutOfOrder;
    size_t count = std::min<size_t>(request.count, transfer_->size - request.offset);
    const auto* data = reinterpret_cast<const uint8_t*>(transfer_->content.data()) + request.offset;
    std::optional<Bytes> answer = FileReadChunkAnswer(std::span<const uint8_t>(data, count));
    if (!answer)
        return Status::BadRequest;
    transfer_->next = request.offset + static_cast<uint32_t>(count);
    ++transfer_->chunks;
    payload = std::move(*answer);
    return Status::Done;
}

Status NativeDriveServer::WriteChunk(const DriveRequest& request)
{
    if (!transfer_ || transfer_->reading || request.offset != transfer_->content.size())
        return Status::OutOfOrder;
    if (transfer_->content.size() + request.data.size() > transfer_->size) {
        transfer_.reset();
        return Status::FileRefused;
    }
    transfer_->content.append(request.data.begin(), request.data.end());
    ++transfer_->chunks;
    return Status::Done;
}

Status NativeDriveServer::EndWrite(const DriveRequest& request)
{
    if (!transfer_ || transfer_->reading)
        return Status::OutOfOrder;
    Transfer transfer = std::move(*transfer_);
    transfer_.reset();
    const auto* data = reinterpret_cast<const uint8_t*>(transfer.content.data());
    if (transfer.content.size() != transfer.size ||
        vcom::Crc16(std::span<const uint8_t>(data, transfer.content.size())) != request.crc)
        return Status::FileRefused;
    return model_.StoreFile(transfer.name, std::move(transfer.content));
}

void NativeDriveServer::Reset()
{
    codec_.Reset();
    requests_.clear();
    transfer_.reset();
}

}  // namespace drivesim
