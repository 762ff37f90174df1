// Arbitrary bytes as a watch list file (.dwf), loaded into a sheet of both
// forms on a bus of two axes. Besides not crashing: at most ten entries,
// each kind's positions dense and equal to its page's chosen lines, every
// PLC and motion-controller entry on a line its page has; and a list saved
// and loaded again saves the same lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/monitor/WatchSheetModel.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

// Answers the name lists; every other access fails.
class Drive : public WatchDriveAccess {
public:
    int ReadVar(int, const std::string& name, std::string& value, bool) override
    {
        value = name == "LV33" ? "SPEED 0 POSITION 1 TABLE[3] 4" : "";
        return name == "LV33" ? 0 : 4005;
    }
    int WriteVar(int, const std::string&, const std::string&, bool) override { return 4005; }
    int ReadMemory(int, const std::string&, std::string&) override { return 4005; }
    int WriteChannel(int, int, const std::string&, const std::string&) override { return 4005; }
    int OpenAxis(int, int) override { return 0; }
    int CloseAxis(int) override { return 0; }
};

struct Descriptor {
    Descriptor()
    {
        for (const char* line : {"AV1,1,1001,2,1,3,2,0,1,4,1,0,-100000,100000", "AV2,1,1002,2,0,3,0,0,0,2,1,0,0,65535",
                                 "AV3,1,1003,2,3,3,2,0,1,2,1,0,-10,10", "BV5,1,1004,2,0,3,2,1"})
            groups.AddItemLine(false, "0602", line);
        commands.AddLine("AC1,0,3,Reset,Resets,100");
    }
    CGroupList groups;
    CCommandList commands;
};

std::string Record(int type, int id, int address, int count, int size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X%02X%04X0000%04X%04X", type, id, address, count, size);
    return text;
}

WatchDriveFacts Facts(const Descriptor& descriptor, int readMode)
{
    WatchDriveFacts facts;
    facts.groups = &descriptor.groups;
    facts.commands = &descriptor.commands;
    facts.accessLevel = 2;
    facts.maxAxis = 2;
    facts.activeAxis = 1;
    facts.hasMcOption = facts.hasPlcOption = true;
    facts.mcOptionText = "MCO0201 " + Record(4, 0x1E, 0x8000, 6, 4);
    facts.plcOptionText = "LGC0102 " + Record(1, 1, 0x1000, 20, 2) + Record(4, 2, 0x1100, 3, 4);
    facts.paramReadMode = readMode;
    return facts;
}

void CheckSheet(const WatchSheetModel& sheet)
{
    const WatchList& entries = sheet.Entries();
    Require(entries.Count() <= kMaxWatchEntries);
    const SelectionPage* pages[] = {&sheet.DrivePage(), sheet.McPage(), sheet.PlcPage()};
    for (int kind = kDriveItemEntry; kind <= kPlcEntry; ++kind) {
        int next = 0;
        for (const CMonitorClass& e : entries.Entries())
            if (e.m_Kind == kind)
                Require(e.m_Position == next++ && e.m_Axis >= 1 && e.m_Axis <= 2);
        Require(pages[kind]->ChosenCount() == next);
    }
    for (int line : sheet.PlcPage()->SourceLines())
        Require(line >= 0 && line < sheet.PlcPage()->Counts().Total());
    for (int line : sheet.McPage()->SourceLines())
        Require(line >= 0 && line < static_cast<int>(sheet.McPage()->Available().size()) &&
                !IsGapLine(sheet.McPage()->Available()[static_cast<size_t>(line)].text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::Scratch input("watch-file", "list.dwf");
    static fuzzsupport::Scratch saved("watch-file-saved", "saved.dwf");
    static const Descriptor descriptor;
    Drive drive;
    input.Write(data, size);
    for (int readMode : {2, 1}) {
        std::string path = input.Path();
        WatchEffects effects;
        effects.chooseFile = [&path](bool) { return std::optional<std::string>(path); };
        WatchSheetModel sheet(Facts(descriptor, readMode), drive, effects);
        sheet.Open();
        Require(sheet.LoadWatchList() == 1);
        CheckSheet(sheet);

        path = saved.Path();
        Require(sheet.SaveWatchList() == 1);
        const std::vector<std::string> lines = sheet.WatchFileLines();
        WatchSheetModel again(Facts(descriptor, readMode), drive, effects);
        again.Open();
        Require(again.LoadWatchList() == 1);
        CheckSheet(again);
        Require(again.WatchFileLines() == lines);
    }
    return 0;
}
