#include "setup/scope/ScopePlugin.h"

namespace scope {

bool ScopePlugin::LoadFromProgramFolder()
{
    return library_.LoadFromProgramFolder(kPluginName);
}

bool ScopePlugin::Load(const std::string& absolutePath)
{
    return library_.Load(absolutePath);
}

void ScopePlugin::Apply(double* channel1, double* channel2, int samples) const
{
    if (samples <= 0 || (!channel1 && !channel2))
        return;
    if (Function* function = library_.Function<Function>(kPluginExport))
        function(channel1, channel2, samples);
}

}  // namespace scope
