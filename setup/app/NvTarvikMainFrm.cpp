#include "setup/app/NvTarvikMainFrm.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/app/AboutDialog.h"
#include "setup/ui/AppIcons.h"
#include "setup/app/BootCommand.h"
#include "setup/app/CCommandDialogBar.h"
#include "setup/app/CDriveStatusDialogBar.h"
#include "setup/app/DocumentWindowPlacement.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/app/MainFrameTransfers.h"
#include "setup/app/NvXStatusBar.h"
#include "setup/app/MainFrameCommands.h"
#include "setup/app/NvTarvikApp.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/ShellResources.h"
#include "setup/ui/WindowFactories.h"
#include "setup/app/WindowMenu.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <mutex>

namespace {

using win::qt::ToQString;

// Commands whose menu entry or button carries a check mark: the window and
// bar toggles of the update rules. The framework's commands (about, exit,
// cascade, tile) are no toggles.
bool CanBeChecked(int id)
{
    if (id >= ID_FILE_CLOSE)
        return false;
    switch (id) {
    case ID_PREFERENCES:
    case ID_UPLOAD:
    case ID_DOWNLOAD:
    case ID_ACCESS_LEVEL:
    case ID_SELECT_DEVICE:
    case ID_DIRECT_ACCESS:
    case ID_HARD_SOFT:
    case ID_PRINT_PARAMETERS:
    case ID_MEMORY_VIEW:
    case ID_MC_FILES_DOWNLOAD:
    case ID_MC_FILES_UPLOAD:
        return false;
    default:
        return true;
    }
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

NvDriveInfo* CurrentDrive()
{
    return g_Drives.GetAt(NvTarvikInfo::GetCurrentDrive());
}

}  // namespace

// The boot dialogs of the firmware-loading subsystem, through the window
// registry, with the frame as their parent.
class FrameBootWindows : public BootWindows {
public:
    explicit FrameBootWindows(NvTarvikMainFrm& frame) : frame_(frame) {}
    bool CreateBootDialog(int port, int baudRate, int mode) override
    {
        return ::CreateBootDialog(&frame_, port, baudRate, mode) != nullptr && win::IsWindow(g_hBootWnd.load());
    }
    bool CreateBootPuxDialog(int port, int bootType, const std::string& text) override
    {
        return CreatePuxBootDialog(&frame_, port, bootType, text) != nullptr && win::IsWindow(g_hBootWnd.load());
    }
    QWidget* DialogParent() override { return &frame_; }

private:
    NvTarvikMainFrm& frame_;
};

// The frame as the last target of every command's route.
class FrameCommands : public CommandTarget {
public:
    using Run = std::function<bool(int)>;
    using Update = std::function<std::optional<CommandUpdate>(int)>;
    FrameCommands(Run run, Update update) : run_(std::move(run)), update_(std::move(update)) {}
    bool OnCommand(int id) override { return run_(id); }
    std::optional<CommandUpdate> OnUpdateCommand(int id) override { return update_(id); }

private:
    Run run_;
    Update update_;
};

NvTarvikMainFrm::NvTarvikMainFrm()
    : QtWindow(this),
      bootWindows_(std::make_unique<FrameBootWindows>(*this)),
      transfers_(std::make_unique<MainFrameTransfers>()),
      boot_(std::make_unique<BootCommand>(*bootWindows_))
{
    setObjectName(QStringLiteral("QtlSetupFrame"));
    setWindowIcon(AppIcon(128));
    frameTarget_ = std::make_unique<FrameCommands>(
        [this](int id) { return RunFrameCommand(id); },
        [this](int id) {
            return FrameCommandUpdate(id, CurrentCommandContext(IsCommandBarVisible(), IsDriveStatusBarVisible()));
        });
    SetFrameCommandTarget(frameTarget_.get());
}

NvTarvikMainFrm::~NvTarvikMainFrm()
{
    // The windows closing with the frame change the active one: the frame's
    // members are gone by then.
    if (mdi_)
        QObject::disconnect(mdi_, nullptr, this, nullptr);
    if (FrameCommandTarget() == frameTarget_.get())
        SetFrameCommandTarget(nullptr);
    // Children that unregister their windows must still find the frame.
    Unregister();
}

bool NvTarvikMainFrm::OnCreate()
{
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiClient"));
    PrepareDocumentArea(*mdi_);
    setCentralWidget(mdi_);
    // Ctrl+F4 closes the active document window, as its system menu would,
    // wherever the focus is.
    auto* closeWindow = new QAction(this);
    closeWindow->setObjectName(QStringLiteral("CloseActiveWindow"));
    closeWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    connect(closeWindow, &QAction::triggered, this, [this] { CloseActiveDocumentWindow(); });
    addAction(closeWindow);
    // The active window's template menu, and the commands it enables.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        ShowMenu(false);
        UpdateCommandStates();
    });

    CreateActions();
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("59392"));
    toolbar_->setMovable(true);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->setIconSize(QSize(24, 24));
    addToolBar(Qt::LeftToolBarArea, toolbar_);
    LoadFamilyResources(128);

    const auto library = CurrentLanguageLibrary();
    commandBarHolder_ = new QToolBar(ToQString(library->GetDialogCaption(191)), this);
    commandBarHolder_->setObjectName(QStringLiteral("CommandBarHolder"));
    commandBar_ = new CCommandDialogBar(commandBarHolder_);
    commandBarShown_ = commandBarHolder_->addWidget(commandBar_);
    addToolBar(Qt::TopToolBarArea, commandBarHolder_);
    driveStatusHolder_ = new QToolBar(ToQString(library->GetDialogCaption(247)), this);
    driveStatusHolder_->setObjectName(QStringLiteral("DriveStatusBarHolder"));
    driveStatusBar_ = new CDriveStatusDialogBar(driveStatusHolder_);
    driveStatusBarShown_ = driveStatusHolder_->addWidget(driveStatusBar_);
    addToolBar(Qt::TopToolBarArea, driveStatusHolder_);
    KeepDialogBarRow();
    commandBarShown_->setVisible(false);
    driveStatusBarShown_->setVisible(false);

    statusBar_ = new NvXStatusBar();
    if (!statusBar_->CreateStatusBar(this, kNormalIndicators, SBPS_STRETCH))
        return false;
    statusBar_->ReplacePaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS);
    UpdateStatusTexts();
    UpdateCommandStates();

    auto* ruleWatch = new QTimer(this);
    connect(ruleWatch, &QTimer::timeout, this, [this] { UpdateCommandStatesIfChanged(); });
    ruleWatch->start(kRuleWatchMs);
    return true;
}

void NvTarvikMainFrm::CreateActions()
{
    std::vector<int> ids = MainFrameCommandIds();
    ids.insert(ids.end(), {ID_APP_ABOUT, ID_APP_EXIT, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ});
    for (int id : ids) {
        QAction* action = MakeCommandAction(id, this);
        action->setCheckable(CanBeChecked(id));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions_[id] = action;
    }
}

QAction* NvTarvikMainFrm::Action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

QAction* NvTarvikMainFrm::CommandAction(int id)
{
    if (QAction* action = Action(id))
        return action;
    QAction* action = MakeCommandAction(id, this);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    actions_[id] = action;
    return action;
}

void NvTarvikMainFrm::LoadFamilyResources(int resourceId)
{
    familyResource_ = resourceId;
    // A missing menu leaves the menu empty; a missing toolbar leaves the
    // buttons as they are.
    ShowMenu(true);
    BuildToolBar(toolbar_, std::to_string(resourceId), [this](int id) { return CommandAction(id); });
    UpdateCommandStates();
}

void NvTarvikMainFrm::KeepDialogBarRow()
{
    // The two dialog bars show and hide inside holders that always stand, one
    // bar high, so the toolbar and the windows below never move when the
    // connection shows or hides a bar.
    const int height = std::max(commandBarHolder_->sizeHint().height(), driveStatusHolder_->sizeHint().height());
    for (QToolBar* holder : {commandBarHolder_, driveStatusHolder_}) {
        holder->setMovable(false);
        holder->setFloatable(false);
        holder->setMinimumHeight(height);
        // Not in the frame's toolbar menu: hiding a holder would drop the row.
        holder->toggleViewAction()->setVisible(false);
    }
}

void NvTarvikMainFrm::ShowMenu(bool rebuild)
{
    int menu = familyResource_;
    if (auto* window = dynamic_cast<CMDIChildWnd*>(mdi_ ? mdi_->currentSubWindow() : nullptr)) {
        const int own = GetDocTemplateInfo(window->TemplateIndex()).resourceId;
        if (window->TemplateIndex() >= 0 && !LoadMenuResource(*CurrentLanguageLibrary(), own).empty())
            menu = own;
    }
    if (menu == shownMenu_ && !rebuild)
        return;
    shownMenu_ = menu;
    for (QMenu* sub : BuildMenuBar(menuBar(), std::to_string(menu), [this](int id) { return CommandAction(id); }))
        connect(sub, &QMenu::aboutToShow, this, [this, sub] {
            UpdateCommandStates();
            if (IsWindowPopup(*sub))
                FillWindowList(*sub, *mdi_);
        });
}

bool NvTarvikMainFrm::IsCommandBarVisible() const
{
    return commandBarShown_ && commandBarShown_->isVisible();
}

bool NvTarvikMainFrm::IsDriveStatusBarVisible() const
{
    return driveStatusBarShown_ && driveStatusBarShown_->isVisible();
}

NvTarvikMainFrm::RuleInputs NvTarvikMainFrm::CurrentRuleInputs()
{
    return {NvTarvikInfo::GetConnectionStatus(), g_Reloading.load(), NvTarvikInfo::GetCurrentDrive()};
}

void NvTarvikMainFrm::UpdateCommandStatesIfChanged()
{
    if (!(CurrentRuleInputs() == ruleInputs_))
        UpdateCommandStates();
}

void NvTarvikMainFrm::UpdateCommandStates()
{
    ruleInputs_ = CurrentRuleInputs();
    const CommandContext context = CurrentCommandContext(IsCommandBarVisible(), IsDriveStatusBarVisible());
    const std::vector<CommandTarget*> route = WindowCommandTargets(mdi_ ? mdi_->currentSubWindow() : nullptr);
    for (const auto& [id, action] : actions_) {
        std::optional<CommandUpdate> update = RouteUpdate(route, id);
        if (!update)
            update = FrameCommandUpdate(id, context);
        // A command nobody handles is disabled.
        action->setEnabled(update && update->enabled);
        if (update && update->checked) {
            if (!action->isCheckable() && !Contains(MainFrameCommandIds(), id))
                action->setCheckable(true);
            if (action->isCheckable())
                action->setChecked(*update->checked);
        }
    }
}

std::optional<CommandUpdate> NvTarvikMainFrm::FrameCommandUpdate(int id, const CommandContext& context) const
{
    if (Contains(MainFrameCommandIds(), id)) {
        const CommandState state = EvaluateCommand(id, context);
        return CommandUpdate{state.enabled, state.checked};
    }
    switch (id) {
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
        return CommandUpdate{};
    case ID_FILE_CLOSE:
        return CommandUpdate{mdi_ && mdi_->currentSubWindow() != nullptr, std::nullopt};
    default:
        return std::nullopt;
    }
}

int NvTarvikMainFrm::ConnectOrSelectDevice()
{
    NvTarvikInfo::Notify(APPN_LANGUAGE, 0);
    if (NvTarvikInfo::GetMmiSettings().ConnectOnStart != 0) {
        Action(ID_CONNECT)->setChecked(true);
        return NvTarvikInfo::ConnectWithSettings();
    }
    NvTarvikInfo::SelectDeviceOffline(0);
    return 1;
}

win::LRESULT NvTarvikMainFrm::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY)
        return OnAppNotify(static_cast<uint32_t>(wParam), lParam);
    if (msg == win::WM_COMMAND) {
        OnCommand(static_cast<int>(wParam & 0xFFFF));
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

int NvTarvikMainFrm::OnAppNotify(uint32_t code, win::LPARAM argument)
{
    switch (code) {
    case APPN_CONNECTION:
        OnToggleCommandBar();
        if (IsDriveStatusBarVisible())
            OnToggleDriveStatusBar();
        if (IsCommandBarVisible() && commandBar_)
            win::SendMessage(CommandBarWindow(), win::WM_APPNOTIFY, APPN_CONNECTION,
                             NvTarvikInfo::GetConnectionStatus());
        UpdateCommandStates();
        UpdateStatusTexts();
        break;
    case APPN_ACCESSLEVEL:
        if (IsCommandBarVisible() && commandBar_)
            win::SendMessage(CommandBarWindow(), win::WM_APPNOTIFY, APPN_ACCESSLEVEL, 0);
        UpdateStatusTexts();
        break;
    case APPN_VALUESREAD:
        UpdateStatusTexts();
        break;
    case APPN_LANGUAGE:
        UpdateCommandStates();
        if (IsCommandBarVisible() && commandBar_)
            win::SendMessage(CommandBarWindow(), win::WM_APPNOTIFY, APPN_LANGUAGE, 0);
        if (IsDriveStatusBarVisible() && driveStatusBar_)
            win::SendMessage(DriveStatusBarWindow(), win::WM_APPNOTIFY, APPN_LANGUAGE, 0);
        break;
    case APPN_UPDATEVIEWS:
        UpdateCommandStates();
        break;
    case APPN_DC1DONE:
        if (driveStatusBar_)
            win::SendMessage(DriveStatusBarWindow(), win::WM_APPNOTIFY, APPN_DC1DONE, 0);
        break;
    case APPN_MODELTYPE: {
        const NvDriveInfo* drive = CurrentDrive();
        const int family = drive ? drive->m_Family : -1;
        const int version = VersionToNumber(NvTarvikInfo::GetSoftwareVersion(NvTarvikInfo::GetCurrentDrive()));
        LoadFamilyResources(FamilyResourceId(static_cast<int>(argument), family, version));
        break;
    }
    case APPN_TASKSCHANGED:
        OnTasksChanged();
        UpdateCommandStatesIfChanged();
        break;
    default:
        break;
    }
    return 0;
}

void NvTarvikMainFrm::OnTasksChanged()
{
    std::lock_guard<win::CriticalSection> lock(g_TaskLock);
    const bool any = NvTarvikInfo::GetTaskCount() > 0;
    const bool progressPane = statusBar_->GetCount() > 1 && (statusBar_->GetPaneMode(1) & kPaneProgress) != 0;
    if (!any) {
        SetTaskMode(false);
        g_TaskText.clear();
        UpdateStatusTexts();
        return;
    }
    if (!progressPane)
        SetTaskMode(true);
    NvTask first;
    if (NvTarvikInfo::GetFirstTask(&first)) {
        SetTaskProgress(first.m_Min, first.m_Max, first.m_Pos);
        g_TaskText = first.m_Text;
    }
    UpdateStatusTexts();
}

int NvTarvikMainFrm::UpdateStatusTexts()
{
    const StatusTexts texts = ComputeStatusTexts(CurrentStatusInput(shown_.softwareVersion, shown_.hardware));
    ApplyStatusTexts(texts);
    return 0;
}

void NvTarvikMainFrm::OnToggleCommandBar()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    commandBarShown_->setVisible(NvTarvikInfo::IsCommandEnabled(drive, CC_COMMANDBAR) && !IsCommandBarVisible());
    UpdateCommandStates();
}

void NvTarvikMainFrm::OnToggleDriveStatusBar()
{
    const int drive = NvTarvikInfo::GetCurrentDrive();
    if (NvTarvikInfo::IsCommandEnabled(drive, CC_STATUSBAR) && !IsDriveStatusBarVisible()) {
        if (driveStatusBar_)
            win::SendMessage(DriveStatusBarWindow(), win::WM_APPNOTIFY, APPN_SHOWSTATUS, 0);
        driveStatusBarShown_->setVisible(true);
    } else {
        if (driveStatusBar_)
            win::SendMessage(DriveStatusBarWindow(), win::WM_APPNOTIFY, APPN_STOPSTATUS, 0);
        driveStatusBarShown_->setVisible(false);
    }
    UpdateCommandStates();
}

bool NvTarvikMainFrm::RunDriveCommand(std::string mnemonic)
{
    return commandBar_ && commandBar_->RunCommand(mnemonic);
}

void NvTarvikMainFrm::AddDocumentWindow(CMDIChildWnd* window)
{
    mdi_->addSubWindow(window);
    PlaceWhenShown(*mdi_, *window);
    // Ctrl+F4 is the frame's (CloseActiveWindow), wherever the focus is; the
    // window's own Close would make the key ambiguous inside the window.
    if (QMenu* system = window->systemMenu()) {
        const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
        for (QAction* action : system->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(closeKey) > 0)
                action->setShortcuts(keys);
        }
    }
}

void NvTarvikMainFrm::CloseActiveDocumentWindow()
{
    QMdiSubWindow* window = mdi_->currentSubWindow();
    if (!window)
        return;
    // The view closes its frame by its own rule; a view that is no window of
    // the program is closed with its frame.
    const auto* frame = dynamic_cast<CMDIChildWnd*>(window);
    if (const auto* view = dynamic_cast<win::qt::QtWindow*>(frame ? frame->GetActiveView() : window->widget()))
        win::SendMessage(view->Id(), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
    else
        window->close();
}

void NvTarvikMainFrm::ToggleDocWindow(int templateIndex)
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return;
    const int slot = GetDocTemplateInfo(templateIndex).slot;
    const win::WindowId window = slot >= 0 ? drive->GetDocWindow(slot) : 0;
    if (win::IsWindow(window)) {
        win::SendMessage(window, win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
        return;
    }
    // A template's enable class is CC_DOC_ with its index.
    if (!NvTarvikInfo::IsCommandEnabled(NvTarvikInfo::GetCurrentDrive(), templateIndex))
        return;
    NvTarvikApp::Instance().OpenView(templateIndex);
}

void NvTarvikMainFrm::ToggleToolWindow(int slot, int commandClass, int kind)
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return;
    const win::WindowId window = drive->GetToolWindow(slot);
    if (win::IsWindow(window)) {
        win::SendMessage(window, win::WM_CLOSE, 0, 0);
        return;
    }
    if (!NvTarvikInfo::IsCommandEnabled(NvTarvikInfo::GetCurrentDrive(), commandClass))
        return;
    CreateToolWindow(static_cast<ToolWindowKind>(kind), this);
}

void NvTarvikMainFrm::CreateGeneratorDialog()
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return;
    switch (ChooseGenerator(drive->m_IsMcFamily, drive->m_SoftwareVersion)) {
    case GeneratorKind::V5:
        CreateToolWindow(ToolWindowKind::GeneratorV5, this);
        break;
    case GeneratorKind::BelowV401:
        CreateToolWindow(ToolWindowKind::Generator, this);
        break;
    case GeneratorKind::V401:
        CreateToolWindow(ToolWindowKind::GeneratorV4, this);
        break;
    }
}

void NvTarvikMainFrm::OnCommand(int id)
{
    if (!RouteCommand(WindowCommandTargets(mdi_ ? mdi_->currentSubWindow() : nullptr), id))
        RunFrameCommand(id);
    UpdateCommandStates();
}

bool NvTarvikMainFrm::RunFrameCommand(int id)
{
    switch (id) {
    case ID_PREFERENCES:
        CurrentShellDialogs().OpenPreferences(this);
        break;
    case ID_SIGNAL_GENERATOR: {
        const NvDriveInfo* drive = CurrentDrive();
        if (!drive)
            break;
        if (win::IsWindow(drive->GetToolWindow(kToolSlotGenerator)))
            win::SendMessage(drive->GetToolWindow(kToolSlotGenerator), win::WM_CLOSE, 0, 0);
        else if (NvTarvikInfo::IsCommandEnabled(NvTarvikInfo::GetCurrentDrive(), CC_GENERATOR))
            CreateGeneratorDialog();
        break;
    }
    case ID_UPLOAD:
        transfers_->OnUpload();
        break;
    case ID_DOWNLOAD:
        transfers_->OnDownload();
        break;
    case ID_ANALOG_OUTPUTS:
        ToggleToolWindow(kToolSlotAnalogOutputs, CC_DAOUTPUT, static_cast<int>(ToolWindowKind::AnalogOutputs));
        break;
    case ID_ACCESS_LEVEL:
        OnAccessLevel();
        break;
    case ID_PARAMETER_VIEW:
        ToggleDocWindow(0);
        break;
    case ID_CONNECT:
        OnConnect();
        break;
    case ID_VARIABLE_VIEW:
        ToggleDocWindow(1);
        break;
    case ID_SELECT_DEVICE:
        NvTarvikInfo::SelectDeviceOffline(0);
        break;
    case ID_ERROR_VIEW:
        ToggleDocWindow(4);
        break;
    case ID_DIRECT_ACCESS:
        ToggleToolWindow(kToolSlotDirectAccess, CC_DIRECTACCESS, static_cast<int>(ToolWindowKind::DirectAccess));
        break;
    case ID_TOGGLE_COMMAND_BAR:
        OnToggleCommandBar();
        break;
    case ID_HARD_SOFT:
        OnHardSoft();
        break;
    case ID_WATCH:
        ToggleToolWindow(kToolSlotWatch, CC_WATCH, static_cast<int>(ToolWindowKind::Watch));
        break;
    case ID_TOGGLE_DRIVE_STATUS_BAR:
        OnToggleDriveStatusBar();
        break;
    case ID_DIGITAL_IO:
        ToggleToolWindow(kToolSlotDigitalIO, CC_DIGITALIO, static_cast<int>(ToolWindowKind::DigitalIO));
        break;
    case ID_OP_STATUS:
        ToggleToolWindow(kToolSlotOpStatus, CC_OPSTATUS, static_cast<int>(ToolWindowKind::OpStatus));
        break;
    case ID_PRINT_PARAMETERS:
        OnPrintParameters();
        break;
    case ID_OSCILLOSCOPE:
        ToggleDocWindow(2);
        break;
    case ID_DEBUGGER:
        ToggleDocWindow(3);
        break;
    case ID_MEMORY_VIEW:
        NvTarvikApp::Instance().OpenView(5);
        break;
    case ID_BOOT:
        boot_->OnBoot();
        break;
    case ID_TABLE_EDITOR:
        ToggleDocWindow(6);
        break;
    case ID_CONFIGURATION:
        OnConfiguration();
        break;
    case ID_CAM_EDITOR:
        ToggleDocWindow(9);
        break;
    case ID_PARAMETER_WIZARD:
        ToggleDocWindow(10);
        break;
    case ID_AXIS_ADJUSTMENT:
        ToggleDocWindow(8);
        break;
    case ID_MC_FILES_DOWNLOAD:
        RunMcFilesDialog(this, 1);
        break;
    case ID_MC_FILES_UPLOAD:
        RunMcFilesDialog(this, 0);
        break;
    case ID_APP_ABOUT:
        OnAppAbout();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_WINDOW_CASCADE:
        mdi_->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE_HORZ:
        mdi_->tileSubWindows();
        break;
    case ID_FILE_CLOSE:
        CloseActiveDocumentWindow();
        break;
    default:
        return false;
    }
    return true;
}

void NvTarvikMainFrm::OnConnect()
{
    switch (NvTarvikInfo::GetConnectionStatus()) {
    case kDisconnected:
        NvTarvikInfo::ConnectWithSettings();
        break;
    case kConnected:
    case kConnecting:
        NvTarvikInfo::Disconnect();
        break;
    default:  // booting
        break;
    }
}

void NvTarvikMainFrm::OnAccessLevel()
{
    setEnabled(false);
    // A dialog that does not open never leaves the frame disabled.
    if (!CurrentShellDialogs().OpenAccessLevel(this, false, std::string()))
        setEnabled(true);
}

void NvTarvikMainFrm::OnHardSoft()
{
    setEnabled(false);
    QWidget* dialog = CreateToolWindow(ToolWindowKind::HardSoft, this);
    if (!dialog)
        setEnabled(true);
    else
        dialog->setEnabled(true);
}

void NvTarvikMainFrm::OnPrintParameters()
{
    constexpr int kTable = 29;
    const bool ok = CurrentShellDialogs().AskQuestion(nullptr, NvTarvikInfo::GetText(0, kTable),
                                                      NvTarvikInfo::GetText(1, kTable),
                                                      NvTarvikInfo::GetText(2, kTable),
                                                      NvTarvikInfo::GetText(3, kTable));
    if (ok)
        NvTarvikInfo::PrintParameters();
}

void NvTarvikMainFrm::OnConfiguration()
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return;
    const int templateIndex = ConfigurationTemplate(drive->m_Family);
    if (templateIndex >= 0)
        ToggleDocWindow(templateIndex);
}

void NvTarvikMainFrm::OnAppAbout()
{
    ShowAboutBox(this);
}

void NvTarvikMainFrm::closeEvent(QCloseEvent* event)
{
    // The framework closes the document windows before the frame goes.
    mdi_->closeAllSubWindows();
    event->accept();
}

void NvTarvikMainFrm::SetTaskMode(bool on)
{
    taskMode_ = on;
    // Every change of the indicator set resets the panes: styles and modes
    // are given again, the texts by the refill that follows.
    statusBar_->setUpdatesEnabled(false);
    statusBar_->SetIndicators(on ? std::span<const uint32_t>(kTaskIndicators) : std::span<const uint32_t>(kNormalIndicators));
    statusBar_->setUpdatesEnabled(true);
    statusBar_->ReplacePaneStyle(0, SBPS_STRETCH | SBPS_NOBORDERS);
    statusBar_->SetPaneMode(1, on ? kPaneProgress : kPaneText);
}

void NvTarvikMainFrm::SetTaskProgress(int minimum, int maximum, int position)
{
    const int pane = statusBar_->CommandToIndex(kPaneTask);
    if (pane < 0)
        return;
    statusBar_->SetProgressRange(pane, minimum, maximum);
    statusBar_->SetProgressPos(pane, position);
}

void NvTarvikMainFrm::SetPaneText(unsigned paneId, const std::string& text)
{
    // A pane that is not in the current set is skipped.
    const int pane = statusBar_->CommandToIndex(paneId);
    if (pane >= 0)
        statusBar_->SetPaneText(pane, text);
}

void NvTarvikMainFrm::ApplyStatusTexts(const StatusTexts& texts)
{
    shown_ = texts;
    SetPaneText(kPaneConnection, texts.connection);
    SetPaneText(kPaneDeviceId, texts.deviceId);
    SetPaneText(kPaneAccessLevel, texts.accessLevel);
    SetPaneText(kPaneSoftwareVersion, texts.softwareVersion);
    SetPaneText(kPaneMotor, texts.motor);
    SetPaneText(kPaneHardware, texts.hardware);
    SetPaneText(kPaneLogic, texts.logic);
    statusBar_->update();
    statusBar_->UpdateTips();
}

win::WindowId NvTarvikMainFrm::CommandBarWindow() const
{
    return commandBar_ ? commandBar_->Id() : 0;
}

win::WindowId NvTarvikMainFrm::DriveStatusBarWindow() const
{
    return driveStatusBar_ ? driveStatusBar_->Id() : 0;
}
