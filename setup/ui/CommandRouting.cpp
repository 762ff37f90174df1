#include "setup/ui/CommandRouting.h"

#include "setup/ui/DocumentFrames.h"

#include <QMdiSubWindow>

namespace {

CommandTarget* g_FrameTarget = nullptr;

void AddTarget(std::vector<CommandTarget*>& targets, QObject* object)
{
    if (auto* target = dynamic_cast<CommandTarget*>(object))
        targets.push_back(target);
}

}  // namespace

std::vector<CommandTarget*> WindowCommandTargets(QMdiSubWindow* window)
{
    std::vector<CommandTarget*> targets;
    if (!window)
        return targets;
    // Document windows are the templates' frames; no other subwindow takes
    // part in the route.
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(window)) {
        AddTarget(targets, frame->GetActiveView());
        AddTarget(targets, frame);
        AddTarget(targets, frame->GetActiveDocument());
    }
    return targets;
}

bool RouteCommand(const std::vector<CommandTarget*>& targets, int id)
{
    for (CommandTarget* target : targets)
        if (target && target->OnCommand(id))
            return true;
    return false;
}

std::optional<CommandUpdate> RouteUpdate(const std::vector<CommandTarget*>& targets, int id)
{
    for (CommandTarget* target : targets)
        if (target)
            if (std::optional<CommandUpdate> update = target->OnUpdateCommand(id))
                return update;
    return std::nullopt;
}

void SetFrameCommandTarget(CommandTarget* target)
{
    g_FrameTarget = target;
}

CommandTarget* FrameCommandTarget()
{
    return g_FrameTarget;
}
