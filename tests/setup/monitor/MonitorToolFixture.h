#pragma once
// A drive of the tool windows' tests: values by name, names that fail, and
// every call recorded in order.
#include "setup/monitor/MonitorToolDrive.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace monitortooltest {

struct Call {
    char kind;  // 'r' read, 'w' write, 'd' domain
    std::string name;
    std::string value;  // written, or "" for reads
    bool report = true;
    bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& call)
{
    return os << call.kind << " " << call.name << "=" << call.value << (call.report ? "" : " (quiet)");
}

struct ScriptDrive {
    std::map<std::string, std::string> values;
    std::set<std::string> failing;
    std::vector<Call> calls;

    ToolDriveIo Io()
    {
        ToolDriveIo io;
        io.read = [this](const std::string& name, std::string& value, bool report) {
            calls.push_back({'r', name, "", report});
            if (failing.contains(name) || !values.contains(name))
                return 7;
            value = values[name];
            return 0;
        };
        io.write = [this](const std::string& name, const std::string& value, bool report) {
            calls.push_back({'w', name, value, report});
            if (failing.contains(name))
                return 7;
            values[name] = value;
            return 0;
        };
        io.readDomain = [this](const std::string& name, std::string& value) {
            calls.push_back({'d', name, "", true});
            if (failing.contains(name) || !values.contains(name))
                return 7;
            value = values[name];
            return 0;
        };
        return io;
    }
    std::vector<Call> Writes() const
    {
        std::vector<Call> writes;
        for (const Call& call : calls)
            if (call.kind == 'w')
                writes.push_back(call);
        return writes;
    }
};

inline Call W(const std::string& name, const std::string& value)
{
    return {'w', name, value, true};
}
inline Call R(const std::string& name, bool report = true)
{
    return {'r', name, "", report};
}

}  // namespace monitortooltest
