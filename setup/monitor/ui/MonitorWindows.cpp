#include "setup/monitor/ui/MonitorWindows.h"

#include "setup/monitor/ui/WatchWindows.h"
#include "setup/monitor/ui/MonitorToolWindows.h"
#include "setup/monitor/ui/ErrorWindows.h"

// One call per window group; each group registers its own windows.
void RegisterMonitorWindows()
{
    RegisterWatchWindows();
    RegisterMonitorToolWindows();
    RegisterErrorWindows();
}
