#pragma once
// The serial boot engine as the run drives it: CBootWin's phases behind an
// interface, so the run's own checks can be tested against a scripted
// engine, and a factory that makes one engine per run.
#include "setup/boot/engine/BootReport.h"
#include "setup/boot/engine/BootWin.h"
#include "setup/boot/engine/ImageAnalysis.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace boot {

// Each phase returns 0 on success, non-zero after the engine reported the
// failure. Deleting the driver discards the engine (port and files closed).
class BootEngineDriver {
public:
    virtual ~BootEngineDriver() = default;
    virtual int OpenPort(int port, int baudRate) = 0;
    virtual int Capture(BootDeviceInfo_st* info) = 0;
    virtual int Synchronise(BootDeviceInfo_st* info, int ramTest, int deviceCheck) = 0;
    virtual int Analyse(ImageAnalysis_st* analysis) = 0;
    virtual int SendBoot4() = 0;
    virtual int Program(BootProgRequest_st* request) = 0;
    virtual int ClosePort(int port) = 0;
};

struct EngineOptions {
    BootParams_st params;
    int hlox2 = 0;
    uint32_t timeUnitMs = 1000;  // the engine's time unit T
};
using EngineFactory = std::function<std::unique_ptr<BootEngineDriver>(BootReport& report, const EngineOptions&)>;

// The real engine (CBootWin).
std::unique_ptr<BootEngineDriver> MakeBootEngine(BootReport& report, const EngineOptions& options);

}  // namespace boot
