#include "setup/scope/ui/ScopeGraphPage.h"

#include <utility>

namespace {

ScopeGraphPageFactory& Factory()
{
    static ScopeGraphPageFactory factory;
    return factory;
}

}  // namespace

void SetScopeGraphPageFactory(ScopeGraphPageFactory factory)
{
    Factory() = std::move(factory);
}

ScopeGraphPage* MakeScopeGraphPage(QWidget* parent)
{
    return Factory() ? Factory()(parent) : nullptr;
}
