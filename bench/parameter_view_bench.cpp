// The parameter table view on the generated descriptor folder of 3000
// parameters (bench/GeneratedDescriptors.h), offline, under offscreen Qt,
// paint included: filling the list with all groups (bound 100 ms), changing
// to one group and sorting all rows by name (bound 30 ms each).
#include "bench/GeneratedDescriptors.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/CParameterConfigurationView.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct ViewRig {
    ViewRig()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench_parameter_view";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        host = std::make_unique<win::qt::QtHost>();
        win::SetHost(host.get());
        if (g_Drives.GetCount() < 1)
            g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
        NvDriveInfo* drive = g_Drives.GetAt(0);
        drive->m_Family = FamilyKEL;
        drive->m_SoftwareVersion = "V06.02";
        drive->m_VersionFolder = "0602";
        drive->m_DriveKind = 1;    // axis
        drive->m_AccessLevel = 3;  // every parameter listed
        loaded = drive->LoadDescriptor("ENGLISH").Succeeded();
        view = std::make_unique<CParameterConfigurationView>(0);
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
    }
    void Select(int entry)
    {
        auto* groups = view->findChild<QComboBox*>(QStringLiteral("1155"));
        groups->setCurrentIndex(entry);
        emit groups->activated(entry);
    }
    int Entries() { return view->findChild<QComboBox*>(QStringLiteral("1155"))->count(); }
    void Paint() { view->repaint(); }
    int Rows() { return view->findChild<QTableView*>(QStringLiteral("1021"))->model()->rowCount(); }

    benchdata::GeneratedFolder folder;
    std::unique_ptr<win::qt::QtHost> host;
    bool loaded = false;
    std::unique_ptr<CParameterConfigurationView> view;
};

ViewRig& Rig()
{
    static ViewRig rig;
    return rig;
}

void BM_FillAllGroups(benchmark::State& state)
{
    ViewRig& rig = Rig();
    if (!rig.loaded)
        return state.SkipWithError("the generated folder did not load");
    for (auto _ : state) {
        state.PauseTiming();
        rig.Select(0);  // one group first, outside the timing
        state.ResumeTiming();
        rig.Select(rig.Entries() - 1);
        rig.Paint();
    }
    state.counters["rows"] = rig.Rows();
}

void BM_GroupChange(benchmark::State& state)
{
    ViewRig& rig = Rig();
    if (!rig.loaded)
        return state.SkipWithError("the generated folder did not load");
    int entry = 0;
    for (auto _ : state) {
        rig.Select(entry);
        rig.Paint();
        entry = (entry + 1) % (rig.Entries() - 1);
    }
    state.counters["rows"] = rig.Rows();
}

void BM_SortByName(benchmark::State& state)
{
    ViewRig& rig = Rig();
    if (!rig.loaded)
        return state.SkipWithError("the generated folder did not load");
    rig.Select(rig.Entries() - 1);
    int column = 0;
    for (auto _ : state) {
        // Alternate columns so each sort changes the order.
        column = column == 1 ? 0 : 1;
        rig.view->OnColumnClick(column);
        rig.Paint();
    }
    state.counters["rows"] = rig.Rows();
}

BENCHMARK(BM_FillAllGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

}  // namespace
