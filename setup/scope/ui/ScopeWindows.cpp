#include "setup/scope/ui/ScopeWindows.h"

void RegisterScopeWindows()
{
}
