// Loading a whole DSC descriptor folder of 3000 parameters and 1000
// variables (with their texts, commands, errors, warnings and hardware texts)
// into a drive record. Bound: 30 ms per load.
#include "bench/GeneratedDescriptors.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::GeneratedFolder;

void BM_LoadDescriptor(benchmark::State& state)
{
    static GeneratedFolder folder;
    if (!folder.Ready()) {
        state.SkipWithError("cannot create the temporary folder");
        return;
    }
    NvDriveInfo drive;
    drive.m_Family = FamilyKEL;
    drive.m_SoftwareVersion = "V06.02";
    drive.m_VersionFolder = "0602";
    for (auto _ : state) {
        const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH");
        if (!result.Succeeded()) {
            state.SkipWithError(result.Describe().c_str());
            return;
        }
        benchmark::DoNotOptimize(drive.m_Groups.GetGroupCount());
    }
    int parameters = 0;
    int variables = 0;
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        parameters += drive.m_Groups.GetGroupAt(g)->GetParameterCount(3, 3);
        variables += drive.m_Groups.GetGroupAt(g)->GetVariableCount(3, 3);
    }
    state.counters["parameters"] = parameters;
    state.counters["variables"] = variables;
}

BENCHMARK(BM_LoadDescriptor)->Unit(benchmark::kMillisecond);

}  // namespace
