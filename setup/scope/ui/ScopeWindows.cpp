#include "setup/scope/ui/ScopeWindows.h"

#include "setup/scope/ui/COsciloWnd.h"
#include "setup/ui/WindowKit.h"

namespace {

// Document template 2: the oscilloscope, in the plain child frame.
constexpr int kScopeTemplate = 2;

}  // namespace

void RegisterScopeWindows()
{
    RegisterViewFactory(kScopeTemplate, [](int drive) -> QWidget* { return new COsciloWnd(drive); });
}
