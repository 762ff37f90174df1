#include "setup/monitor/ui/MonitorToolWindows.h"

#include "setup/monitor/ui/AnalogOutputsWindow.h"
#include "setup/monitor/ui/DigitalIoWindow.h"
#include "setup/monitor/ui/DirectAccessWindow.h"
#include "setup/monitor/ui/GeneratorWindow.h"
#include "setup/monitor/ui/HardSoftWindow.h"
#include "setup/monitor/ui/OpStatusWindow.h"
#include "setup/ui/WindowFactories.h"

void RegisterMonitorToolWindows()
{
    RegisterToolWindowFactory(ToolWindowKind::GeneratorV5, CreateGeneratorV5Window);
    RegisterToolWindowFactory(ToolWindowKind::Generator, CreateGeneratorClassicWindow);
    RegisterToolWindowFactory(ToolWindowKind::GeneratorV4, CreateGeneratorV4Window);
    RegisterToolWindowFactory(ToolWindowKind::AnalogOutputs, CreateAnalogOutputsWindow);
    RegisterToolWindowFactory(ToolWindowKind::DirectAccess, CreateDirectAccessWindow);
    RegisterToolWindowFactory(ToolWindowKind::DigitalIO, CreateDigitalIoWindow);
    RegisterToolWindowFactory(ToolWindowKind::OpStatus, CreateOpStatusWindow);
    RegisterToolWindowFactory(ToolWindowKind::HardSoft, CreateHardSoftWindow);
}
