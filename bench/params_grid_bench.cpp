// The grids offscreen, the paint included: an NvGridOfItems of 1000 rows
// filled (bound row by row) and refreshed over the KEL demo descriptor,
// bound 50 ms each; an NvGridCtrl of 1000 x 4 text cells filled, bound 30 ms.
#include "platform/win/paths.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/grid/NvGridOfItems.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 1000;

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_params_grid";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The demo descriptor of the program folder in drive 0.
bool LoadDemoDrive()
{
    static const bool loaded = [] {
        win::SetProgramFolder(TARVIK_SOURCE_DIR "/data");
        NvTarvikInfo::LoadSettings();
        if (g_Drives.GetCount() < 1)
            g_Drives.SetSize(1);
        NvDriveInfo* drive = g_Drives.GetAt(0);
        drive->m_VersionFolder = "0602";
        return drive->LoadDescriptor("ENGLISH").Succeeded();
    }();
    return loaded;
}

// Grabbing paints every visible cell.
void Paint(QWidget& widget)
{
    benchmark::DoNotOptimize(widget.grab());
}

void BM_GridOfItemsFill(benchmark::State& state)
{
    Application();
    if (!LoadDemoDrive()) {
        state.SkipWithError("demo descriptor not loaded");
        return;
    }
    const char* names[] = {"PP159", "SP1", "CP20", "AP4"};
    for (auto _ : state) {
        NvGridOfItems grid;
        grid.resize(300, 600);
        for (int row = 0; row < kRows; ++row)
            grid.AddItem(0, names[row % 4], row % 8 % 2, 0);
        Paint(grid);
    }
}
BENCHMARK(BM_GridOfItemsFill)->Unit(benchmark::kMillisecond);

void BM_GridOfItemsRefresh(benchmark::State& state)
{
    Application();
    if (!LoadDemoDrive()) {
        state.SkipWithError("demo descriptor not loaded");
        return;
    }
    const char* names[] = {"PP159", "SP1", "CP20", "AP4"};
    NvGridOfItems grid;
    grid.resize(300, 600);
    for (int row = 0; row < kRows; ++row)
        grid.AddItem(0, names[row % 4], row % 8 % 2, 0);
    for (auto _ : state) {
        grid.Refresh(-1);
        Paint(grid);
    }
}
BENCHMARK(BM_GridOfItemsRefresh)->Unit(benchmark::kMillisecond);

void BM_GridCtrlFill(benchmark::State& state)
{
    Application();
    for (auto _ : state) {
        NvGridCtrl grid;
        grid.resize(400, 600);
        for (int c = 0; c < 4; ++c)
            grid.InsertColumn(c, "Column " + std::to_string(c));
        for (int row = 0; row < kRows; ++row) {
            grid.InsertRow(row, std::to_string(row));
            for (int c = 1; c < 4; ++c)
                grid.SetCellEdit(row, c, std::to_string(row * c).c_str());
        }
        grid.AutoSizeColumns();
        Paint(grid);
    }
}
BENCHMARK(BM_GridCtrlFill)->Unit(benchmark::kMillisecond);

}  // namespace
