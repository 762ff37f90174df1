#include "setup/monitor/ui/ErrorWindows.h"

#include "setup/monitor/ui/ErrorView.h"
#include "setup/monitor/ui/MemoryView.h"
#include "setup/ui/WindowKit.h"

void RegisterErrorWindows()
{
    RegisterViewFactory(4, [](int drive) -> QWidget* {
        auto* view = new NvErrorView(drive);
        if (!view->Create(nullptr)) {
            delete view;
            return nullptr;
        }
        return view;
    });
    RegisterViewFactory(5, [](int drive) -> QWidget* { return new NvMemView(drive); });
}
