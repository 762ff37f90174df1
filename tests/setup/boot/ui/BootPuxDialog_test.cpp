// The conversion dialog in the whole program, driven by its controls: the
// Modbus drive's HV5 and the motor table sent to its registers, the hex
// utility's argument vector and folder from stub programs, a failed
// conversion that starts no programmer, a missing programmer reported, the
// logic loader after a wrong and a right code, and its look in three
// languages.
#include "tests/setup/boot/ui/BootShell.h"

#include "platform/win/messagebox.h"
#include "platform/win/profile.h"
#include "platform/win/textfile.h"
#include "setup/boot/presenter/BootPuxPresenter.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/ui/BootWindows.h"
#include "setup/boot/ui/NvBootPUXDlg.h"
#include "setup/core/BootToolSettings.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/ui/FileDialogs.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

namespace {

constexpr int kBootCommand = 32930;
constexpr int kPuxPort = 98;

class PuxShell {
public:
    PuxShell()
    {
        RegisterBootWindows();
        SetFileDialogService(&files);
        shell.MapPort(kPuxPort, "sim:pux-modbus");
        tools = shell.Folder().MakeFolder("tool's dir & more") + "/";
        shell.Folder().MakeFolder("C2oooProg");
        fileToLoad = shell.Folder().Write("fw dir/it's \"new\" & more.out", "COFF");
    }
    ~PuxShell()
    {
        if (dialog)
            dialog->close();
        testsupport::ProcessEvents(20);
        SetFileDialogService(nullptr);
    }

    void Setting(const char* section, const char* key, const std::string& value)
    {
        ASSERT_TRUE(win::WritePrivateProfileString(section, key, value.c_str(), shell.Folder() / "Config/Tarvik.ini"));
    }
    // A stub that writes its arguments (one a line) and its folder beside
    // itself, runs body and exits with status.
    std::string Stub(const std::string& name, const std::string& body = "", int status = 0)
    {
        const std::string script = "#!/bin/sh\nout=\"$(dirname \"$0\")/" + name + "\"\n"
                                   "printf '%s\\n' \"$0\" \"$@\" > \"$out.argv\"\npwd > \"$out.cwd\"\n" + body +
                                   "exit " + std::to_string(status) + "\n";
        const std::string path = shell.Folder().Write("tool's dir & more/" + name, script);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    bool Open()
    {
        if (!shell.Start() || !shell.WaitConnected())
            return false;
        NvTarvikInfo::Disconnect();
        if (!shell.WaitDisconnected())
            return false;
        // The conversion dialog's link: the Modbus drive.
        CComSettings com = NvTarvikInfo::GetComSettings();
        com.Port = kPuxPort;
        com.Speed = "19200";
        com.CommConnection = 0;
        com.ActiveAxis = 1;
        NvTarvikInfo::SetComSettings(com);
        shell.dialogs.Answer("ChooseFromList", {"5"});
        shell.Frame().OnCommand(kBootCommand);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<NvBootPUXDlg*>(widget); found && found->isVisible())
                dialog = found;
        return dialog && Idle();
    }
    bool Idle()
    {
        return apptest::ShellFixture::WaitUntil([this] { return dialog && !dialog->Presenter().Busy(); }, 60000);
    }
    // Clicks a button by id and waits for the work it started.
    bool Press(int id)
    {
        auto* button = testsupport::FindControl<QPushButton>(dialog, id);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return Idle();
    }
    std::string Shown(int id) { return testsupport::FindControl<QLineEdit>(dialog, id)->text().toStdString(); }

    apptest::ShellFixture shell;
    ScriptedFileDialogs files;
    testsupport::BoxAnswerer boxes;
    QPointer<NvBootPUXDlg> dialog;
    std::string tools;
    std::string fileToLoad;
};

TEST(BootPuxDialog, ConvertsWithTheExactArgumentVectorThenStartsTheProgrammer)
{
    PuxShell pux;
    const std::string converter = pux.Stub("hex util", "echo ':00000001FF' > tmp.hex\n");
    const std::string programmer = pux.Stub("programmer");
    pux.Setting(kBootToolsSection, kHexUtilityPathKey, converter);
    pux.Setting(kBootToolsSection, kFlashProgrammerPathKey, programmer);
    ASSERT_TRUE(pux.Open());
    EXPECT_FALSE(testsupport::FindControl<QLabel>(pux.dialog, boot::kHv5Text)->text().isEmpty());
    EXPECT_EQ(pux.dialog->windowTitle(), "BOOT PUXi");

    pux.files.Answer({pux.fileToLoad});
    ASSERT_TRUE(pux.Press(boot::kChooseFirmwareButton));
    EXPECT_EQ(ParseFileFilter(pux.files.requests.back().filter).at(0).pattern, "*.out");
    EXPECT_EQ(pux.Shown(boot::kFileToLoadText), pux.fileToLoad);

    ASSERT_TRUE(pux.Press(win::IDOK));
    ASSERT_TRUE(apptest::ShellFixture::WaitUntil([&] { return win::ReadFileBytes(programmer + ".cwd").has_value(); }));
    EXPECT_EQ(win::ReadFileBytes(converter + ".argv"),
              converter + "\n-romwidth\n16\n-memwidth\n16\n-i\n-o\ntmp.hex\n" + pux.fileToLoad + "\n");
    EXPECT_EQ(win::ReadFileBytes(converter + ".cwd"), BootToolsFolder() + "\n");
    EXPECT_EQ(win::ReadFileBytes(programmer + ".argv"), programmer + "\n");
    ASSERT_EQ(pux.boxes.texts.size(), 2u);
    EXPECT_EQ(pux.boxes.texts[1], LoadResourceString(boot::kStringProgrammerStarted));

    ASSERT_TRUE(pux.Press(win::IDCANCEL));
    testsupport::ProcessEvents(20);
    EXPECT_TRUE(bootuitest::Freed(pux.dialog));
    EXPECT_EQ(g_hBootWnd.load(), 0u);
    EXPECT_EQ(NvTarvikInfo::GetConnectionStatus(), kDisconnected);
    EXPECT_EQ(win::GetPrivateProfileString("BOOTPUX", "FileToLoad_PUXi", "-", pux.shell.Folder() / "Config/Tarvik.ini"),
              pux.fileToLoad);
}

TEST(BootPuxDialog, AFailedConversionOrAMissingProgramIsReportedAndStartsNoProgrammer)
{
    PuxShell pux;
    const std::string programmer = pux.Stub("programmer");
    pux.Setting(kBootToolsSection, kFlashProgrammerPathKey, programmer);
    pux.Setting("BOOTPUX", "FileToLoad_PUXi", pux.fileToLoad);
    struct Case {
        const char* name;
        std::string converter;
        int text;
    };
    const Case cases[] = {
        {"Fails", pux.Stub("failing", "", 3), boot::kStringConversionFailed},
        {"Missing", pux.tools + "no such converter", boot::kStringConverterNotStarted},
    };
    ASSERT_TRUE(pux.Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pux.Setting(kBootToolsSection, kHexUtilityPathKey, c.converter);
        pux.boxes.texts.clear();
        ASSERT_TRUE(pux.Press(win::IDOK));
        ASSERT_EQ(pux.boxes.texts.size(), 2u);
        const std::string format = LoadResourceString(c.text);
        EXPECT_EQ(pux.boxes.texts[1].substr(0, format.find('%')), format.substr(0, format.find('%')));
        EXPECT_FALSE(win::ReadFileBytes(programmer + ".argv"));
    }
    // A missing programmer after a conversion that worked.
    pux.Setting(kBootToolsSection, kHexUtilityPathKey, pux.Stub("working", "echo ':00000001FF' > tmp.hex\n"));
    pux.Setting(kBootToolsSection, kFlashProgrammerPathKey, pux.tools + "no such programmer");
    pux.boxes.texts.clear();
    ASSERT_TRUE(pux.Press(win::IDOK));
    ASSERT_EQ(pux.boxes.texts.size(), 2u);
    const std::string format = LoadResourceString(boot::kStringProgrammerNotStarted);
    EXPECT_EQ(pux.boxes.texts[1].substr(0, format.find('%')), format.substr(0, format.find('%')));
    EXPECT_NE(pux.boxes.texts[1].find("no such programmer"), std::string::npos) << pux.boxes.texts[1];
}

TEST(BootPuxDialog, TheMotorTableReachesTheDrivesRegisters)
{
    PuxShell pux;
    ASSERT_TRUE(pux.Open());
    const std::string table =
        pux.shell.Folder().Write("tables/motor table.txt", "motor X1\r\nF000\r\n0,1234\r\n1,4321\r\n5,7\r\nEnd\r\n");
    pux.files.Answer({table});
    ASSERT_TRUE(pux.Press(boot::kChooseMotorTableButton));
    EXPECT_EQ(pux.Shown(boot::kMotorTableText), table);
    pux.boxes.texts.clear();
    ASSERT_TRUE(pux.Press(boot::kMotorTableButton));
    EXPECT_TRUE(pux.boxes.texts.empty()) << pux.boxes.texts.front();
    ASSERT_EQ(NvTarvikInfo::OpenDrive(0), 0);
    uint16_t values[6] = {};
    ASSERT_EQ(NvTarvikInfo::ReadRegisters(0, 0xF001, values, 6), 0);
    NvTarvikInfo::CloseDrive(0);
    EXPECT_EQ(values[0], 1234);
    EXPECT_EQ(values[1], 4321);
    EXPECT_EQ(values[5], 7);
}

TEST(BootPuxDialog, TheLogicLoaderStartsAfterTheRightCodeOnly)
{
    PuxShell pux;
    const std::string loader = pux.Stub("logic loader");
    pux.shell.SetSetting("PldLoadingAppPath", loader);
    ASSERT_TRUE(pux.Open());
    pux.shell.dialogs.Answer("AskServiceCode", {"0000"});
    ASSERT_TRUE(pux.Press(boot::kLogicBootButton));
    EXPECT_EQ(pux.boxes.texts, std::vector<std::string>{LoadResourceString(boot::kStringWrongCode)});
    EXPECT_FALSE(win::ReadFileBytes(loader + ".argv"));
    // Asked again; the right code starts it.
    pux.shell.dialogs.Answer("AskServiceCode", {NvTarvikInfo::GetAccessWords().LogicBootCode});
    ASSERT_TRUE(pux.Press(boot::kLogicBootButton));
    EXPECT_EQ(pux.shell.dialogs.RequestsOf("AskServiceCode").size(), 2u);
    // The stub creates its file before it writes it: wait for the whole line.
    EXPECT_TRUE(apptest::ShellFixture::WaitUntil(
        [&] { return win::ReadFileBytes(loader + ".argv") == std::optional<std::string>(loader + "\n"); }))
        << win::ReadFileBytes(loader + ".argv").value_or("(no file)");
}

TEST(BootPuxDialog, ShowsItsWholeTextInEachLanguage)
{
    PuxShell pux;
    pux.Setting("BOOTPUX", "FileToLoad_PUXi", pux.fileToLoad);
    ASSERT_TRUE(pux.Open());
    pux.dialog->close();
    testsupport::ProcessEvents(20);
    testsupport::ExpectWholeTexts(
        [] {
            auto dialog = std::make_unique<NvBootPUXDlg>(nullptr, kPuxPort, boot::kBootTypePuxi, "");
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            dialog->Presenter().WaitForWork();
            return dialog;
        },
        "NvBootPUXDlg");
}

}  // namespace
