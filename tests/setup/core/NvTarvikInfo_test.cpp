#include "setup/core/NvTarvikInfo.h"

#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testsupport::TempDir;

namespace {

// A window that keeps every message it gets.
class RecordingWindow : public win::MessageTarget {
public:
    RecordingWindow() : id(win::RegisterWindow(this)) {}
    ~RecordingWindow() override { win::UnregisterWindow(id); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM) override
    {
        messages.emplace_back(msg, wParam);
        return 0;
    }
    const win::WindowId id;
    std::vector<std::pair<uint32_t, win::WPARAM>> messages;
};

// The connection code as the information object sees it: every call noted.
class RecordingServices : public ConnectionServices {
public:
    void Disconnect() override
    {
        Note("Disconnect");
        g_ConnStatus = kDisconnected;
    }
    int ConnectWithSettings() override
    {
        const CComSettings com = NvTarvikInfo::GetComSettings();
        Note("Connect COM" + win::FormatInt(com.Port) + " " + com.Speed);
        return 1;
    }
    void CloseDrive(int drive) override { Note("CloseDrive " + win::FormatInt(drive)); }
    void Notify(uint32_t code, win::LPARAM argument) override
    {
        Note("Notify " + win::FormatUnsigned(code) + " " + win::FormatInt(static_cast<int32_t>(argument)));
    }

    void Note(const std::string& call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

class InformationObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    TempDir dir;
};

}  // namespace

TEST_F(InformationObject, AccessorsCheckTheDriveIndex)
{
    // Before start-up the array is empty and there is no current drive.
    EXPECT_EQ(NvTarvikInfo::GetCurrentDrive(), -1);
    for (int drive : {-1, 0, 1}) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(NvTarvikInfo::GetGroups(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetCommands(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(drive), 0);
        EXPECT_EQ(NvTarvikInfo::GetHardware(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetMotors(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetErrorGroups(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetWarningTexts(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetDriveTexts(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetFirmwareSymbols(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetBootSymbols(drive), nullptr);
        EXPECT_EQ(NvTarvikInfo::GetDriveKind(drive), 0);
        EXPECT_EQ(NvTarvikInfo::GetJP15Class(drive), 1);
        EXPECT_EQ(NvTarvikInfo::GetSoftwareVersion(drive), "");
        EXPECT_EQ(NvTarvikInfo::GetHardwareReference(drive), "");
        EXPECT_EQ(NvTarvikInfo::GetHardwareInfoText(drive), "");
        EXPECT_EQ(NvTarvikInfo::HasMotorsOfKind(drive), 0);
        EXPECT_EQ(NvTarvikInfo::GetRatedCurrent(drive), 0.0f);
        NvTarvikInfo::SetHardwareInfoText(drive, "ignored");
    }

    g_Drives.SetSize(2);
    g_Drives.GetAt(1)->m_AccessLevel = 2;
    struct Case {
        int drive;
        bool names;
        int level;
    };
    for (const Case& c : {Case{-1, false, 0}, Case{0, true, 0}, Case{1, true, 2}, Case{2, false, 0}}) {
        SCOPED_TRACE(c.drive);
        EXPECT_EQ(NvTarvikInfo::GetGroups(c.drive) != nullptr, c.names);
        EXPECT_EQ(NvTarvikInfo::GetCommands(c.drive) != nullptr, c.names);
        EXPECT_EQ(NvTarvikInfo::GetAccessLevel(c.drive), c.level);
    }
    EXPECT_EQ(NvTarvikInfo::GetGroups(1), &g_Drives.GetAt(1)->m_Groups);
}

TEST_F(InformationObject, AccessorsReadTheDriveRecord)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    g_Drives.SetSize(2);
    NvDriveInfo& demo = *g_Drives.GetAt(1);
    demo.m_VersionFolder = "0602";
    ASSERT_TRUE(demo.LoadDescriptor("ENGLISH").Succeeded());
    demo.SetVersionString("V06.02 AXIS");
    demo.m_Hardware.SetReference("KEL-S0-3-15");

    EXPECT_EQ(NvTarvikInfo::GetSoftwareVersion(1), "V06.02");
    EXPECT_EQ(NvTarvikInfo::GetDriveKind(1), NvDriveInfo::kKindAxis);
    EXPECT_EQ(NvTarvikInfo::GetHardwareReference(1), "KEL-S0-3-15");
    EXPECT_GT(NvTarvikInfo::GetErrorGroups(1)->GetCount(), 0);
    EXPECT_FALSE(NvTarvikInfo::GetWarningTexts(1)->IsEmpty());
    EXPECT_GT(NvTarvikInfo::GetDriveTexts(1)->GetCount(), 0);

    // The information text shows only on a drive whose items hold RV7.
    NvTarvikInfo::SetHardwareInfoText(1, "rack 2, slot 4");
    NvTarvikInfo::SetHardwareInfoText(0, "no RV7 here");
    EXPECT_EQ(NvTarvikInfo::GetHardwareInfoText(1), "rack 2, slot 4");
    EXPECT_EQ(NvTarvikInfo::GetHardwareInfoText(0), "");

    // Motors of the drive's own kind: drive 0 has no MP50 and no kind, so
    // synchronous ones.
    EXPECT_EQ(NvTarvikInfo::HasMotorsOfKind(0), 0);
    g_Drives.GetAt(0)->m_Motors.AddLine("A,AS100,1.0,2.0,3.0,1500,3000");
    EXPECT_EQ(NvTarvikInfo::HasMotorsOfKind(0), 0) << "an asynchronous motor is not of the kind";
    g_Drives.GetAt(0)->m_Motors.AddLine("S,MQA14.40A.I0.100,1.6,0.9,4000");
    EXPECT_EQ(NvTarvikInfo::HasMotorsOfKind(0), 1);
}

TEST_F(InformationObject, ConnectionStatusAndSettingsInForce)
{
    NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);

    CComSettings com;
    com.MaxAxis = 4;
    com.ActiveAxis = 3;
    NvTarvikInfo::SetComSettings(com);
    CMMISettings mmi;
    mmi.ViewUpperLevelParAndVars = 0;
    mmi.ZoomSettings = 1;
    mmi.OscInitMode = 1;
    mmi.BootType = 7;
    NvTarvikInfo::SetMmiSettings(mmi);
    EXPECT_EQ(NvTarvikInfo::GetMaxAxis(), 4);
    EXPECT_EQ(NvTarvikInfo::GetActiveAxis(), 3);
    EXPECT_EQ(NvTarvikInfo::GetViewUpperLevel(), 0);
    EXPECT_EQ(NvTarvikInfo::GetZoomSettings(), 1);
    EXPECT_EQ(NvTarvikInfo::GetOscInitMode(), 1);
    EXPECT_EQ(NvTarvikInfo::GetBootType(), 7);
}

TEST_F(InformationObject, LastFolderFromPath)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\WORK\\DRIVES\\A1.PAR", "C:\\WORK\\DRIVES\\"},
        {"/home/tech/WORK/DRIVES/A1.PAR", "/home/tech/WORK/DRIVES/"},
        {"/A1.PAR", "/"},
        {"C:A1.PAR", "C:"},
        {"A1.PAR", ""},
        {"", ""},
        {"relative/A1.PAR", "relative/"},
        {"C:\\WORK/mixed\\A1.PAR", "C:\\WORK/mixed\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        NvTarvikInfo::SetLastFolder("previous");
        NvTarvikInfo::SetLastFolderFromPath(c.path);
        EXPECT_EQ(NvTarvikInfo::GetLastFolder(), c.folder);
    }
}

TEST_F(InformationObject, FullPathIsBelowTheProgramFolderWhateverTheCase)
{
    const std::string file = dir.Write("Idioma/English.len", "1,1,x\r\n");
    EXPECT_EQ(NvTarvikInfo::GetFullPath("IDIOMA\\ENGLISH.LEN"), file);
    EXPECT_EQ(NvTarvikInfo::GetFullPath("TMP\\TMP.TMP"), dir / "TMP/TMP.TMP") << "a file about to be made";
}

TEST_F(InformationObject, WaitPumpingDropsCloseRequests)
{
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    RecordingWindow frame;
    ASSERT_TRUE(win::PostMessage(frame.id, win::WM_CLOSE, 0, 0));
    ASSERT_TRUE(win::PostMessage(frame.id, win::WM_APPNOTIFY, APPN_VALUESREAD, 100));
    NvTarvikInfo::WaitPumping(20);
    ASSERT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(frame.messages[0].first, win::WM_APPNOTIFY) << "other messages are delivered meanwhile";
}

// ---- Applying the preferences -------------------------------------------------

namespace {

struct PreferenceCase {
    const char* name;
    int status;
    std::function<void(CComSettings&, CMMISettings&)> change;
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, uint32_t>> boxes;  // text and icon, in order
    bool result;
    std::function<void()> check;
};

}  // namespace

TEST_F(InformationObject, ApplyPreferences)
{
    const std::vector<PreferenceCase> cases = {
        {"only Debug changed, connected", kConnected, [](CComSettings& c, CMMISettings&) { c.Debug = 0; }, {}, {},
         true, [] { EXPECT_EQ(NvTarvikInfo::GetComSettings().Debug, 0) << "stored by the final copy"; }},
        {"port changed, connected", kConnected, [](CComSettings& c, CMMISettings&) { c.Port = 3; },
         {"Disconnect", "Connect COM3 19200"}, {}, true,
         [] { EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 3); }},
        {"speed changed, connected", kConnected, [](CComSettings& c, CMMISettings&) { c.Speed = "57600"; },
         {"Disconnect", "Connect COM1 57600"}, {}, true, nullptr},
        {"port changed, disconnected", kDisconnected, [](CComSettings& c, CMMISettings&) { c.Port = 3; }, {}, {},
         true, [] { EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 3); }},
        {"port changed while connecting", kConnecting, [](CComSettings& c, CMMISettings&) { c.Port = 4; }, {}, {},
         true, [] { EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 4); }},
        {"speed not a number, connected", kConnected,
         [](CComSettings& c, CMMISettings& m) {
             c.Speed = "fast";
             c.Port = 5;
             m.WorkDir = "/srv/drives";
         },
         {}, {{"speed refused", win::MB_ICONWARNING}}, false,
         [] {
             EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, "19200");
             EXPECT_EQ(NvTarvikInfo::GetComSettings().Port, 1);
             EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnected) << "the link stays";
             EXPECT_EQ(NvTarvikInfo::GetMmiSettings().WorkDir, "/srv/drives") << "the rest is applied";
             EXPECT_EQ(NvTarvikInfo::GetLastFolder(), "/srv/drives");
         }},
        {"language changed, connected", kConnected, [](CComSettings&, CMMISettings& m) { m.Language = "EUSKERA"; },
         {}, {{"language later", win::MB_ICONINFORMATION}}, true,
         [] {
             EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, "EUSKERA");
             EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kConnected);
         }},
        {"view of upper levels changed", kDisconnected,
         [](CComSettings&, CMMISettings& m) { m.ViewUpperLevelParAndVars = 0; }, {"Notify 35007 0"}, {}, true,
         [] { EXPECT_EQ(NvTarvikInfo::GetViewUpperLevel(), 0); }},
        {"work folder changed", kDisconnected, [](CComSettings&, CMMISettings& m) { m.WorkDir = "/w"; }, {}, {}, true,
         [] { EXPECT_EQ(NvTarvikInfo::GetLastFolder(), "/w"); }},
        {"other user settings are copied", kDisconnected, [](CComSettings&, CMMISettings& m) { m.BootType = 6; }, {},
         {}, true, [] { EXPECT_EQ(NvTarvikInfo::GetBootType(), 6); }},
        {"nothing changed", kConnected, [](CComSettings&, CMMISettings&) {}, {}, {}, true, nullptr},
        {"axes from the sheet are normalised", kDisconnected,
         [](CComSettings& c, CMMISettings&) {
             c.MaxAxis = 0;
             c.ActiveAxis = 5;
         },
         {}, {}, true,
         [] {
             EXPECT_EQ(NvTarvikInfo::GetMaxAxis(), 5);
             EXPECT_EQ(NvTarvikInfo::GetActiveAxis(), 5);
         }},
    };

    for (const PreferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        win::HeadlessHost host;
        win::ScopedHost scoped(host);
        RecordingWindow frame;
        RecordingServices services;
        auto library = std::make_shared<LanguageLibrary>();
        library->LoadFromText("[STRINGTABLE]\n50107=language later\n50120=speed refused\n");
        NvTarvikInfo::LoadSettings();
        SetCurrentLanguageLibrary(library);
        NvTarvikInfo::SetConnectionServices(&services);
        NvTarvikInfo::SetMainWindow(frame.id);
        NvTarvikInfo::SetConnectionStatus(c.status);

        CComSettings com = NvTarvikInfo::GetComSettings();
        CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
        c.change(com, mmi);
        EXPECT_EQ(NvTarvikInfo::ApplyPreferences(com, mmi), c.result);

        EXPECT_EQ(services.Calls(), c.calls);
        const std::vector<win::BoxRecord> boxes = host.Boxes();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, c.boxes[i].first);
            EXPECT_EQ(boxes[i].flags & win::MB_ICONMASK, c.boxes[i].second);
            EXPECT_EQ(boxes[i].caption, "");
            EXPECT_EQ(boxes[i].owner, frame.id);
        }
        if (c.check)
            c.check();
    }
}

// ---- Shut-down ------------------------------------------------------------------

TEST_F(InformationObject, DestructionWaitsForTheConnectWorker)
{
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    RecordingWindow frame;
    RecordingServices services;
    NvTarvikInfo::SetMainWindow(frame.id);
    NvTarvikInfo::SetConnectionServices(&services);
    g_Drives.SetSize(2);

    auto info = std::make_unique<NvTarvikInfo>();
    NvTask task;
    task.m_TextId = 50100;
    uint32_t handle = 0;
    ASSERT_EQ(NvTarvikInfo::AddTask(task, &handle), 0);
    ASSERT_TRUE(NvTarvikInfo::IsTaskTickerRunning());

    std::atomic<bool> running{false};
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        g_ConnLock.Acquire();
        running = true;
        while (g_StopRequested.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A box the connect run shows whatever the stop flag says: it must
        // not keep the shut-down waiting.
        const int answer = win::MessageBox(frame.id, "missing files", "", win::MB_YESNO);
        services.Note(answer == win::IDNO ? "worker ended, box cancelled" : "worker ended, box answered");
        ended = true;
        g_ConnLock.Release();
    });
    while (!running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    info.reset();
    EXPECT_TRUE(ended) << "returns only after the worker has ended";
    worker.join();
    EXPECT_EQ(services.Calls(),
              (std::vector<std::string>{"worker ended, box cancelled", "CloseDrive 0", "CloseDrive 1"}));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_FALSE(NvTarvikInfo::IsTaskTickerRunning()) << "the ticker is joined";
    EXPECT_EQ(g_StopRequested.load(), 1);
    EXPECT_FALSE(win::PromptsCancelled()) << "prompts work again for whatever comes after";

    // The lock was given back: a new connection could take it.
    EXPECT_TRUE(g_ConnLock.TryAcquire(0));
    g_ConnLock.Release();
}

TEST_F(InformationObject, DestructionWithoutAWorkerReturnsAtOnce)
{
    RecordingServices services;
    NvTarvikInfo::SetConnectionServices(&services);
    g_Drives.SetSize(1);
    { NvTarvikInfo info; }
    EXPECT_EQ(services.Calls(), std::vector<std::string>{"CloseDrive 0"});
    EXPECT_TRUE(g_ConnLock.TryAcquire(0));
    g_ConnLock.Release();
}
