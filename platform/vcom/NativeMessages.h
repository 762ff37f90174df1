#pragma once
// Payloads of the native protocol's functions (PROTOCOL.md, 1.6), both
// directions: what the library puts in a request and reads from an answer,
// and what a drive (the simulator) reads from a request and puts in an
// answer. Numbers are high byte first; names and values are Windows-1252
// bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcom::native {

using Bytes = std::vector<uint8_t>;

enum class Function : uint8_t {
    ReadVar = 0x01,
    WriteVar = 0x02,
    ReadDomain = 0x03,
    FileList = 0x10,
    FileReadBegin = 0x11,
    FileReadChunk = 0x12,
    FileWriteBegin = 0x13,
    FileWriteChunk = 0x14,
    FileWriteEnd = 0x15,
    FileClose = 0x16,
};
bool IsKnownFunction(uint8_t code);

enum class DriveStatus : uint8_t {
    Done = 0,
    UnknownName = 1,
    ValueRefused = 2,
    NotNow = 3,
    BadRequest = 4,
    NoSuchFile = 5,
    FileRefused = 6,
    OutOfOrder = 7,
};
// The library's result code for a drive status (ErrorCodes.h); unknown
// statuses are kDriveError.
int ResultCodeOfStatus(uint8_t status);

inline constexpr size_t kMaxNameBytes = 255;
inline constexpr size_t kMaxValueBytes = 1023;  // a value and its NUL fit 1024 bytes
// File chunks as large as a frame carries them: a read chunk's answer is its
// data, a write chunk's request offset (4) and data, both within kMaxPayload.
inline constexpr size_t kChunkBytes = 1016;
inline constexpr size_t kMaxDomainCount = 1020;  // answer: total (4) + data fill the payload

// A name the protocol carries: 1-255 bytes, no NUL.
bool IsValidName(std::string_view name);

// --- Requests, as the library builds them. Empty when an argument does not
// fit the protocol (an invalid name, a value too long or holding NUL, a count
// out of range).
std::optional<Bytes> ReadVarRequest(std::string_view name);
std::optional<Bytes> WriteVarRequest(std::string_view name, std::string_view value);
std::optional<Bytes> ReadDomainRequest(std::string_view name, uint32_t offset, uint16_t count);
std::optional<Bytes> FileListRequest(std::string_view pattern, uint16_t firstIndex);
std::optional<Bytes> FileReadBeginRequest(std::string_view nameOrPattern);
std::optional<Bytes> FileReadChunkRequest(uint32_t offset, uint16_t count);
std::optional<Bytes> FileWriteBeginRequest(std::string_view name, uint32_t size);
std::optional<Bytes> FileWriteChunkRequest(uint32_t offset, std::span<const uint8_t> data);
Bytes FileWriteEndRequest(uint16_t contentCrc);
inline Bytes FileCloseRequest() { return {}; }

// --- Requests, as a drive reads them. Fields a function does not use stay
// at their defaults.
struct DriveRequest {
    Function function = Function::ReadVar;
    std::string name;   // name, pattern or file name
    std::string value;  // WriteVar
    uint32_t offset = 0;  // ReadDomain, chunks
    uint16_t count = 0;   // ReadDomain, FileReadChunk
    uint16_t firstIndex = 0;  // FileList
    uint32_t size = 0;    // FileWriteBegin
    uint16_t crc = 0;     // FileWriteEnd
    Bytes data;           // FileWriteChunk
};
// Empty when the payload does not have the function's layout or the
// function is unknown: the drive answers BadRequest.
std::optional<DriveRequest> ParseRequest(uint8_t function, std::span<const uint8_t> payload);

// --- Answers, as a drive builds them (status Done). Empty when the content
// does not fit.
std::optional<Bytes> ReadVarAnswer(std::string_view value);
// data: the domain's bytes from the request's offset, at most its count.
std::optional<Bytes> ReadDomainAnswer(uint32_t totalSize, std::span<const uint8_t> data);
// Lists the matching names from firstIndex on, as many whole names as fit.
Bytes FileListAnswer(const std::vector<std::string>& matches, uint16_t firstIndex);
std::optional<Bytes> FileReadBeginAnswer(uint32_t size, uint16_t contentCrc, std::string_view name);
std::optional<Bytes> FileReadChunkAnswer(std::span<const uint8_t> data);

// --- Answers, as the library reads them. Empty when the payload does not
// have the layout (the answer counts as a bad frame).
// The value ends at the first NUL, if any.
std::optional<std::string> ParseReadVarAnswer(std::span<const uint8_t> payload);
struct DomainPart {
    uint32_t totalSize = 0;
    Bytes data;
};
// maxCount: the count asked for; more data than that is malformed.
std::optional<DomainPart> ParseReadDomainAnswer(std::span<const uint8_t> payload, uint16_t maxCount);
struct FileListPart {
    uint16_t total = 0;
    std::vector<std::string> names;
};
std::optional<FileListPart> ParseFileListAnswer(std::span<const uint8_t> payload);
struct FileInfo {
    uint32_t size = 0;
    uint16_t crc = 0;
    std::string name;
};
std::optional<FileInfo> ParseFileReadBeginAnswer(std::span<const uint8_t> payload);

}  // namespace vcom::native
