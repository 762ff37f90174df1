// The conversion dialog's presenter with stub programs that record their
// argument vector and folder, against the simulated pux-modbus drive over a
// pseudo-terminal: the conversion and the programmer, the help page, the
// settings of section BOOTPUX, the motor-table download, the logic loader.
#include "setup/boot/presenter/BootPuxPresenter.h"

#include "platform/win/messagebox.h"
#include "platform/win/process.h"
#include "platform/win/profile.h"
#include "platform/win/textfile.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/core/BootToolSettings.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kLogicBootCode = "8539";  // the built-in default of LogicBootCode

class ScriptedPuxUi : public boot::BootPuxUi {
public:
    void ViewChanged() override { ++viewChanges; }
    int ShowBox(const std::string& text, const std::string& caption, uint32_t flags) override
    {
        boxes.push_back(text);
        captions.push_back(caption);
        icons.push_back(flags & win::MB_ICONMASK);
        if (boxAnswers.empty())
            return win::DefaultAnswer(flags);
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> AskCode(const std::string& caption) override
    {
        asked.push_back("code " + caption);
        if (codes.empty())
            return std::nullopt;
        std::string code = codes.front();
        codes.pop_front();
        return code;
    }
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& folder,
                                          const std::string& filterName, const std::string& filterPattern) override
    {
        asked.push_back("file " + title + "|" + folder + "|" + filterName + "|" + filterPattern);
        return file;
    }
    bool OpenDocument(const std::string& path) override
    {
        documents.push_back(path);
        return true;
    }

    int viewChanges = 0;
    Strings boxes, captions;
    std::vector<uint32_t> icons;
    std::deque<int> boxAnswers;
    Strings asked;
    std::deque<std::string> codes;
    std::optional<std::string> file;
    Strings documents;
};

class BootPuxTest : public ::testing::Test {
protected:
    BootPuxTest()
    {
        EXPECT_TRUE(sim.Attach("pux-modbus", coretest::Route::Pty));
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.Port = 1;
        com.Speed = "19200";
        com.CommConnection = 0;
        com.ActiveAxis = 1;
        NvTarvikInfo::SetComSettings(com);
        sim.home.MakeFolder("C2oooProg");
        tools = sim.home.MakeFolder("tool's dir & more") + "/";
        fileToLoad = sim.home.Write("fw dir/it's \"new\" & more.out", "COFF");
    }
    ~BootPuxTest() override
    {
        if (presenter)
            presenter->Close();
        presenter.reset();
    }

    std::string Ini() { return sim.home / "Config/Tarvik.ini"; }
    void Setting(const char* section, const char* key, const std::string& value)
    {
        ASSERT_TRUE(win::WritePrivateProfileString(section, key, value.c_str(), Ini()));
    }
    // A stub that writes its arguments (one a line) and its folder beside
    // itself into <name>.argv and <name>.cwd, runs `body`, and exits with
    // `status`.
    std::string Stub(const std::string& name, const std::string& body = "", int status = 0)
    {
        const std::string path = tools + name;
        const std::string script = "#!/bin/sh\n"
                                   "out=\"$(dirname \"$0\")/" + name + "\"\n"
                                   "printf '%s\\n' \"$0\" \"$@\" > \"$out.argv\"\n"
                                   "pwd > \"$out.cwd\"\n" + body + "exit " + std::to_string(status) + "\n";
        sim.home.Write("tool's dir & more/" + name, script);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    static std::optional<std::string> WaitForFile(const std::string& path)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::optional<std::string> bytes = win::ReadFileBytes(path); bytes && !bytes->empty())
                return bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    void Make(int bootType = boot::kBootTypePuxi)
    {
        presenter = std::make_unique<boot::BootPuxPresenter>(ui, boot::BootPuxArgs{1, bootType, "from the command"});
        presenter->Open(window.Id());
        presenter->WaitForWork();
    }
    void Convert()
    {
        presenter->OnOK();
        presenter->WaitForWork();
    }
    static std::string Text(int index) { return NvTarvikInfo::GetText(index, boot::kBootTextTable); }

    coretest::SimulatedDrive sim;
    coretest::RecordingWindow window;
    ScriptedPuxUi ui;
    std::unique_ptr<boot::BootPuxPresenter> presenter;
    std::string tools;
    std::string fileToLoad;
};

TEST_F(BootPuxTest, OpensWithItsSettingsTheDrivesHv5AndTheBootSlot)
{
    Setting("BOOTPUX", "MotorTable", "/tables/m.txt");
    Setting("BOOTPUX", "FileToLoad", "/fw/common.out");
    Setting("BOOTPUX", "FileToLoad_PUXi", "/fw/puxi.out");
    Make(boot::kBootTypeBexi);
    const boot::BootPuxView& view = presenter->View();
    EXPECT_EQ(view.title, "BOOT BEXi");
    EXPECT_EQ(view.portsLabel, Text(17));
    EXPECT_EQ(view.fileLabel, Text(68));
    EXPECT_EQ(view.motorTable, "/tables/m.txt");
    EXPECT_EQ(view.fileToLoad, "");  // no FileToLoad_BEXi: empty, whatever FileToLoad holds
    std::string hv5;
    ASSERT_EQ(NvTarvikInfo::OpenDrive(0), 0);
    ASSERT_EQ(NvTarvikInfo::ReadVar(0, "HV5", hv5, true), 0);
    NvTarvikInfo::CloseDrive(0);
    EXPECT_EQ(view.hv5, hv5);
    // The entry of port 1 (the machine may have ports of its own besides).
    ASSERT_GE(view.portIndex, 0);
    EXPECT_EQ(view.ports[static_cast<size_t>(view.portIndex)].rfind("COM1 (", 0), 0u);
    EXPECT_EQ(g_hBootWnd.load(), window.Id());
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kBootInProgress);

    ui.file = fileToLoad;
    presenter->OnChooseFirmware();
    EXPECT_EQ(ui.asked.back(), "file " + Text(14) + "||OUT Files(*.out)|*.out");
    presenter->Close();
    presenter.reset();
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_BEXi", "-", Ini()), fileToLoad);
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_PUXi", "-", Ini()), "/fw/puxi.out");
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad", "-", Ini()), fileToLoad);
}

TEST_F(BootPuxTest, ConversionThenProgrammer)
{
    // The converter checks that no tmp.hex is left from before, then writes one.
    const std::string converter =
        Stub("hex util", "[ -e tmp.hex ] && echo old > \"$out.old\"\necho ':00000001FF' > tmp.hex\n");
    const std::string programmer = Stub("programmer", "echo started >> \"$out.log\"\n");
    Setting(kBootToolsSection, kHexUtilityPathKey, converter);
    Setting(kBootToolsSection, kFlashProgrammerPathKey, programmer);
    sim.home.Write("C2oooProg/tmp.hex", "stale");
    sim.home.Write("C2oooProg/Config_C2Prog_DARVEN.html", "<html></html>");
    Setting("BOOTPUX", "FileToLoad_PUXi", fileToLoad);
    Make();

    // Cancel at the confirmation starts nothing.
    ui.boxAnswers = {win::IDCANCEL};
    Convert();
    std::string confirm;
    for (int line : {30, 33, 34, 35, 36})
        confirm += Text(line) + "\n";
    EXPECT_EQ(ui.boxes, Strings{confirm});
    EXPECT_EQ(ui.captions, Strings{Text(29)});
    EXPECT_FALSE(win::ReadFileBytes(converter + ".argv"));

    ui.boxes.clear();
    Convert();
    const std::optional<std::string> argv = WaitForFile(converter + ".argv");
    ASSERT_TRUE(argv);
    EXPECT_EQ(*argv, converter + "\n-romwidth\n16\n-memwidth\n16\n-i\n-o\ntmp.hex\n" + fileToLoad + "\n");
    EXPECT_EQ(WaitForFile(converter + ".cwd"), BootToolsFolder() + "\n");
    EXPECT_FALSE(win::ReadFileBytes(converter + ".old"));  // tmp.hex removed before the conversion
    // Then the help page, the programmer in the tools folder, the box.
    EXPECT_EQ(ui.documents, Strings{BootToolsFolder() + "/Config_C2Prog_DARVEN.html"});
    EXPECT_EQ(WaitForFile(programmer + ".argv"), programmer + "\n");
    EXPECT_EQ(WaitForFile(programmer + ".cwd"), BootToolsFolder() + "\n");
    EXPECT_EQ(ui.boxes, (Strings{confirm, LoadResourceString(boot::kStringProgrammerStarted)}));
    EXPECT_EQ(ui.captions.back(), Text(0));
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_PUXi", "-", Ini()), fileToLoad);
}

TEST_F(BootPuxTest, AFailedConversionStartsNoProgrammer)
{
    const std::string programmer = Stub("programmer", "echo started >> \"$out.log\"\n");
    Setting(kBootToolsSection, kFlashProgrammerPathKey, programmer);
    Setting("BOOTPUX", "FileToLoad_PUXi", fileToLoad);
    struct Case {
        const char* name;
        std::string converter;  // the setting
        int text;
        const char* reason;     // part of the reason shown
    };
    const Case cases[] = {
        {"ExitStatus", Stub("failing", "echo ':00' > tmp.hex\n", 3), boot::kStringConversionFailed, "exit code 3"},
        {"NoFileWritten", Stub("silent"), boot::kStringConversionFailed, "without writing tmp.hex"},
        {"MissingProgram", tools + "no such converter", boot::kStringConverterNotStarted, "does not exist"},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setting(kBootToolsSection, kHexUtilityPathKey, c.converter);
        sim.home.Write("C2oooProg/tmp.hex", "stale");
        ui.boxes.clear();
        ui.icons.clear();
        Convert();
        ASSERT_EQ(ui.boxes.size(), 2u);
        const std::string format = LoadResourceString(c.text);
        EXPECT_EQ(ui.boxes[1].substr(0, format.find("%s")), format.substr(0, format.find("%s")));
        EXPECT_NE(ui.boxes[1].find(c.reason), std::string::npos) << ui.boxes[1];
        EXPECT_EQ(ui.icons[1], win::MB_ICONERROR);
        EXPECT_TRUE(ui.documents.empty());
        // The stale tmp.hex never survives for a programmer to take.
        EXPECT_EQ(win::ReadFileBytes(BootToolsFolder() + "/tmp.hex").value_or("none"),
                  c.text == boot::kStringConversionFailed && std::string(c.name) == "ExitStatus" ? ":00\n" : "none");
    }
    // One conversion that works starts the first and only programmer.
    Setting(kBootToolsSection, kHexUtilityPathKey, Stub("working", "echo ':00000001FF' > tmp.hex\n"));
    Convert();
    ASSERT_TRUE(WaitForFile(programmer + ".log"));
    EXPECT_EQ(win::ReadFileBytes(programmer + ".log"), "started\n");
}

TEST_F(BootPuxTest, AMissingProgrammerIsReported)
{
    Setting(kBootToolsSection, kHexUtilityPathKey, Stub("hex", "echo ':00000001FF' > tmp.hex\n"));
    Setting(kBootToolsSection, kFlashProgrammerPathKey, tools + "no programmer");
    Make();
    Convert();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].find("does not exist"), std::string::npos);
    EXPECT_NE(ui.boxes[1].find("FlashProgrammerPath"), std::string::npos);
    EXPECT_EQ(ui.icons[1], win::MB_ICONERROR);
}

TEST_F(BootPuxTest, MotorTableReachesTheDrivesRegisters)
{
    Make();
    // No file at the path: string 50005, nothing sent.
    presenter->OnMotorTable();
    EXPECT_EQ(ui.boxes, Strings{LoadResourceString(boot::kStringNoMotorTable)});
    EXPECT_EQ(ui.captions, Strings{Text(0)});

    const std::string table = sim.home.Write("tables/motor table.txt", "motor X1\r\nF000\r\n0,1234\r\n1,4321\r\n5,7\r\nEnd\r\n");
    ui.file = table;
    presenter->OnChooseMotorTable();
    ui.boxes.clear();
    presenter->OnMotorTable();
    EXPECT_TRUE(presenter->Busy());
    EXPECT_FALSE(presenter->View().motorTableEnabled);
    presenter->WaitForWork();
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front();
    EXPECT_TRUE(sim.host.Boxes().empty()) << sim.host.Boxes().front().text;
    // Read back through a link of the test's own.
    ASSERT_EQ(NvTarvikInfo::OpenDrive(0), 0);
    uint16_t values[6] = {};
    ASSERT_EQ(NvTarvikInfo::ReadRegisters(0, 0xF001, values, 6), 0);
    EXPECT_EQ(values[0], 1234);
    EXPECT_EQ(values[1], 4321);
    EXPECT_EQ(values[5], 7);
    NvTarvikInfo::CloseDrive(0);
    EXPECT_EQ(g_Drives.GetAt(0)->m_CommProtocol, 2);

    // A drive that does not answer: the box "Error".
    sim.home.Write("Config/ports.ini", "[PORTS]\r\n1=/dev/null/none\r\n");
    presenter->OnMotorTable();
    presenter->WaitForWork();
    EXPECT_EQ(ui.boxes.back(), "Error");
}

TEST_F(BootPuxTest, LogicLoaderAfterTheServiceCode)
{
    const std::string loader = Stub("pld loader");
    CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    mmi.PldLoadingAppPath = loader;
    NvTarvikInfo::SetMmiSettings(mmi);
    Make();

    ui.codes = {"1111"};
    presenter->OnLogicBoot();
    EXPECT_EQ(ui.asked, Strings{"code " + Text(1)});
    EXPECT_EQ(ui.boxes, Strings{LoadResourceString(boot::kStringWrongCode)});
    // Asked again on the next press; the right code starts the program in its folder.
    ui.codes = {kLogicBootCode};
    presenter->OnLogicBoot();
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(WaitForFile(loader + ".argv"), loader + "\n");
    EXPECT_EQ(WaitForFile(loader + ".cwd"), tools.substr(0, tools.size() - 1) + "\n");
    // Later presses, in this dialog and the next, ask nothing.
    presenter->Close();
    Make();
    ui.asked.clear();
    presenter->OnLogicBoot();
    EXPECT_TRUE(ui.asked.empty());

    // A program that cannot be started is said so.
    mmi.PldLoadingAppPath = tools + "gone";
    NvTarvikInfo::SetMmiSettings(mmi);
    ui.boxes.clear();
    presenter->OnLogicBoot();
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string format = LoadResourceString(boot::kStringLogicLoaderNotStarted);
    EXPECT_EQ(ui.boxes[0].substr(0, format.find("%s")), format.substr(0, format.find("%s")));
    EXPECT_NE(ui.boxes[0].find("does not exist"), std::string::npos);
}

}  // namespace
