#pragma once
// How a command of a menu or a toolbar finds the window that runs it: the
// active document window first (its view, then its child frame, then its
// document), the main frame last. The update rules are asked along the same
// route, so a view enables its own commands (the edit commands of a table
// editor, the run commands of a debugger) without the main frame knowing
// them. A command no target claims is disabled.
//
//     class NvSomeView : public QWidget, public win::qt::QtWindow, public CommandTarget {
//         bool OnCommand(int id) override { if (id != ID_EDIT_COPY) return false; Copy(); return true; }
//         std::optional<CommandUpdate> OnUpdateCommand(int id) override
//         { if (id != ID_EDIT_COPY) return std::nullopt; return CommandUpdate{HasSelection()}; }
//     };
#include <optional>
#include <vector>

class QMdiSubWindow;

// The framework's commands a view may handle.
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;

// The state a target gives a command.
struct CommandUpdate {
    bool enabled = true;
    // No value: no check mark is set or cleared.
    std::optional<bool> checked;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the command; false when it is not this target's, and the route goes
    // on.
    virtual bool OnCommand(int id) = 0;
    // The command's state when it is this target's; no value passes the
    // question on.
    virtual std::optional<CommandUpdate> OnUpdateCommand(int id)
    {
        (void)id;
        return std::nullopt;
    }
};

// The targets of a document window in routing order: its view, its child
// frame, its document, those of them that are command targets. Empty for
// null.
std::vector<CommandTarget*> WindowCommandTargets(QMdiSubWindow* window);

// The first target that runs the command ends the route; false when none
// did.
bool RouteCommand(const std::vector<CommandTarget*>& targets, int id);
// The state the first target that claims the command gives it; no value when
// none does.
std::optional<CommandUpdate> RouteUpdate(const std::vector<CommandTarget*>& targets, int id);

// The main frame's own handling of its commands, the end of every route. The
// frame installs it; a child frame's toolbar sends its buttons through its own
// window first, then here. Null removes it.
void SetFrameCommandTarget(CommandTarget* target);
CommandTarget* FrameCommandTarget();
