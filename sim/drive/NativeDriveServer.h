#pragma once
// The drive's side of the native protocol (platform/vcom/PROTOCOL.md,
// section 1): requests to its node or to node 0, answered with its own node;
// variables, domains, file lists and file transfers in chunks; the memory of
// the last request executed, so that a retry gets the same answer again and
// nothing runs twice.
#include "platform/vcom/FrameCodecs.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "sim/drive/DriveModel.h"
#include "sim/drive/ProtocolServer.h"

#include <deque>
#include <optional>
#include <string>

namespace drivesim {

class NativeDriveServer : public ProtocolServer {
public:
    // node: the drive's own node, 1-254 (0 answers only node-0 requests).
    NativeDriveServer(DriveModel& model, uint8_t node);

    void Feed(std::span<const uint8_t> bytes) override;
    void LineIdle() override;
    size_t Pending() const override { return codec_.Pending(); }
    bool HasRequest() const override { return !requests_.empty(); }
    PendingRequest Peek() const override;
    void Drop() override;
    ServedAnswer Serve() override;
    void Reset() override;

private:
    struct Transfer {
        bool reading = true;
        std::string name;
        std::string content;  // reading: the file; writing: what came so far
        uint32_t size = 0;  // writing: the size announced
        uint32_t next = 0;  // reading: the offset of the next chunk
        int chunks = 0;
    };
    struct Executed {
        vcom::native::Frame request;
        std::vector<uint8_t> answer;
    };

    bool IsForMe(const vcom::native::Frame& request) const;
    bool IsRepeat(const vcom::native::Frame& request) const;
    // Runs a request; status and payload of the answer, and the log text.
    Status Execute(const vcom::native::DriveRequest& request, std::vector<uint8_t>& payload, std::string& log);
    // A value as the log shows it: quoted and escaped, or masked.
    std::string Shown(std::string_view name, std::string_view value) const;
    Status ReadChunk(const vcom::native::DriveRequest& request, std::vector<uint8_t>& payload);
    Status WriteChunk(const vcom::native::DriveRequest& request);
    Status EndWrite(const vcom::native::DriveRequest& request);

    DriveModel& model_;
    uint8_t node_;
    vcom::NativeCodec codec_{vcom::native::FrameKind::Request};
    std::deque<vcom::native::Frame> requests_;
    std::optional<Transfer> transfer_;
    std::optional<Executed> last_;
};

}  // namespace drivesim
