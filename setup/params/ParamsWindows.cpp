#include "setup/params/ParamsWindows.h"

#include "setup/ui/WindowKit.h"
#include "setup/params/CParameterConfigurationView.h"
#include "setup/params/CVariableConfigurationView.h"
#include "setup/params/NvParWiz.h"

void RegisterParameterWindows()
{
    RegisterViewFactory(0, [](int drive) -> QWidget* { return new CParameterConfigurationView(drive); });
    RegisterViewFactory(1, [](int drive) -> QWidget* { return new CVariableConfigurationView(drive); });
    RegisterViewFactory(10, [](int drive) -> QWidget* {
        auto* wizard = new NvParWiz(drive);
        if (!wizard->Create(nullptr)) {
            delete wizard;
            return nullptr;
        }
        return wizard;
    });
}
