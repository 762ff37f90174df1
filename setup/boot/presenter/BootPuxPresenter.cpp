#include "setup/boot/presenter/BootPuxPresenter.h"

#include "platform/win/messagebox.h"
#include "platform/win/ports.h"
#include "setup/boot/rules/BootCommands.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/rules/BootRunRules.h"
#include "setup/core/BootToolSettings.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"

#include <filesystem>

namespace boot {

namespace {

constexpr int kBootSlot = 11;
constexpr int kModbusRtu = 2;
constexpr const char* kErrorBoxText = "Error";

bool IsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string ConvertedFilePath()
{
    return BootToolsFolder() + "/" + kConvertedFile;
}

}  // namespace

BootPuxPresenter::BootPuxPresenter(BootPuxUi& ui, BootPuxArgs args, BootPuxOptions options)
    : ui_(ui), args_(std::move(args)), options_(std::move(options)), port_(args_.port)
{
    if (!options_.link)
        options_.link = std::make_shared<CoreBootDriveLink>();
    if (options_.conversionTimeoutMs <= 0)
        options_.conversionTimeoutMs = kConversionTimeoutMs;
}

BootPuxPresenter::~BootPuxPresenter()
{
    detached_ = true;
    worker_.Wait();
}

std::string BootPuxPresenter::Text(int index) const
{
    return NvTarvikInfo::GetText(index, kBootTextTable);
}

std::string BootPuxPresenter::SettingsFile() const
{
    return NvTarvikInfo::GetFullPath("Config\\Tarvik.ini");
}

DriveLinkSettings BootPuxPresenter::LinkFromSettings() const
{
    const CComSettings com = NvTarvikInfo::GetComSettings();
    DriveLinkSettings link;
    link.port = com.Port;
    link.protocol = kModbusRtu;
    link.connection = com.CommConnection;
    link.baud = TextToInt(com.Speed, 10);
    link.node = com.ActiveAxis;
    return link;
}

void BootPuxPresenter::Open(win::WindowId window)
{
    window_ = window;
    view_.title = args_.bootType == kBootTypeBexi ? "BOOT BEXi" : "BOOT PUXi";
    view_.portsLabel = Text(kTextPortsLabel);
    view_.fileLabel = Text(kTextPuxFileLabel);
    for (const win::PortInfo& port : win::EnumeratePorts(win::PortMap::Load())) {
        portNumbers_.push_back(port.number);
        view_.ports.push_back(port.label);
    }
    // The entry of the port's number; none when that port is not present.
    view_.portIndex = -1;
    for (size_t i = 0; i < portNumbers_.size(); ++i)
        if (portNumbers_[i] == port_)
            view_.portIndex = static_cast<int>(i);

    view_.fileToLoad = args_.fileText;
    settings_ = ReadBootPuxSettings(SettingsFile(), args_.bootType);
    view_.motorTable = settings_.motorTable;
    view_.fileToLoad = settings_.fileToLoad;

    if (window_ != 0) {
        NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kBootSlot, window_);
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    }

    link_ = LinkFromSettings();
    hv5_.clear();
    worker_.Start(
        [this, link = link_]() {
            if (options_.link->Open(link) != 0)
                return;
            std::string value;
            if (options_.link->ReadVar("HV5", value) == 0)
                hv5_ = value;
            options_.link->Close();
        },
        [this] {
            view_.hv5 = hv5_;
            UpdateEnables();
            if (!detached_)
                ui_.ViewChanged();
        });
    UpdateEnables();
    ui_.ViewChanged();
}

void BootPuxPresenter::UpdateEnables()
{
    const bool idle = !worker_.Busy() && !closed_;
    view_.busy = worker_.Busy();
    view_.convertEnabled = idle;
    view_.motorTableEnabled = idle;
}

void BootPuxPresenter::OnPortChange(int index)
{
    if (index >= 0 && index < static_cast<int>(portNumbers_.size())) {
        port_ = portNumbers_[static_cast<size_t>(index)];
        view_.portIndex = index;
    }
    ui_.ViewChanged();
}

void BootPuxPresenter::OnChooseMotorTable()
{
    if (closed_)
        return;
    if (std::optional<std::string> file = ui_.ChooseFile(Text(kTextFolderLabel), FolderOfPath(view_.motorTable), "", "")) {
        view_.motorTable = *file;
        ui_.ViewChanged();
    }
}

void BootPuxPresenter::OnChooseFirmware()
{
    if (closed_)
        return;
    if (std::optional<std::string> file =
            ui_.ChooseFile(Text(kTextFolderLabel), FolderOfPath(view_.fileToLoad), "OUT Files(*.out)", "*.out")) {
        view_.fileToLoad = *file;
        ui_.ViewChanged();
    }
}

void BootPuxPresenter::OnOK()
{
    worker_.Reap();
    if (worker_.Busy() || closed_)
        return;
    std::string confirm;
    for (int line : {30, 33, 34, 35, 36})
        confirm += Text(line) + "\n";
    if (ui_.ShowBox(confirm, Text(kTextConfirmCaption), win::MB_OKCANCEL | win::MB_ICONINFORMATION) != win::IDOK)
        return;

    const std::vector<std::string> command = HexConversionCommand(HexUtilityPath(), view_.fileToLoad);
    const int timeout = options_.conversionTimeoutMs;
    worker_.Start(
        [this, command, timeout]() {
            converted_ = false;
            // A tmp.hex of an earlier conversion must never reach the
            // programmer in place of this one.
            std::error_code error;
            std::filesystem::remove(ConvertedFilePath(), error);
            if (error) {
                conversion_ = {};
                conversion_.error = win::ProcessError::StartFailed;
                conversion_.systemError = error.value();
                return;
            }
            conversion_ = win::RunProcess(command, BootToolsFolder(), timeout);
            converted_ = conversion_.Ok() && conversion_.exitCode == 0 && IsFile(ConvertedFilePath());
        },
        [this, converter = command.front()] {
            UpdateEnables();
            if (!detached_)
                AfterConversion(converter);
        });
    UpdateEnables();
    ui_.ViewChanged();
}

void BootPuxPresenter::AfterConversion(const std::string& converter)
{
    const std::string caption = Text(kTextPuxCaption);
    const win::ProcessResult& conversion = conversion_;
    if (!converted_) {
        const bool started = conversion.Ok() || conversion.error == win::ProcessError::TimedOut;
        std::string reason = win::ProcessErrorText(conversion, converter);
        if (conversion.Ok() && conversion.exitCode == 0)
            reason += std::string(" without writing ") + kConvertedFile;
        const int text = started ? kStringConversionFailed : kStringConverterNotStarted;
        ui_.ShowBox(FillTextFields(LoadResourceString(text), {reason}), caption, win::MB_OK | win::MB_ICONERROR);
    } else {
        const std::string page = BootToolsFolder() + "/" + kPuxHelpPage;
        if (IsFile(page))
            ui_.OpenDocument(page);
        const std::string programmer = FlashProgrammerPath();
        const win::ProcessResult started = win::StartProcess(ProgrammerCommand(programmer), BootToolsFolder());
        if (started.Ok())
            ui_.ShowBox(LoadResourceString(kStringProgrammerStarted), caption, win::MB_OK | win::MB_ICONINFORMATION);
        else
            ui_.ShowBox(FillTextFields(LoadResourceString(kStringProgrammerNotStarted),
                                       {win::ProcessErrorText(started, programmer)}),
                        caption, win::MB_OK | win::MB_ICONERROR);
    }
    WriteSettings();
    ui_.ViewChanged();
}

void BootPuxPresenter::OnMotorTable()
{
    worker_.Reap();
    if (worker_.Busy() || closed_)
        return;
    const std::string path = view_.motorTable;
    if (!IsFile(path)) {
        ui_.ShowBox(LoadResourceString(kStringNoMotorTable), Text(kTextPuxCaption), win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    DriveLinkSettings link = link_;
    link.protocol = kModbusRtu;
    worker_.Start(
        [this, link, path]() {
            downloadResult_ = options_.link->Open(link);
            if (downloadResult_ != 0)
                return;
            downloadResult_ = options_.link->WriteRegisterFile(path);
            options_.link->Close();
        },
        [this] {
            UpdateEnables();
            if (detached_)
                return;
            if (downloadResult_ != 0)
                ui_.ShowBox(kErrorBoxText, {}, win::MB_OK);
            ui_.ViewChanged();
        });
    UpdateEnables();
    ui_.ViewChanged();
}

void BootPuxPresenter::OnLogicBoot()
{
    if (closed_)
        return;
    if (NvTarvikInfo::IsLogicBootEnabled() == 0) {
        const std::optional<std::string> code = ui_.AskCode(Text(kTextCodeCaption));
        if (!code)
            return;
        NvTarvikInfo::CheckLogicBootCode(*code);
        if (NvTarvikInfo::IsLogicBootEnabled() == 0) {
            ui_.ShowBox(LoadResourceString(kStringWrongCode), {}, win::MB_OK);
            return;
        }
    }
    const std::string setting = NvTarvikInfo::GetMmiSettings().PldLoadingAppPath;
    const std::string program = BootToolPath(setting, setting);
    const win::ProcessResult started = win::StartProcess(LogicLoaderCommand(program), LogicLoaderFolder(program));
    if (!started.Ok())
        ui_.ShowBox(FillTextFields(LoadResourceString(kStringLogicLoaderNotStarted),
                                   {win::ProcessErrorText(started, program)}),
                    {}, win::MB_OK | win::MB_ICONERROR);
}

void BootPuxPresenter::WriteSettings()
{
    settings_.motorTable = view_.motorTable;
    settings_.fileToLoad = view_.fileToLoad;
    WriteBootPuxSettings(settings_, SettingsFile(), args_.bootType);
}

void BootPuxPresenter::Close()
{
    if (closed_)
        return;
    worker_.Wait();
    WriteSettings();
    closed_ = true;
    UpdateEnables();
    if (window_ != 0 && g_hBootWnd.load() == window_) {
        NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kBootSlot, 0);
        NvTarvikInfo::SetConnectionStatus(kDisconnected);
        NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    }
    if (!detached_)
        ui_.ViewChanged();
}

}  // namespace boot
