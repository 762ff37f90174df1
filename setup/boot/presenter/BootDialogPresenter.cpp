#include "setup/boot/presenter/BootDialogPresenter.h"

#include "platform/win/host.h"
#include "platform/win/messagebox.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/rules/BootRunRules.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <algorithm>
#include <chrono>

namespace boot {

namespace {

constexpr int kBootSlot = 11;
constexpr uint32_t kWaitSliceMs = 50;

bool SleepUnlessStopped(uint32_t ms, const std::atomic<bool>& stop)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop.load()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            end - now, std::chrono::milliseconds(kWaitSliceMs)));
    }
    return false;
}

}  // namespace

// The run's host on the worker: every call that reaches the window runs on
// the user-interface thread while the worker waits. Once a stop is asked
// for no box or prompt is shown any more: each gives its cancelled answer.
class BootDialogPresenter::RunHost : public BootRunHost {
public:
    explicit RunHost(BootDialogPresenter& dialog) : dialog_(dialog) {}

    void AppendEnginePane(const std::string& text) override
    {
        OnUi([&] { dialog_.AppendPane(kEnginePane, text); });
    }
    void AppendDevicePane(const std::string& text) override
    {
        OnUi([&] { dialog_.AppendPane(kDevicePane, text); });
    }
    void ClearPanes() override
    {
        OnUi([&] {
            dialog_.view_.enginePane.clear();
            dialog_.view_.devicePane.clear();
            if (!dialog_.detached_)
                dialog_.ui_.PanesCleared();
        });
    }
    int ShowBox(const std::string& text, uint32_t flags) override { return ShowCaptionedBox(text, {}, flags); }
    int ShowCaptionedBox(const std::string& text, const std::string& caption, uint32_t flags) override
    {
        const int cancelled = win::CancelAnswer(flags);
        if (StopRequested())
            return cancelled;
        return win::RunPrompt([&] { return dialog_.ui_.ShowBox(text, caption, flags); }, cancelled);
    }
    void StartProgress(const std::string& caption, int steps) override
    {
        OnUi([&] { Progress([&](ProgressState& p) { boot::StartProgress(p, caption, steps); }); });
    }
    void StepProgress(const std::string& text) override
    {
        OnUi([&] { Progress([&](ProgressState& p) { boot::StepProgress(p, text); }); });
    }
    void ShowProgressText(const std::string& text) override
    {
        OnUi([&] { Progress([&](ProgressState& p) { boot::ShowProgressText(p, text); }); });
    }
    void ClearProgress() override
    {
        OnUi([&] { Progress([](ProgressState& p) { boot::ClearProgress(p); }); });
    }
    std::string GroupText(int group, int index) override { return NvTarvikInfo::GetText(index, group); }
    bool StopRequested() override { return dialog_.stop_.load(); }

    std::string LibraryString(int id) override { return LoadResourceString(id); }
    std::optional<std::string> AskCode(const std::string& caption) override
    {
        if (StopRequested())
            return std::nullopt;
        return win::RunPrompt([&] { return dialog_.ui_.AskCode(caption); }, std::optional<std::string>());
    }
    std::optional<int> ChooseFromList(const std::string& caption, const std::vector<std::string>& entries) override
    {
        if (StopRequested())
            return std::nullopt;
        return win::RunPrompt([&] { return dialog_.ui_.ChooseFromList(caption, entries); }, std::optional<int>());
    }
    std::optional<std::pair<std::string, std::string>> AskTwoTexts(const std::string& caption,
                                                                 const std::string& first,
                                                                 const std::string& second) override
    {
        using Answer = std::optional<std::pair<std::string, std::string>>;
        if (StopRequested())
            return std::nullopt;
        return win::RunPrompt([&] { return dialog_.ui_.AskTwoTexts(caption, first, second); }, Answer());
    }
    bool OpenDocument(const std::string& path) override
    {
        return win::RunPrompt([&] { return dialog_.ui_.OpenDocument(path); }, false);
    }
    bool Wait(uint32_t ms) override
    {
        if (dialog_.options_.wait)
            return dialog_.options_.wait(ms, dialog_.stop_);
        return SleepUnlessStopped(ms, dialog_.stop_);
    }

private:
    static void OnUi(const std::function<void()>& fn) { win::RunOnUiThread(fn); }
    void Progress(const std::function<void(ProgressState&)>& change)
    {
        change(dialog_.view_.progress);
        if (!dialog_.detached_)
            dialog_.ui_.ViewChanged();
    }

    BootDialogPresenter& dialog_;
};

BootDialogPresenter::BootDialogPresenter(BootDialogUi& ui, BootDialogArgs args, BootDialogOptions options)
    : ui_(ui), args_(args), options_(std::move(options)), host_(std::make_unique<RunHost>(*this))
{
    if (!options_.link)
        options_.link = std::make_shared<CoreBootDriveLink>();
    if (!options_.engines)
        options_.engines = MakeBootEngine;
}

BootDialogPresenter::~BootDialogPresenter()
{
    // The window may be going already: nothing more is shown.
    detached_ = true;
    StopRun();
}

std::string BootDialogPresenter::SettingsFile() const
{
    return NvTarvikInfo::GetFullPath("Config\\Tarvik.ini");
}

void BootDialogPresenter::Open(win::WindowId window)
{
    window_ = window;
    view_.title = LoadResourceString(kStringBootTitle);
    view_.moduleTableLabel = NvTarvikInfo::GetText(kTextModuleTableLabel, kBootTextTable);
    view_.folderLabel = NvTarvikInfo::GetText(kTextFolderLabel, kBootTextTable);
    view_.operationLabel = NvTarvikInfo::GetText(kTextOperationLabel, kBootTextTable);

    settings_ = ReadBootSettings(SettingsFile());
    view_.workingFolder = settings_.versionFolder;
    serial_.port = settings_.port;
    serial_.baudRate = settings_.baudRate;
    serial_.saveTable = settings_.saveTab;
    serial_.writeTable = settings_.writeTab;
    serial_.writeMotor = settings_.writeMot;

    view_.levelWord = kLevelBasic;
    FillOperationList(view_.operation);
    UpdateEnables();
    if (window_ != 0) {
        NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kBootSlot, window_);
        NvTarvikInfo::SetConnectionStatus(kBootInProgress);
    }
    ui_.ViewChanged();
}

void BootDialogPresenter::FillOperationList(int previousIndex)
{
    const OperationList list = FillOperations(view_.levelWord, previousIndex);
    view_.operations.clear();
    if (list.textIds.empty())
        view_.operations.push_back(kLoadSoftEntry);
    for (int text : list.textIds)
        view_.operations.push_back(NvTarvikInfo::GetText(text, kBootTextTable));
    view_.operation = list.selected;
    view_.debugVisible = list.debugVisible;
    view_.panes = LayoutPanes(view_.debugChecked, view_.debugVisible, settings_.flashTest);
}

void BootDialogPresenter::UpdateEnables()
{
    const bool idle = !worker_.Busy() && !closed_;
    view_.running = worker_.Busy();
    view_.runEnabled = idle;
    view_.levelEnabled = idle;
    view_.settingsEnabled = idle;
    view_.cancelEnabled = idle;
}

void BootDialogPresenter::SelectOperation(int index)
{
    if (index >= 0 && index < static_cast<int>(view_.operations.size()))
        view_.operation = index;
    ui_.ViewChanged();
}

void BootDialogPresenter::SetDebug(bool checked)
{
    view_.debugChecked = checked;
    view_.panes = LayoutPanes(view_.debugChecked, view_.debugVisible, settings_.flashTest);
    ui_.ViewChanged();
}

void BootDialogPresenter::AppendPane(int pane, const std::string& text)
{
    (pane == kEnginePane ? view_.enginePane : view_.devicePane) += text;
    if (!detached_)
        ui_.PaneAppended(pane, text);
}

void BootDialogPresenter::OnLevel()
{
    worker_.Reap();
    if (worker_.Busy() || closed_)
        return;
    if (NvTarvikInfo::IsServiceMode() == 0) {
        const std::optional<std::string> word = ui_.AskCode(NvTarvikInfo::GetText(kTextCodeCaption, kBootTextTable));
        if (!word)
            return;
        NvTarvikInfo::CheckServiceWord(*word);
        if (NvTarvikInfo::IsServiceMode() == 0) {
            ui_.ShowBox(LoadResourceString(kStringWrongCode), {}, win::MB_OK);
            return;
        }
    }
    const std::optional<std::string> level = ui_.AskLevel(view_.levelWord);
    if (!level)
        return;
    view_.levelWord = *level;
    FillOperationList(view_.operation);
    ui_.ViewChanged();
}

void BootDialogPresenter::OnSerialSettings()
{
    worker_.Reap();
    if (worker_.Busy() || closed_)
        return;
    CommSettingsRecord record = serial_;
    record.port = args_.linkPort;
    record.saveTable = settings_.saveTab;
    record.writeTable = settings_.writeTab;
    record.writeMotor = settings_.writeMot;
    const std::optional<CommSettingsRecord> chosen = ui_.EditSerialSettings(record);
    if (!chosen)
        return;
    serial_ = *chosen;
    settings_.port = chosen->port;
    args_.linkPort = chosen->port;
    settings_.baudRate = chosen->baudRate;
    settings_.saveTab = chosen->saveTable;
    settings_.writeTab = chosen->writeTable;
    settings_.writeMot = chosen->writeMotor;
    ui_.ViewChanged();
}

void BootDialogPresenter::OnChooseModuleTable()
{
    if (closed_)
        return;
    const bool hlox2 = args_.hlox2 != 0;
    const std::optional<std::string> file =
        ui_.ChooseFile(NvTarvikInfo::GetText(kTextFolderLabel, kBootTextTable), view_.workingFolder,
                       hlox2 ? "hlox2.cfg" : "Modulos.cfg", hlox2 ? "hlox2.cfg" : "modulos.cfg");
    if (!file)
        return;
    view_.workingFolder = FolderOfPath(*file);
    settings_.versionFolder = view_.workingFolder;
    ui_.ViewChanged();
}

void BootDialogPresenter::OnOK()
{
    worker_.Reap();
    if (worker_.Busy() || closed_)
        return;

    BootRunInput input;
    input.levelWord = view_.levelWord;
    input.operationIndex = view_.operation;
    input.debug = view_.debugChecked ? 1 : 0;
    settings_.versionFolder = view_.workingFolder;
    input.workingFolder = view_.workingFolder;
    input.hlox2 = args_.hlox2;
    input.settings = settings_;
    input.linkPort = args_.linkPort;
    input.linkBaud = args_.linkBaud;
    input.languageIndex = LanguageIndexOf(NvTarvikInfo::GetMmiSettings().Language);
    input.timeUnitMs = options_.timeUnitMs;

    stop_ = false;
    {
        std::lock_guard lock(outcomeMutex_);
        outcome_.reset();
    }
    const bool started = worker_.Start(
        [this, input]() {
            BootRun run(*host_, *options_.link, options_.engines, input);
            const BootRunOutcome outcome = run.Run();
            std::lock_guard lock(outcomeMutex_);
            outcome_ = outcome;
        },
        [this] { FinishRun(); });
    if (!started)
        return;
    UpdateEnables();
    ui_.ViewChanged();
}

void BootDialogPresenter::FinishRun()
{
    std::optional<BootRunOutcome> outcome;
    {
        std::lock_guard lock(outcomeMutex_);
        outcome.swap(outcome_);
    }
    if (outcome) {
        lastOutcome_ = outcome;
        settings_.saveTab = outcome->settings.saveTab;
        settings_.writeTab = outcome->settings.writeTab;
        settings_.writeMot = outcome->settings.writeMot;
        settings_.chkTest = outcome->settings.chkTest;
        if (outcome->WritesSettings())
            WriteSettings();
    }
    UpdateEnables();
    if (!detached_)
        ui_.ViewChanged();
}

void BootDialogPresenter::StopRun()
{
    stop_ = true;
    worker_.Wait();
}

void BootDialogPresenter::WriteSettings()
{
    settings_.versionFolder = view_.workingFolder;
    WriteBootSettings(settings_, SettingsFile());
}

bool BootDialogPresenter::OnCancel()
{
    worker_.Reap();
    if (worker_.Busy())
        return false;
    Close();
    return true;
}

void BootDialogPresenter::Close()
{
    if (closed_)
        return;
    StopRun();
    WriteSettings();
    ClearProgress(view_.progress);
    closed_ = true;
    UpdateEnables();
    if (window_ != 0 && g_hBootWnd.load() == window_) {
        NvTarvikInfo::SetToolWindow(NvTarvikInfo::GetCurrentDrive(), kBootSlot, 0);
        NvTarvikInfo::SetConnectionStatus(kDisconnected);
        NvTarvikInfo::Notify(APPN_CONNECTION, 0);
    }
    ui_.ViewChanged();
}

}  // namespace boot
