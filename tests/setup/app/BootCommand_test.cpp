// The boot command: dispatch by boot type, the programmer's confirmation,
// help page and start (a stub program that records its arguments and
// folder), and the boot window's life.
#include "setup/app/BootCommand.h"

#include "platform/win/messagebox.h"
#include "platform/win/process.h"
#include "platform/win/textfile.h"
#include "platform/win/profile.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kW7Page = "Config_C2Prog_YOLT_PUX_BEX_ZAL_W7.html";
constexpr const char* kUjzalPage = "Config_C2Prog_UJZAL.html";

// The boot dialogs of the firmware-loading subsystem as they behave: a
// created one enters the boot slot and sets status 2, and on WM_CLOSE
// clears the slot and sets status 0.
class FakeBootWindow : public win::MessageTarget {
public:
    FakeBootWindow()
    {
        id_ = win::RegisterWindow(this);
        NvTarvikInfo::SetToolWindow(0, 11, id_);
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    }
    ~FakeBootWindow() override { win::UnregisterWindow(id_); }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM, win::LPARAM) override
    {
        if (msg == win::WM_CLOSE) {
            closed = true;
            NvTarvikInfo::SetToolWindow(0, 11, 0);
            NvTarvikInfo::SetConnectionStatus(kDisconnected);
        }
        return 0;
    }
    bool closed = false;

private:
    win::WindowId id_ = 0;
};

class FakeBootWindows : public BootWindows {
public:
    bool CreateBootDialog(int port, int baudRate, int mode) override
    {
        calls.push_back("CBootDlg " + std::to_string(port) + " " + std::to_string(baudRate) + " " +
                        std::to_string(mode));
        return Create();
    }
    bool CreateBootPuxDialog(int port, int bootType, const std::string& text) override
    {
        calls.push_back("NvBootPUXDlg " + std::to_string(port) + " " + std::to_string(bootType) + " '" + text + "'");
        return Create();
    }
    QWidget* DialogParent() override { return nullptr; }

    bool Create()
    {
        if (!createWindows)
            return false;
        window = std::make_unique<FakeBootWindow>();
        return true;
    }

    bool createWindows = true;
    std::vector<std::string> calls;
    std::unique_ptr<FakeBootWindow> window;
};

class ListDialogs : public ShellDialogs {
public:
    std::optional<int> ChooseFromList(QWidget*, const std::string& caption, const std::vector<std::string>& entries,
                                      int preselected) override
    {
        asked = caption + " " + std::to_string(entries.size()) + " " + entries.front() + ".." + entries.back() +
                " " + std::to_string(preselected);
        return answer;
    }
    std::optional<int> answer;
    std::string asked;
};

class BootCommandTest : public ::testing::Test {
protected:
    BootCommandTest() { SetShellDialogs(&dialogs); }
    ~BootCommandTest() override { SetShellDialogs(nullptr); }

    void UseBootType(int ask, int type)
    {
        CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
        mmi.AskForBootType = ask;
        mmi.BootType = type;
        NvTarvikInfo::SetMmiSettings(mmi);
    }
    // A stub programmer that writes its arguments and its folder next to
    // itself; returns its path.
    std::string StubProgrammer(const std::string& relative)
    {
        const std::string path = sim.home.Write(
            relative, "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \"$(dirname \"$0\")/argv.txt\"\npwd > \"$(dirname \"$0\")/cwd.txt\"\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    static std::optional<std::string> WaitForFile(const std::string& path)
    {
        for (int i = 0; i < 500; ++i) {
            if (std::optional<std::string> bytes = win::ReadFileBytes(path); bytes && !bytes->empty())
                return bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    // The APPN_CONNECTION arguments the main window got.
    std::vector<win::LPARAM> ConnectionNotices()
    {
        sim.Pump();
        std::vector<win::LPARAM> arguments;
        for (const auto& m : sim.MainWindow().Messages())
            if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_CONNECTION)
                arguments.push_back(m.lParam);
        return arguments;
    }

    coretest::SimulatedDrive sim;
    FakeBootWindows windows;
    ListDialogs dialogs;
};

TEST_F(BootCommandTest, DialogTypes)
{
    const CComSettings com = NvTarvikInfo::GetComSettings();
    const std::string port = std::to_string(com.Port);
    struct Case {
        const char* name;
        int ask;
        int storedType;
        std::optional<int> chosen;  // the list's answer when asked
        bool created;
        std::vector<std::string> calls;
        int status;
        std::vector<win::LPARAM> notices;
    };
    const Case cases[] = {
        {"Type0", 0, 0, std::nullopt, true, {"CBootDlg " + port + " " + com.Speed + " 0"}, 2, {2}},
        {"Type7", 0, 7, std::nullopt, true, {"CBootDlg " + port + " " + com.Speed + " 1"}, 2, {2}},
        {"Type5", 0, 5, std::nullopt, true, {"NvBootPUXDlg " + port + " 5 ''"}, 2, {2}},
        {"AskedType6", 1, 0, 6, true, {"NvBootPUXDlg " + port + " 6 ''"}, 2, {2}},
        {"AskedNevS", 1, 3, 7, true, {"CBootDlg " + port + " " + com.Speed + " 1"}, 2, {2}},
        {"ListCancelled", 1, 0, std::nullopt, true, {}, 0, {}},
        {"WindowNotCreated", 0, 0, std::nullopt, false, {"CBootDlg " + port + " " + com.Speed + " 0"}, 0, {}},
        {"StoredTypeAbove8", 0, 9, std::nullopt, true, {}, 0, {}},
        {"StoredTypeNegative", 0, -1, std::nullopt, true, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.calls.clear();
        windows.window.reset();
        NvTarvikInfo::SetToolWindow(0, 11, 0);
        NvTarvikInfo::SetConnectionStatus(kDisconnected);
        sim.MainWindow().Clear();
        dialogs.asked.clear();
        windows.createWindows = c.created;
        dialogs.answer = c.chosen;
        UseBootType(c.ask, c.storedType);

        BootCommand(windows).OnBoot();
        EXPECT_EQ(windows.calls, c.calls);
        EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), c.status);
        EXPECT_EQ(ConnectionNotices(), c.notices);
        EXPECT_EQ(dialogs.asked, c.ask ? "BootType 9 BOOT_QTL..BOOT_UJZAL 0" : "");
        EXPECT_TRUE(sim.host.Boxes().empty());
    }
}

TEST_F(BootCommandTest, BootWhileABootWindowLivesClosesIt)
{
    UseBootType(0, 0);
    BootCommand boot(windows);
    boot.OnBoot();
    ASSERT_TRUE(windows.window);
    ASSERT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);
    EXPECT_EQ(ConnectionNotices(), std::vector<win::LPARAM>{2});
    sim.MainWindow().Clear();

    boot.OnBoot();
    EXPECT_TRUE(windows.window->closed);
    EXPECT_EQ(windows.calls.size(), 1u) << "no second dialog";
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(ConnectionNotices(), std::vector<win::LPARAM>{0});

    // Connected, the command does nothing.
    windows.calls.clear();
    NvTarvikInfo::SetConnectionStatus(kConnected);
    boot.OnBoot();
    EXPECT_TRUE(windows.calls.empty());
}

TEST_F(BootCommandTest, ProgrammerTypes)
{
    const std::string confirmation = "Before the firmware is loaded:\n"
                                     "- Keep the drive switched on until the loading has ended.\n"
                                     "- Do not unplug any cable during the loading.\n"
                                     "- No other program may use the port meanwhile.\n"
                                     "Press OK to start the loading.\n";
    const std::string folder = sim.home / "C2oooProg";
    const std::string program = StubProgrammer("C2oooProg/c2prog.exe");
    sim.home.Write(std::string("C2oooProg/") + kW7Page, "<html></html>");
    sim.home.Write(std::string("C2oooProg/") + kUjzalPage, "<html></html>");
    struct Case {
        const char* name;
        int type;
        int answer;                       // to the confirmation
        std::optional<std::string> page;  // opened
        bool started;
    };
    const Case cases[] = {
        {"Type3", 3, win::IDOK, folder + "/" + kW7Page, true},
        {"Type1", 1, win::IDOK, folder + "/" + kW7Page, true},
        {"Type8", 8, win::IDOK, folder + "/" + kUjzalPage, true},
        {"Cancelled", 2, win::IDCANCEL, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder + "/argv.txt");
        std::filesystem::remove(folder + "/cwd.txt");
        sim.host.ClearBoxes();
        sim.host.ScriptAnswers({c.answer});
        NvTarvikInfo::SetToolWindow(0, 11, 12345);  // a stale entry: cleared
        const size_t documents = sim.host.OpenedDocuments().size();
        UseBootType(0, c.type);

        BootCommand(windows).OnBoot();
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_EQ(sim.host.Boxes()[0].caption, "Firmware loading");
        EXPECT_EQ(sim.host.Boxes()[0].text, confirmation);
        EXPECT_EQ(sim.host.Boxes()[0].flags, win::MB_OKCANCEL | win::MB_ICONINFORMATION);
        EXPECT_EQ(sim.host.Boxes()[0].owner, g_hMainWnd.load());
        const std::vector<std::string> opened = sim.host.OpenedDocuments();
        EXPECT_EQ(opened.size(), documents + (c.page ? 1 : 0));
        if (c.page && opened.size() > documents) {
            EXPECT_EQ(opened.back(), *c.page);
        }
        if (c.started) {
            EXPECT_EQ(WaitForFile(folder + "/argv.txt").value_or("<none>"), program + "|");
            EXPECT_EQ(WaitForFile(folder + "/cwd.txt").value_or("<none>"), folder + "\n");
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(std::filesystem::exists(folder + "/argv.txt"));
        }
        EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
        EXPECT_EQ(g_hBootWnd.load(), 0u);
        EXPECT_TRUE(windows.calls.empty());
    }
}

TEST_F(BootCommandTest, ProgrammerSettingMissingProgramAndMissingPage)
{
    UseBootType(0, 4);
    const std::string ini = NvTarvikInfo::GetFullPath("Config\\Tarvik.ini");
    ASSERT_EQ(BootCommand::ProgrammerPath(), sim.home / "C2oooProg/c2prog.exe") << "the default";

    // The setting names a launcher in a folder with blanks; no help page is
    // there: nothing opens, the launcher starts all the same.
    const std::string launcher = StubProgrammer("Flash Tools/run programmer");
    ASSERT_TRUE(win::WritePrivateProfileString(BootCommand::kProgrammerPathSection, BootCommand::kProgrammerPathKey,
                                               launcher.c_str(), ini));
    sim.host.ScriptAnswers({win::IDOK});
    BootCommand(windows).OnBoot();
    EXPECT_EQ(WaitForFile(sim.home / "Flash Tools/argv.txt").value_or("<none>"), launcher + "|");
    EXPECT_EQ(WaitForFile(sim.home / "Flash Tools/cwd.txt").value_or("<none>"), sim.home / "Flash Tools\n");
    EXPECT_TRUE(sim.host.OpenedDocuments().empty());
    EXPECT_EQ(sim.host.Boxes().size(), 1u) << "the confirmation only";

    // A programmer that is not there is reported with the reason.
    const std::string missing = sim.home / "nowhere/c2prog.exe";
    ASSERT_TRUE(win::WritePrivateProfileString(BootCommand::kProgrammerPathSection, BootCommand::kProgrammerPathKey,
                                               "nowhere\\c2prog.exe", ini));
    EXPECT_EQ(BootCommand::ProgrammerPath(), missing) << "relative to the program folder";
    sim.host.ClearBoxes();
    sim.host.ScriptAnswers({win::IDOK});
    BootCommand(windows).OnBoot();
    ASSERT_EQ(sim.host.Boxes().size(), 2u);
    const std::string box = sim.host.Boxes()[1].text;
    EXPECT_EQ(box.rfind("The flash programmer could not be started.\n", 0), 0u) << box;
    EXPECT_NE(box.find("\"" + missing + "\": the program does not exist"), std::string::npos) << box;
    EXPECT_EQ(sim.host.Boxes()[1].flags & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
}

TEST(BootHelpPage, OnlyTheProgrammerTypesHavePages)
{
    EXPECT_TRUE(IsWindows6OrLater());
    win::HeadlessHost host;
    win::ScopedHost scoped(host);
    for (int type : {0, 5, 6, 7, 9, -1})
        EXPECT_EQ(OpenBootHelpPage(type), 0);
    EXPECT_TRUE(host.OpenedDocuments().empty());
}

}  // namespace
