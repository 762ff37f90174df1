#include "setup/wizards/ui/CfgWizard.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridPar.h"
#include "setup/model/DriveArray.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/NvTBarParametros.h"
#include "setup/ui/WindowFactories.h"
#include "setup/ui/WindowSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr int kUpdateMs = 200;
constexpr int kSetTextGroup = 9, kSetText = 3;

bool IsMotionController(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    return record && record->m_IsMcFamily;
}

NvCfgWizSheetKEL* WizardOf(const CMDIChildWnd* frame)
{
    return frame ? dynamic_cast<NvCfgWizSheetKEL*>(frame->GetActiveView()) : nullptr;
}

// The tab text of a page: text 0 of its group.
constexpr int kTabGroups[NvCfgWizSheetKEL::kPageCount] = {31, 32, 40, 41, 42, 34, 35, 35};

}  // namespace

// ---- Frame ------------------------------------------------------------------

bool NvCfgWizFrm::OnCreate(QWidget* view)
{
    QMainWindow* bars = HostWithBars(view);
    auto* toolbar = new NvTBarParametros(bars);
    if (!AddResourceToolBar(bars, toolbar, std::to_string(setup::kCfgWizToolBar))) {
        delete toolbar;
        return false;
    }
    toolbar_ = toolbar;
    if (toolbar->PlaceCombo(setup::kSetPlaceholderButton, setup::kSetComboWidth)) {
        QComboBox* combo = toolbar->Combo();
        const QSignalBlocker quiet(combo);
        for (const std::string& text : setup::SetComboTexts(Cp1252Bytes(TableText(kSetTextGroup, kSetText))))
            combo->addItem(Cp1252Text(text));
        combo->setCurrentIndex(NvTarvikInfo::GetActiveSet(Drive()));
    }
    updates_ = new QTimer(this);
    QObject::connect(updates_, &QTimer::timeout, this, [this] { UpdateToolBar(); });
    updates_->start(kUpdateMs);
    UpdateToolBar();
    return true;
}

int NvCfgWizFrm::Drive() const
{
    const NvCfgWizSheetKEL* sheet = WizardOf(this);
    return sheet ? sheet->Drive() : NvTarvikInfo::GetCurrentDrive();
}

void NvCfgWizFrm::UpdateToolBar()
{
    if (!toolbar_)
        return;
    UpdateToolBarStates(toolbar_);
    QComboBox* combo = toolbar_->Combo();
    const bool own = setup::FrameCommandsEnabled(Drive(), NvTarvikInfo::GetCurrentDrive());
    combo->setEnabled(own);
    // Another window may have chosen the set; an open list is the user's.
    if (!combo->view()->isVisible()) {
        const QSignalBlocker quiet(combo);
        const int set = NvTarvikInfo::GetActiveSet(Drive());
        if (set >= 0 && set < combo->count())
            combo->setCurrentIndex(set);
    }
}

bool NvCfgWizFrm::OnCommand(int id)
{
    if (id != setup::kCmdSaveParameters && id != setup::kCmdInitParameters && id != setup::kCmdRunGC4)
        return false;
    const int drive = Drive();
    if (!setup::FrameCommandsEnabled(drive, NvTarvikInfo::GetCurrentDrive()))
        return true;
    if (id == setup::kCmdSaveParameters) {
        NvTarvikInfo::RunCommand("GC1");
    } else if (id == setup::kCmdRunGC4) {
        if (setup::RunsGC4(IsMotionController(drive), NvTarvikInfo::HasItem(drive, "GC4")))
            NvTarvikInfo::RunCommand("GC4");
    } else {
        std::string mp1;
        const bool hasMp1 = NvTarvikInfo::GetParameterText(drive, mp1, "MP1", 0) != 0;
        const setup::InitDecision decision = setup::InitParametersFor(
            IsMotionController(drive), NvTarvikInfo::HasItem(drive, "GC10"),
            hasMp1 ? std::optional<std::string>(mp1) : std::nullopt);
        if (decision.action == setup::InitAction::RunGC10)
            NvTarvikInfo::RunCommand("GC10");
        else if (decision.action == setup::InitAction::InitMotor)
            NvTarvikInfo::InitMotorParameters(drive, decision.motor);
    }
    return true;
}

std::optional<CommandUpdate> NvCfgWizFrm::OnUpdateCommand(int id)
{
    if (id != setup::kCmdSaveParameters && id != setup::kCmdInitParameters && id != setup::kCmdRunGC4)
        return std::nullopt;
    return CommandUpdate{setup::FrameCommandsEnabled(Drive(), NvTarvikInfo::GetCurrentDrive()), std::nullopt};
}

// ---- Sheet ------------------------------------------------------------------

NvCfgWizSheetKEL::NvCfgWizSheetKEL(int drive)
    : CPropPgFormView(setup::kSetupFormId),
      QtWindow(this),
      drive_(drive),
      slot_(drive, setup::kCfgWizSlot, Id())
{
    setObjectName(QStringLiteral("NvCfgWizSheetKEL"));
    pages_[kMotor] = MakeCfgWizPg0KEL(drive);
    pages_[kPage1] = MakeCfgWizPg1KEL(drive);
    pages_[kPage2_0] = MakeCfgWizPg2_0KEL(drive);
    pages_[kPage2_1] = MakeCfgWizPg2_1KEL(drive);
    pages_[kPage2_2] = MakeCfgWizPg2_2KEL(drive);
    pages_[kPage3] = MakeCfgWizPg3KEL(drive);
    pages_[kPage4] = MakeCfgWizPg4KEL(drive);
    pages_[kPage4_1] = MakeCfgWizPg4_1KEL(drive);
}

NvCfgWizSheetKEL::~NvCfgWizSheetKEL()
{
    QObject::disconnect(&Sheet(), nullptr, this, nullptr);
    // The pages are the view's members: out of the sheet before they go.
    while (Sheet().count() > 0)
        Sheet().removeTab(0);
}

bool NvCfgWizSheetKEL::InSheet(PageIndex index) const
{
    return const_cast<NvCfgWizSheetKEL*>(this)->Sheet().indexOf(pages_[static_cast<size_t>(index)].get()) >= 0;
}

setup::HomingPage NvCfgWizSheetKEL::HomingPageInSheet() const
{
    if (InSheet(kPage4))
        return setup::HomingPage::Page4;
    if (InSheet(kPage4_1))
        return setup::HomingPage::Page4_1;
    return setup::HomingPage::None;
}

namespace {

std::optional<std::string> Ap1Text(int drive)
{
    std::string text;
    if (!NvTarvikInfo::GetParameterText(drive, text, "AP1", 0))
        return std::nullopt;
    return text;
}

}  // namespace

bool NvCfgWizSheetKEL::Create(QWidget* parent)
{
    if (!CPropPgFormView::Create(parent))
        return false;
    // An unbound one-item grid asks for a list's height; it shows one row.
    for (const auto& page : pages_)
        for (NvGridPar* grid : page->findChildren<NvGridPar*>())
            grid->FitHeightToRows();
    for (PageIndex index : {kMotor, kPage1, kPage2_0, kPage2_1, kPage2_2, kPage3})
        Sheet().AddPage(&Page(index));
    const setup::HomingPage homing = setup::HomingPageFor(Ap1Text(drive_));
    if (homing == setup::HomingPage::Page4)
        Sheet().AddPage(&Page(kPage4));
    else if (homing == setup::HomingPage::Page4_1)
        Sheet().AddPage(&Page(kPage4_1));
    if (!Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0))
        return false;
    QObject::connect(&Sheet(), &CViewPropertySheet::PageChanged, this, [this](int index) {
        if (auto* page = dynamic_cast<CfgWizPage*>(Sheet().GetPage(index)))
            page->OnSetActive();
    });
    return true;
}

void NvCfgWizSheetKEL::OnInitialUpdate()
{
    CPropPgFormView::OnInitialUpdate();
    RefreshTabTexts();
    setWindowTitle(win::qt::ToQString(CutBeforeFirstDigit(TemplateTitle(setup::kCfgWizTemplate))));
    if (auto* page = dynamic_cast<CfgWizPage*>(Sheet().GetPage(std::max(0, Sheet().GetActiveIndex()))))
        page->OnSetActive();
}

void NvCfgWizSheetKEL::RefreshTabTexts()
{
    for (int i = 0; i < kPageCount; ++i) {
        const int tab = Sheet().indexOf(pages_[static_cast<size_t>(i)].get());
        if (tab >= 0)
            Sheet().setTabText(tab, TableText(kTabGroups[i], 0));
    }
}

win::LRESULT NvCfgWizSheetKEL::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_CLOSE) {
        CloseViewFrame(this);
        return 0;
    }
    if (msg != win::WM_APPNOTIFY)
        return QtWindow::OnMessage(msg, wParam, lParam);
    switch (wParam) {
    case APPN_VALUESREAD:
        OnValuesRead();
        break;
    case APPN_LANGUAGE:
        RefreshTabTexts();
        break;
    case APPN_ACTIVESET:
        OnActiveSet(lParam);
        break;
    case ID_FILE_CLOSE:
        CloseViewFrame(this);
        break;
    default:
        // The connection changes and the rest: the wizard stays.
        break;
    }
    return 0;
}

void NvCfgWizSheetKEL::OnValuesRead()
{
    if (!Ap1Text(drive_))
        return;
    for (PageIndex index : {kMotor, kPage1, kPage2_0, kPage2_1, kPage2_2, kPage3})
        Page(index).RefreshValues();
    const setup::HomingSwap swap = setup::HomingSwapFor(HomingPageInSheet(), setup::HomingPageFor(Ap1Text(drive_)));
    const auto pageOf = [this](setup::HomingPage homing) -> CfgWizPage& {
        return Page(homing == setup::HomingPage::Page4 ? kPage4 : kPage4_1);
    };
    if (swap.remove != setup::HomingPage::None)
        Sheet().RemovePage(&pageOf(swap.remove));
    if (swap.add != setup::HomingPage::None) {
        Sheet().AddPage(&pageOf(swap.add));
        RefreshTabTexts();
    }
    // The page out of the sheet shows nothing.
    for (PageIndex index : {kPage4, kPage4_1})
        if (InSheet(index))
            Page(index).RefreshValues();
}

void NvCfgWizSheetKEL::OnActiveSet(win::LPARAM lParam)
{
    const std::optional<int> set = setup::ActiveSetFor(drive_, static_cast<int64_t>(lParam));
    if (!set)
        return;
    for (PageIndex index : {kPage2_0, kPage2_1, kPage3})
        if (Page(index).IsBound())
            Page(index).SetParameterSet(*set);
    if (auto* frame = dynamic_cast<NvCfgWizFrm*>(FrameOfView(this)))
        frame->UpdateToolBar();
}

void NvCfgWizSheetKEL::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    CMDIChildWnd* frame = FrameOfView(this);
    const bool built = BuildPopupMenu(&menu, std::to_string(setup::kCfgWizContextMenu), 0, [&menu, frame](int id) {
        QAction* action = MakeCommandAction(id, &menu);
        const std::optional<CommandUpdate> update = RouteUpdate(WindowCommandTargets(frame), id);
        action->setEnabled(update && update->enabled);
        QObject::connect(action, &QAction::triggered, &menu, [frame, id] { RouteCommand(WindowCommandTargets(frame), id); });
        return action;
    });
    if (built)
        menu.exec(event->globalPos());
}

void RegisterConfigWizard()
{
    RegisterFrameFactory(FrameKind::ConfigWizard, [] { return new NvCfgWizFrm; });
    RegisterViewFactory(setup::kCfgWizTemplate, [](int drive) -> QWidget* {
        auto* view = new NvCfgWizSheetKEL(drive);
        if (!view->Create(nullptr)) {
            delete view;
            return nullptr;
        }
        return view;
    });
}
