#include "setup/boot/presenter/BootEngineDriver.h"

namespace boot {

namespace {

class CBootWinDriver : public BootEngineDriver {
public:
    CBootWinDriver(BootReport& report, const EngineOptions& options)
        : params_(options.params), engine_(&report, &params_)
    {
        engine_.SetModuleTableFlag(options.hlox2);
        engine_.SetTimeUnit(options.timeUnitMs);
    }
    int OpenPort(int port, int baudRate) override { return engine_.OpenPort(port, baudRate); }
    int Capture(BootDeviceInfo_st* info) override { return engine_.Capture(info); }
    int Synchronise(BootDeviceInfo_st* info, int ramTest, int deviceCheck) override
    {
        return engine_.Synchronise(info, ramTest, deviceCheck);
    }
    int Analyse(ImageAnalysis_st* analysis) override { return engine_.Analyse(analysis); }
    int SendBoot4() override { return engine_.SendBoot4(); }
    int Program(BootProgRequest_st* request) override { return engine_.Program(request); }
    int ClosePort(int port) override { return engine_.ClosePort(port); }

private:
    BootParams_st params_;
    CBootWin engine_;
};

}  // namespace

std::unique_ptr<BootEngineDriver> MakeBootEngine(BootReport& report, const EngineOptions& options)
{
    return std::make_unique<CBootWinDriver>(report, options);
}

}  // namespace boot
