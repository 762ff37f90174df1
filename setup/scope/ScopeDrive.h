#pragma once
// What the oscilloscope needs of its drive: the three accesses of the
// recorder (variables read and written as texts, memory domains read as
// hexadecimal text) and the facts of the drive record and its descriptor
// copy, which cost no drive access. CoreScopeDrive.h implements it over the
// core; tests use a script or the simulator.
#include <optional>
#include <string>

class CData;

namespace scope {

class ScopeDrive {
public:
    virtual ~ScopeDrive() = default;

    // 0 done, else the communication code. With report a failure is shown in
    // the core's error box; without it the call is silent.
    virtual int ReadVar(const std::string& name, std::string& value, bool report) = 0;
    virtual int WriteVar(const std::string& name, const std::string& value, bool report) = 0;
    // *length: the bytes asked on entry, the bytes delivered on return; hex
    // gets two digits a byte. A failure is always shown.
    virtual int ReadDomain(const std::string& name, std::string& hex, int* length) = 0;

    virtual int Family() = 0;
    // Parameter read mode 2: the drive takes the channel words JP5 and JP6.
    virtual bool HasChannelWords() = 0;
    virtual std::string SoftwareVersion() = 0;  // "V06.02"
    virtual int JP15Class() = 0;                // 0 no items, 1 or 2
    virtual int ConnectionStatus() = 0;         // 1 connected
    // A drive variable of the descriptor copy by mnemonic; null when unknown.
    virtual const CData* FindVariable(const std::string& mnemonic) = 0;
    // The scaled value text, set 0, of a parameter of the descriptor copy;
    // empty when the drive has no such parameter.
    virtual std::optional<std::string> ParameterText(const std::string& mnemonic) = 0;
    // The axis-kind parameter PP76 as the units texts take it.
    virtual std::string AxisKindText() = 0;
    // User settings: a trace keeps its place on screen when its scale
    // changes; the set-up is read from the drive on opening.
    virtual bool ZoomSettings() = 0;
    virtual bool OscInitMode() = 0;
};

}  // namespace scope
