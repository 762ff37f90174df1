#pragma once
// Scripted stand-ins for what a boot run talks to: the dialog (a host that
// records every box, pane, progress step and wait and answers from a
// script), the drive link (a drive that answers at one rate and records
// every call) and the engine (phases that succeed or fail as told and
// record the request).
#include "platform/win/messagebox.h"
#include "setup/boot/presenter/BootDriveLink.h"
#include "setup/boot/presenter/BootEngineDriver.h"
#include "setup/boot/presenter/BootRunHost.h"
#include "setup/boot/engine/BootRequest.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace boottest {

// Texts are "T<index>" and strings "S<id>" ("S<id>:%s" for those with a
// field), so a test sees which text a box shows.
class ScriptedRunHost : public boot::BootRunHost {
public:
    struct Box {
        std::string text;
        std::string caption;
        uint32_t flags = 0;
    };

    void AppendEnginePane(const std::string& text) override { enginePane += text; }
    void AppendDevicePane(const std::string& text) override { devicePane += text; }
    void ClearPanes() override
    {
        enginePane.clear();
        devicePane.clear();
        ++paneClears;
    }
    int ShowBox(const std::string& text, uint32_t flags) override { return ShowCaptionedBox(text, "", flags); }
    int ShowCaptionedBox(const std::string& text, const std::string& caption, uint32_t flags) override
    {
        boxes.push_back({text, caption, flags});
        if (boxAnswers.empty())
            return win::DefaultAnswer(flags);
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    void StartProgress(const std::string& caption, int steps) override
    {
        progress.push_back("start " + caption + " " + std::to_string(steps));
    }
    void StepProgress(const std::string& text) override { progress.push_back("step " + text); }
    void ShowProgressText(const std::string& text) override { progress.push_back("text " + text); }
    void ClearProgress() override { progress.push_back("clear"); }
    std::string GroupText(int group, int index) override
    {
        return group == 28 ? "T" + std::to_string(index) : "G" + std::to_string(group) + "." + std::to_string(index);
    }
    bool StopRequested() override { return stop.load(); }
    std::string LibraryString(int id) override
    {
        const bool field = id == 50003 || id == 50004 || id == 50011 || id == 50012 || id == 50153;
        return "S" + std::to_string(id) + (field ? ":%s" : "");
    }
    std::optional<std::string> AskCode(const std::string& caption) override
    {
        asked.push_back("code " + caption);
        return code;
    }
    std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>& entries) override
    {
        std::string text = "list " + caption;
        for (const std::string& e : entries)
            text += " " + e;
        asked.push_back(text);
        return listChoice;
    }
    std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption,
                                                                 const std::string& first,
                                                                 const std::string& second) override
    {
        asked.push_back("two " + caption + " " + first + " " + second);
        return twoTexts;
    }
    bool OpenDocument(const std::string& path) override
    {
        documents.push_back(path);
        return true;
    }
    bool Wait(uint32_t ms) override
    {
        waits.push_back(ms);
        if (onWait)
            onWait(ms);
        return !stop.load();
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const Box& b : boxes)
            texts.push_back(b.text);
        return texts;
    }
    int WaitsOf(uint32_t ms) const
    {
        int n = 0;
        for (uint32_t w : waits)
            n += w == ms ? 1 : 0;
        return n;
    }

    std::string enginePane, devicePane;
    int paneClears = 0;
    std::vector<Box> boxes;
    std::deque<int> boxAnswers;  // then the default button
    std::vector<std::string> progress;
    std::vector<std::string> asked;
    std::optional<std::string> code;
    std::optional<int> listChoice;
    std::optional<std::pair<std::string, std::string>> twoTexts;
    std::vector<std::string> documents;
    std::vector<uint32_t> waits;
    std::function<void(uint32_t)> onWait;
    std::atomic<bool> stop{false};
};

// A drive on the link: it answers at one rate; variables by name; every
// call recorded as a line.
class ScriptedLink : public boot::BootDriveLink {
public:
    int Open(const boot::DriveLinkSettings& s) override
    {
        Record("Open " + std::to_string(s.port) + " " + std::to_string(s.baud) + " p" + std::to_string(s.protocol));
        opened = s;
        if (openFails || s.baud != baud)
            return 4001;
        open = true;
        return 0;
    }
    int Close() override
    {
        Record("Close");
        open = false;
        return 0;
    }
    int ReadVar(const std::string& name, std::string& value) override
    {
        Record("ReadVar " + name);
        if (!open)
            return 4001;
        if (name == "GC1") {
            if (gc1Reads.empty())
                return 4001;
            value = gc1Reads.front();
            if (gc1Reads.size() > 1)
                gc1Reads.pop_front();
            return 0;
        }
        auto it = values.find(name);
        if (it == values.end())
            return 4005;
        value = it->second;
        return 0;
    }
    int WriteVar(const std::string& name, const std::string& value) override
    {
        Record("WriteVar " + name + " " + value);
        return open ? 0 : 4001;
    }
    int ReadTableIntoTmp(const std::string& remoteName, const std::string& localName) override
    {
        Record("ReadTab " + remoteName + " " + localName);
        return open && !readTabFails ? 0 : 4004;
    }
    int WriteTable(const std::string& localDir, const std::string& localName, const std::string& remoteName) override
    {
        Record("WriteTab " + localDir + " " + localName + " " + remoteName);
        return open && !writeTabFails ? 0 : 4004;
    }
    int WriteRegisterFile(const std::string& path) override
    {
        Record("WriteRegisterFile " + path);
        return open ? 0 : -1;
    }
    int ParamReadMode() override { return readMode; }

    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : Calls())
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    int baud = 57600;
    bool openFails = false;
    bool readTabFails = false;
    bool writeTabFails = false;
    int readMode = 1;
    std::map<std::string, std::string> values{{"GV2", "V06.02 AXIS"}, {"GV9", "MQB.25-A"}};
    std::deque<std::string> gc1Reads{"4", "0"};  // the last one repeats
    bool open = false;
    boot::DriveLinkSettings opened;

private:
    void Record(const std::string& call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The engine's phases as told; what the run asked is recorded.
struct EngineScript {
    std::map<std::string, int> results;  // phase name -> its result (0 when absent)
    BootDeviceInfo_st device;
    int imageVersion = 0x805;
    int imageType = 16;
    // Filled by the engine when made and run.
    int made = 0;
    boot::EngineOptions options;
    std::vector<std::string> calls;
    BootProgRequest_st request;
    boot::ImageAnalysis_st analysis;
    std::function<void(const std::string& phase, boot::BootReport& report)> onPhase;
};

class ScriptedEngine : public boot::BootEngineDriver {
public:
    ScriptedEngine(EngineScript& script, boot::BootReport& report) : script_(script), report_(report) {}
    int OpenPort(int port, int baud) override { return Phase("OpenPort " + std::to_string(port) + " " + std::to_string(baud), "OpenPort"); }
    int Capture(BootDeviceInfo_st* info) override
    {
        const int r = Phase("Capture", "Capture");
        *info = script_.device;
        return r;
    }
    int Synchronise(BootDeviceInfo_st* info, int ram, int device) override
    {
        *info = script_.device;
        return Phase("Synchronise " + std::to_string(ram) + " " + std::to_string(device), "Synchronise");
    }
    int Analyse(boot::ImageAnalysis_st* analysis) override
    {
        script_.analysis = *analysis;
        analysis->imageVersion = script_.imageVersion;
        analysis->imageType = script_.imageType;
        return Phase("Analyse " + std::to_string(analysis->moduleNumber) + " " + std::to_string(analysis->skipVersion),
                     "Analyse");
    }
    int SendBoot4() override { return Phase("SendBoot4", "SendBoot4"); }
    int Program(BootProgRequest_st* request) override
    {
        script_.request = *request;
        return Phase("Program " + std::to_string(request->operation), "Program");
    }
    int ClosePort(int port) override
    {
        script_.calls.push_back("ClosePort " + std::to_string(port));
        return port != 0 ? 1 : 0;
    }

private:
    int Phase(const std::string& call, const std::string& name)
    {
        script_.calls.push_back(call);
        if (script_.onPhase)
            script_.onPhase(name, report_);
        auto it = script_.results.find(name);
        return it == script_.results.end() ? 0 : it->second;
    }
    EngineScript& script_;
    boot::BootReport& report_;
};

inline boot::EngineFactory ScriptedEngines(EngineScript& script)
{
    return [&script](boot::BootReport& report, const boot::EngineOptions& options) {
        ++script.made;
        script.options = options;
        return std::unique_ptr<boot::BootEngineDriver>(new ScriptedEngine(script, report));
    };
}

}  // namespace boottest
