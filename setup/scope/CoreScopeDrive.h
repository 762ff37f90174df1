#pragma once
// The oscilloscope's drive through the core: the information object's
// accesses (with its error boxes) and the drive record of one drive index.
#include "setup/scope/ScopeDrive.h"

namespace scope {

class CoreScopeDrive : public ScopeDrive {
public:
    explicit CoreScopeDrive(int drive) : drive_(drive) {}

    int Index() const { return drive_; }

    int ReadVar(const std::string& name, std::string& value, bool report) override;
    int WriteVar(const std::string& name, const std::string& value, bool report) override;
    int ReadDomain(const std::string& name, std::string& hex, int* length) override;
    int Family() override;
    bool HasChannelWords() override;
    std::string SoftwareVersion() override;
    int JP15Class() override;
    int ConnectionStatus() override;
    const CData* FindVariable(const std::string& mnemonic) override;
    std::optional<std::string> ParameterText(const std::string& mnemonic) override;
    std::string AxisKindText() override;
    bool ZoomSettings() override;
    bool OscInitMode() override;

private:
    int drive_;
};

}  // namespace scope
