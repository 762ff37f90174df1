#pragma once
// Small fixtures of the error view's tests: error groups from their lines, a
// drive access that answers from a script and records every call, and texts
// that name their table and index.
#include "setup/core/TextTables.h"
#include "setup/model/CErrorGroup.h"
#include "setup/monitor/ErrorReports.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace errortest {

// "T6.3" for text 3 of table 6.
inline std::string TextName(TextRef ref)
{
    return "T" + std::to_string(ref.table) + "." + std::to_string(ref.index);
}

struct ScriptedAccess : ErrorDriveAccess {
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> domains;
    std::set<std::string> failing;
    std::vector<std::string> calls;

    int ReadVar(int, const std::string& name, std::string& value) override
    {
        calls.push_back("read " + name);
        if (failing.count(name) || !values.count(name))
            return 5;
        value = values[name];
        return 0;
    }
    int WriteVar(int, const std::string& name, const std::string& value) override
    {
        calls.push_back("write " + name + "=" + value);
        if (failing.count(name))
            return 5;
        values[name] = value;
        return 0;
    }
    int ReadDomainText(int, const std::string& name, std::string& text) override
    {
        calls.push_back("domain " + name);
        if (failing.count(name) || !domains.count(name))
            return 5;
        text = domains[name];
        return 0;
    }
};

// Groups from "name,text,value,count" lines, each followed by its entries
// "number,code,text".
struct GroupSpec {
    std::string line;
    std::vector<std::string> entries;
};

inline void FillGroups(CErrorGroupList& list, const std::vector<GroupSpec>& groups)
{
    for (const GroupSpec& group : groups) {
        list.AddGroupLine(group.line);
        const std::string name = group.line.substr(0, group.line.find(','));
        for (const std::string& entry : group.entries)
            list.AddEntryLine(name + ",0," + entry);
    }
}

}  // namespace errortest
