#pragma once
// The oscilloscope's drive as its window uses it: the recorder's accesses
// run through DriveIoRunner, so the window keeps repainting while the line
// is slow; the drive record's facts are asked at once.
#include "platform/win/window.h"
#include "setup/scope/ScopeDrive.h"

namespace scope {

class ScopeDriveIo : public ScopeDrive {
public:
    // drive is not owned and outlives this; owner is the window waiting.
    ScopeDriveIo(ScopeDrive& drive, win::WindowId owner) : drive_(drive), owner_(owner) {}

    int ReadVar(const std::string& name, std::string& value, bool report) override;
    int WriteVar(const std::string& name, const std::string& value, bool report) override;
    int ReadDomain(const std::string& name, std::string& hex, int* length) override;
    int Family() override { return drive_.Family(); }
    bool HasChannelWords() override { return drive_.HasChannelWords(); }
    std::string SoftwareVersion() override { return drive_.SoftwareVersion(); }
    int JP15Class() override { return drive_.JP15Class(); }
    int ConnectionStatus() override { return drive_.ConnectionStatus(); }
    const CData* FindVariable(const std::string& mnemonic) override { return drive_.FindVariable(mnemonic); }
    std::optional<std::string> ParameterText(const std::string& mnemonic) override
    {
        return drive_.ParameterText(mnemonic);
    }
    std::string AxisKindText() override { return drive_.AxisKindText(); }
    bool ZoomSettings() override { return drive_.ZoomSettings(); }
    bool OscInitMode() override { return drive_.OscInitMode(); }

private:
    ScopeDrive& drive_;
    win::WindowId owner_;
};

}  // namespace scope
