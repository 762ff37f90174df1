#include "setup/app/DriveStatusLogic.h"

#include "setup/ui/AppStrings.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"

namespace {

constexpr int kStateShift = 14;
// The mark of an error report sits above the request's low word.
constexpr int kMarkShift = 4;

}  // namespace

DriveStatusEvaluation EvaluateDriveStatus(uint16_t word, bool rearm)
{
    DriveStatusEvaluation result;
    result.opStatusEvent = (word & kStatusOpStatusEvent) != 0;
    uint32_t mark = word & kStatusErrorReport;
    result.rearm = rearm;
    if ((word & kStatusNewErrorReport) && rearm) {
        mark = kStatusNewErrorReport;
        result.rearm = false;
    }
    if (mark != 0)
        result.showStatusArgument = (mark << kMarkShift) + kShowErrorView;
    result.state = (word & kStatusStateMask) >> kStateShift;
    return result;
}

int DriveStateTextIndex(int state)
{
    return kTextDriveStateFirst.index + 1 + state;
}

DriveStatusLogic::DriveStatusLogic(win::WindowId window) : window_(window), drive_(NvTarvikInfo::GetCurrentDrive())
{
}

DriveStatusLogic::~DriveStatusLogic()
{
    win::KillTimer(window_, kDriveStatusTimer);
}

void DriveStatusLogic::SetChangedHandler(std::function<void()> handler)
{
    changed_ = std::move(handler);
}

void DriveStatusLogic::SetVisibilityQuery(std::function<bool()> query)
{
    visible_ = std::move(query);
}

void DriveStatusLogic::Changed()
{
    if (changed_)
        changed_();
}

bool DriveStatusLogic::IsVisible() const
{
    return visible_ && visible_();
}

void DriveStatusLogic::LoadTexts()
{
    labelText_ = NvTarvikInfo::GetText(kTextDriveStatusLabel);
    stateText_ = NvTarvikInfo::GetText(DriveStateTextIndex(state_), kTextDriveStateFirst.table);
    Changed();
}

win::LRESULT DriveStatusLogic::OnAppNotify(uint32_t code, win::LPARAM /*argument*/)
{
    switch (code) {
    case APPN_SHOWSTATUS:
        polling_ = true;
        state_ = -1;
        win::SetTimer(window_, kDriveStatusTimer, kDriveStatusPollMs);
        LoadTexts();
        break;
    case APPN_LANGUAGE:
        LoadTexts();
        break;
    case APPN_STOPSTATUS:
        win::KillTimer(window_, kDriveStatusTimer);
        polling_ = false;
        NvTarvikInfo::Notify(APPN_CLOSEOPSTATUS, kShowOpStatus);
        break;
    case APPN_DC1DONE:
        rearm_ = true;
        break;
    default:
        break;
    }
    return 0;
}

void DriveStatusLogic::OnShowWindow(bool shown)
{
    if (shown)
        drive_ = NvTarvikInfo::GetCurrentDrive();
}

win::LRESULT DriveStatusLogic::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER)
        OnTimer(wParam);
    else if (msg == win::WM_APPNOTIFY)
        OnAppNotify(static_cast<uint32_t>(wParam), lParam);
    return 0;
}

void DriveStatusLogic::OnTimer(uintptr_t id)
{
    // While a window's drive I/O holds the line, the read would wait for it.
    if (id != kDriveStatusTimer || DriveIoRunner::IsRunning())
        return;
    win::ReentryGuard guard(busy_);
    if (!guard)
        return;
    std::string value;
    if (NvTarvikInfo::ReadVar(drive_, "DV31", value, true) != 0) {
        // The core has shown its error box; showing the bar again restarts.
        win::KillTimer(window_, kDriveStatusTimer);
        return;
    }
    statusWord_ = TextToUShort(value, 10);
    const DriveStatusEvaluation evaluation = EvaluateDriveStatus(statusWord_, rearm_);
    rearm_ = evaluation.rearm;
    if (evaluation.opStatusEvent)
        NvTarvikInfo::Notify(APPN_SHOWSTATUS, kShowOpStatus);
    if (evaluation.showStatusArgument != 0)
        NvTarvikInfo::Notify(APPN_SHOWSTATUS, static_cast<win::LPARAM>(evaluation.showStatusArgument));
    state_ = evaluation.state;
    stateText_ = NvTarvikInfo::GetText(DriveStateTextIndex(state_), kTextDriveStateFirst.table);
    Changed();
    if (polling_ && !IsVisible()) {
        win::KillTimer(window_, kDriveStatusTimer);
        NvTarvikInfo::Notify(APPN_CLOSEOPSTATUS, kShowOpStatus);
    }
}
