#pragma once
// The drive link a boot dialog opens itself, apart from the engine's port:
// drive 0 of the drive array, which the dialog sizes to one drive, through
// the drive services core. The run and the conversion dialog call only
// this, so their tests can answer it from a script.
#include <string>

namespace boot {

struct DriveLinkSettings {
    int port = 1;
    int protocol = 0;    // 0 native, 2 Modbus RTU
    int connection = 0;  // 0 RS-232, 2 RS-485
    int baud = 9600;
    int node = 0;
};

class BootDriveLink {
public:
    virtual ~BootDriveLink() = default;
    // Sizes the drive array to one drive, gives drive 0 these settings and
    // opens its link; the library's code, 0 when open.
    virtual int Open(const DriveLinkSettings& settings) = 0;
    virtual int Close() = 0;
    // Failures are reported by the core in its box.
    virtual int ReadVar(const std::string& name, std::string& value) = 0;
    virtual int WriteVar(const std::string& name, const std::string& value) = 0;
    // The drive's file into the program folder's TMP\<localName>; an earlier
    // copy is removed first, so a failed read leaves none behind.
    virtual int ReadTableIntoTmp(const std::string& remoteName, const std::string& localName) = 0;
    // localDir: a folder ending with its separator.
    virtual int WriteTable(const std::string& localDir, const std::string& localName, const std::string& remoteName) = 0;
    // The boot register file over Modbus; 0 or -1.
    virtual int WriteRegisterFile(const std::string& path) = 0;
    // Drive 0's parameter read mode.
    virtual int ParamReadMode() = 0;
};

// Through NvTarvikInfo on drive 0.
class CoreBootDriveLink : public BootDriveLink {
public:
    int Open(const DriveLinkSettings& settings) override;
    int Close() override;
    int ReadVar(const std::string& name, std::string& value) override;
    int WriteVar(const std::string& name, const std::string& value) override;
    int ReadTableIntoTmp(const std::string& remoteName, const std::string& localName) override;
    int WriteTable(const std::string& localDir, const std::string& localName, const std::string& remoteName) override;
    int WriteRegisterFile(const std::string& path) override;
    int ParamReadMode() override;
};

}  // namespace boot
