#include "setup/app/BootCommand.h"

#include "setup/app/PrefRules.h"

#include "platform/win/document.h"
#include "platform/win/messagebox.h"
#include "platform/win/process.h"
#include "platform/win/window.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/BootToolSettings.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"

#include <filesystem>
#include <iterator>
#include <optional>

namespace {

constexpr int kBootSlot = 11;
constexpr int kConfirmCaption = 29;
constexpr int kConfirmLines[] = {30, 33, 34, 35, 36};
constexpr int kBootTexts = 28;  // text table of the confirmation

void LeaveBootMode()
{
    NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kBootSlot, 0);
    NvTarvikInfo::SetConnectionStatus(kDisconnected);
}

}  // namespace

const std::vector<std::string>& BootCommand::BootTypeTexts()
{
    // The preferences' list of boot words, in type order.
    static const std::vector<std::string> texts(std::begin(pref::kBootWords), std::end(pref::kBootWords));
    return texts;
}

std::string BootCommand::ProgrammerPath()
{
    return FlashProgrammerPath();
}

void BootCommand::OnBoot()
{
    const win::WindowId bootWindow = g_hBootWnd.load();
    if (bootWindow != 0 && win::IsWindow(bootWindow)) {
        win::SendMessage(bootWindow, win::WM_CLOSE, 0, 0);
        NvTarvikInfo::SetConnectionStatus(kDisconnected);
        NvTarvikInfo::Notify(APPN_CONNECTION, 0);
        return;
    }
    if (!NvTarvikInfo::IsCommandEnabled(NvTarvikInfo::GetCurrentDrive(), CC_DISCONNECTED))
        return;

    int bootType = 0;
    if (NvTarvikInfo::GetMmiSettings().AskForBootType != 0) {
        const std::optional<int> chosen =
            CurrentShellDialogs().ChooseFromList(windows_.DialogParent(), "BootType", BootTypeTexts(), 0);
        if (!chosen)
            return;
        bootType = *chosen;
    } else {
        bootType = NvTarvikInfo::GetBootType();
    }

    const CComSettings com = NvTarvikInfo::GetComSettings();
    bool created = false;
    switch (bootType) {
    case 0:
    case 7:
        created = windows_.CreateBootDialog(com.Port, TextToInt(com.Speed, 10), bootType == 7 ? 1 : 0);
        break;
    case 5:
    case 6:
        created = windows_.CreateBootPuxDialog(com.Port, bootType, "");
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
        StartProgrammer(bootType);
        return;
    default:
        return;
    }
    if (created) {
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
        NvTarvikInfo::Notify(APPN_CONNECTION, kBootInProgress);
    }
}

void BootCommand::StartProgrammer(int bootType)
{
    const std::string program = ProgrammerPath();
    // A programmer whose folder is missing is itself missing: say that.
    std::string folder = std::filesystem::path(program).parent_path().string();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        folder.clear();
    LeaveBootMode();

    std::string text;
    for (int line : kConfirmLines)
        text += NvTarvikInfo::GetText(line, kBootTexts) + "\n";
    const std::string caption = NvTarvikInfo::GetText(kConfirmCaption, kBootTexts);
    if (win::MessageBox(g_hMainWnd.load(), text, caption, win::MB_OKCANCEL | win::MB_ICONINFORMATION) != win::IDOK)
        return;

    OpenBootHelpPage(bootType);
    const win::ProcessResult started = win::StartProcess({program}, folder);
    if (!started.Ok())
        win::MessageBox(g_hMainWnd.load(),
                        FillTextFields(LoadResourceString(kStringProgrammerNotStarted),
                                       {win::ProcessErrorText(started, program)}),
                        caption, win::MB_OK | win::MB_ICONERROR);
    LeaveBootMode();
}

int OpenBootHelpPage(int bootType)
{
    std::string page;
    if (bootType == 8)
        page = "Config_C2Prog_UJZAL.html";
    else if (bootType >= 1 && bootType <= 4)
        page = IsWindows6OrLater() ? "Config_C2Prog_YOLT_PUX_BEX_ZAL_W7.html" : "Config_C2Prog_YOLT_PUX_BEX_ZAL_WXP.html";
    else
        return 0;
    // A missing page opens nothing and is not reported: the programmer
    // starts all the same.
    win::OpenDocument(NvTarvikInfo::GetFullPath("C2oooProg\\" + page));
    return 0;
}

bool IsWindows6OrLater()
{
    return true;
}
