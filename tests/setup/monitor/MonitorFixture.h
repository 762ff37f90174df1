#pragma once
// Small fixtures of the watch sheet's tests: option words built from their
// records, a descriptor of a few items, and a drive access that records
// every call and answers from a script.
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/monitor/MonitorResources.h"
#include "setup/monitor/SelectionPages.h"
#include "setup/monitor/WatchDrive.h"
#include "setup/monitor/WatchEffects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const ListLine& line, std::ostream* os)
{
    *os << "{\"" << line.text << "\", " << line.data << "}";
}

namespace monitortest {

// One record of an option word: type, id, base address, count, size.
inline std::string Record(int type, int id, uint32_t address, uint32_t count, uint32_t size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X%02X%04X%04X%04X%04X", type, id, address & 0xFFFF, address >> 16, count,
                  size);
    return text;
}

inline std::string OptionWord(const std::vector<std::string>& records, const std::string& head = "LGC0102 ")
{
    std::string word = head;
    for (const std::string& record : records)
        word += record;
    return word;
}

// The PLC word of the tests: inputs (bits) from 1000h, registers (32 bits)
// from 1100h, 16-bit registers from 1300h.
inline std::string PlcWord()
{
    return OptionWord({Record(1, 1, 0x1000, 32, 2), Record(4, 2, 0x1100, 8, 4), Record(3, 3, 0x1300, 4, 2)});
}
// The motion controller's: 64 32-bit variables from 8000h, record 1E.
inline std::string McWord()
{
    return OptionWord({Record(3, 0x1F, 0x8400, 16, 2), Record(4, 0x1E, 0x8000, 64, 4)}, "MCO0201 ");
}

// A descriptor of two groups: A with a writable variable of level 1 (SERCOS
// 1001), a read-only one of level 0 (1002), one of level 3 (1003) and a
// hidden one; B with a text variable (1004); commands AC1 (level 0) and AC2
// (level 3).
struct Descriptor {
    Descriptor()
    {
        const char* lines[] = {
            "AV1,1,1001,2,1,3,2,0,1,4,1,0,-100000,100000",
            "AV2,1,1002,2,0,3,0,0,0,2,1,0,0,65535",
            "AV3,1,1003,2,3,3,2,0,1,2,1,0,-10,10",
            "AV4,0,1005,2,0,3,2,0,1,2,1,0,-10,10",
            "BV5,1,1004,2,0,3,2,1",
        };
        for (const char* line : lines)
            EXPECT_TRUE(groups.AddItemLine(false, "0602", line)) << line;
        groups.SetGroupNameLine("A,Axis");
        groups.SetGroupNameLine("B,Bus");
        groups.SetItemTexts("AV1,Speed,rpm,");
        groups.SetItemTexts("AV2,Current,,");
        groups.SetItemTexts("AV3,Secret,,");
        groups.SetItemTexts("BV5,Label,,");
        EXPECT_TRUE(commands.AddLine("AC1,0,3,Reset,Resets,100"));
        EXPECT_TRUE(commands.AddLine("AC2,3,3,Format,Formats,100"));
    }
    CGroupList groups;
    CCommandList commands;
};

inline WatchDriveFacts Facts(const Descriptor& descriptor, int level = 2)
{
    WatchDriveFacts facts;
    facts.drive = 0;
    facts.groups = &descriptor.groups;
    facts.commands = &descriptor.commands;
    facts.accessLevel = level;
    facts.hasMcOption = true;
    facts.hasPlcOption = true;
    facts.mcOptionText = McWord();
    facts.plcOptionText = PlcWord();
    facts.paramReadMode = 2;
    return facts;
}

// Records every call as a line ("ReadVar 0 AV1", "ReadMemory 0 <request>",
// "WriteChannel 0 1 <address> <value>", ...) and answers from its maps;
// a name or request without an answer fails with 4005.
class ScriptedDrive : public WatchDriveAccess {
public:
    int ReadVar(int drive, const std::string& name, std::string& value, bool report) override
    {
        calls.push_back("ReadVar " + std::to_string(drive) + " " + name + (report ? "" : " silent"));
        if (duringRead)
            duringRead();
        return Answer(values, drive, name, value);
    }
    int WriteVar(int drive, const std::string& name, const std::string& value, bool) override
    {
        calls.push_back("WriteVar " + std::to_string(drive) + " " + name + " " + value);
        return writeCode;
    }
    int ReadMemory(int drive, const std::string& request, std::string& value) override
    {
        calls.push_back("ReadMemory " + std::to_string(drive) + " " + request);
        return Answer(memory, drive, request, value);
    }
    int WriteChannel(int drive, int width, const std::string& address, const std::string& value) override
    {
        calls.push_back("WriteChannel " + std::to_string(drive) + " " + std::to_string(width) + " " + address + " " +
                        value);
        return writeCode;
    }
    int OpenAxis(int sheetDrive, int axis) override
    {
        calls.push_back("OpenAxis " + std::to_string(sheetDrive) + " " + std::to_string(axis));
        return openCode;
    }
    int CloseAxis(int axis) override
    {
        calls.push_back("CloseAxis " + std::to_string(axis));
        return 0;
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    // Answers by name (or request); drive -1 answers for every drive.
    std::map<std::pair<int, std::string>, std::string> values;
    std::map<std::pair<int, std::string>, std::string> memory;
    int writeCode = 0;
    int openCode = 0;
    // Runs inside every ReadVar, as a box's message loop would run a tick.
    std::function<void()> duringRead;
    std::vector<std::string> calls;

private:
    static int Answer(const std::map<std::pair<int, std::string>, std::string>& answers, int drive,
                      const std::string& key, std::string& value)
    {
        auto it = answers.find({drive, key});
        if (it == answers.end())
            it = answers.find({-1, key});
        if (it == answers.end()) {
            value.clear();
            return 4005;
        }
        value = it->second;
        return 0;
    }
};

// Effects that record what a presenter asked for.
struct RecordedEffects {
    WatchEffects Make()
    {
        WatchEffects effects;
        effects.startTimer = [this](int ms) { timers.push_back(ms); };
        effects.killTimer = [this] { ++kills; };
        effects.box = [this](const std::string& text, const std::string&, WatchBoxIcon icon) {
            boxes.push_back({text, icon});
        };
        effects.chooseFile = [this](bool save) {
            chosenFor.push_back(save);
            return file;
        };
        effects.setMainWindowEnabled = [this](bool enabled) { mainEnabled.push_back(enabled); };
        effects.openEditBox = [this](const std::string& text) { editBoxes.push_back(text); };
        return effects;
    }
    struct Box {
        std::string text;
        WatchBoxIcon icon;
    };
    std::vector<int> timers;
    int kills = 0;
    std::vector<Box> boxes;
    std::optional<std::string> file;
    std::vector<bool> chosenFor;
    std::vector<bool> mainEnabled;
    std::vector<std::string> editBoxes;
};

}  // namespace monitortest

#include "platform/win/paths.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/support/TempDir.h"

namespace monitortest {

// The shipped texts of a language, read as the program reads them, for the
// life of the object.
class ShippedTexts {
public:
    explicit ShippedTexts(const char* language = "ENGLISH")
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(testsupport::SourcePath("data"));
        Use(language);
    }
    ~ShippedTexts()
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder("");
    }
    ShippedTexts(const ShippedTexts&) = delete;
    ShippedTexts& operator=(const ShippedTexts&) = delete;

    static void Use(const char* language)
    {
        CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
        mmi.Language = language;
        NvTarvikInfo::SetMmiSettings(mmi);
        // The tables keep the first text of an index: the old language goes first.
        g_Texts.RemoveAll();
        EXPECT_EQ(NvTarvikInfo::LoadLanguage(), 1) << language;
    }
};

}  // namespace monitortest
