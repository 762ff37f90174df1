#pragma once
// The optional capture post-processing library, Scopefix.so of the program
// folder (never the library search path). Its export
//     extern "C" void Scopefix(double* channel1, double* channel2, int samples);
// may change the live channels' raw samples in place; either pointer is
// null when that channel has no samples. A missing library or export is
// silent: the capture is used as it is.
#include "platform/win/library.h"

#include <string>

namespace scope {

inline constexpr const char* kPluginName = "Scopefix";
inline constexpr const char* kPluginExport = "Scopefix";

class ScopePlugin {
public:
    using Function = void(double*, double*, int);

    // Scopefix.so of the program folder; false when it is not there.
    bool LoadFromProgramFolder();
    // A library at an absolute path (tests).
    bool Load(const std::string& absolutePath);
    bool IsLoaded() const { return library_.IsLoaded(); }
    // Looks the export up at every call, as a library may lack it.
    void Apply(double* channel1, double* channel2, int samples) const;

private:
    win::Library library_;
};

}  // namespace scope
