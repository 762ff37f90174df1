#include "setup/monitor/ui/MonitorWindows.h"

// One call per window group; each group registers its own windows.
void RegisterMonitorWindows()
{
}
