#pragma once
// The drive's side of Modbus (platform/vcom/PROTOCOL.md, section 2): RTU
// frames through the RTU codec or ASCII frames through the ASCII codec,
// functions 3 (read holding registers), 6 and 16 (write) on the drive's
// registers (DriveRegisters.h). Requests to its unit are answered; unit 0
// (broadcast) writes are executed without an answer.
#include "platform/vcom/FrameCodecs.h"
#include "sim/drive/DriveRegisters.h"
#include "sim/drive/ProtocolServer.h"

#include <deque>
#include <memory>

namespace drivesim {

class ModbusDriveServer : public ProtocolServer {
public:
    // unit: 1-247.
    // registers: the drive's, shared by its lines.
    ModbusDriveServer(DriveRegisters& registers, uint8_t unit, bool ascii);

    void Feed(std::span<const uint8_t> bytes) override;
    void LineIdle() override;
    size_t Pending() const override;
    bool HasRequest() const override { return !requests_.empty(); }
    PendingRequest Peek() const override;
    void Drop() override;
    ServedAnswer Serve() override;
    void Reset() override;

private:
    void TakeFrames();

    DriveRegisters& registers_;
    uint8_t unit_;
    bool ascii_;
    std::unique_ptr<vcom::FrameCodec<vcom::modbus::ModbusFrame>> codec_;
    std::deque<vcom::modbus::ModbusFrame> requests_;
};

}  // namespace drivesim
