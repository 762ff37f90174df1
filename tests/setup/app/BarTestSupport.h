#pragma once
// What the bar tests share: the simulated KEL drive, connected with its
// descriptors loaded, and the notifications the main window got.
#include "setup/model/DescriptorLoader.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace bartest {

using Notice = std::pair<uint32_t, win::LPARAM>;

// Drive 0 opened on the kel-axis profile's link (whatever peer factory is
// installed), its descriptors loaded in English, the status connected.
inline void ConnectKelDrive(coretest::SimulatedDrive& sim)
{
    sim.Drive().m_VersionFolder = "0602";
    ASSERT_TRUE(sim.Drive().LoadDescriptor("ENGLISH").Succeeded());
    ASSERT_EQ(sim.Open(), 0);
    g_ConnStatus = kConnected;
}

// The WM_APPNOTIFY codes and arguments in arrival order, without the task
// pane's APPN_TASKSCHANGED.
inline std::vector<Notice> Notices(const coretest::RecordingWindow& window)
{
    std::vector<Notice> notices;
    for (const coretest::RecordingWindow::Message& m : window.Messages())
        if (m.msg == win::WM_APPNOTIFY && m.wParam != APPN_TASKSCHANGED)
            notices.push_back({static_cast<uint32_t>(m.wParam), m.lParam});
    return notices;
}

// Delivers what is queued, then forgets the notifications and boxes so far.
inline void ClearRecords(coretest::SimulatedDrive& sim)
{
    sim.Pump();
    sim.MainWindow().Clear();
    sim.host.ClearBoxes();
}

}  // namespace bartest
