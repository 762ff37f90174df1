#include "setup/wizards/ui/SetupWindows.h"

#include "setup/wizards/ui/MotorSelectDialogs.h"

void RegisterSetupWindows()
{
    InstallMotorSelectDialogs();
}
