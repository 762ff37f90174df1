#include "setup/wizards/ui/SetupWindows.h"

#include "setup/wizards/ui/CfgWizard.h"
#include "setup/wizards/ui/MotorSelectDialogs.h"
#include "setup/wizards/ui/SetupViews.h"

void RegisterSetupWindows()
{
    InstallMotorSelectDialogs();
    RegisterSetupViews();
    RegisterConfigWizard();
}
