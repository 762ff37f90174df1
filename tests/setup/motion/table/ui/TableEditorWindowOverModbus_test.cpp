// The table editor's window over a Modbus RTU link to the simulated BEX
// drive: the whole table and the selected blocks written by the toolbar's
// buttons reach the drive's registers, blocks beyond the sixteen of the
// native file included. The drive's record is connected by the core alone
// (no main frame), and the window made by the kit as the shell makes it.
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/table/TableStrings.h"
#include "setup/motion/table/ui/NvTableEditorFrm.h"
#include "setup/motion/table/ui/NvTableEditorGrid.h"
#include "setup/motion/table/ui/NvTableEditorView.h"
#include "setup/motion/table/ui/TableWindows.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/WindowKit.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using Words = std::array<uint16_t, kTableBlockWords>;

Words Pack(const NvTableBlockInfo& block)
{
    Words words{};
    NvTarvikInfo::PackRow(block, words.data());
    return words;
}

class TableEditorWindowOverModbus : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestApplication();
        testsupport::UseLanguageLibrary("ENGLISH");
        win::SetHost(&qtHost);
        ResetWindowFactories();
        RegisterMotionTableWindows();
        ASSERT_TRUE(sim.Attach("bex-modbus", coretest::Route::InProcess));
        ASSERT_EQ(sim.Open(), 0);
        NvDriveInfo& drive = Drive();
        drive.m_Family = FamilyBEX;
        drive.m_SoftwareVersion = "V01.05";
        drive.m_VersionFolder = "BEX0105";
        drive.m_IsMcFamily = true;
        const DescriptorLoadResult loaded = drive.LoadDescriptor("ENGLISH");
        ASSERT_TRUE(loaded.Succeeded()) << loaded.Describe();
        drive.m_ConnStatus = 1;
        NvTarvikInfo::SetConnectionStatus(1);
        // Block 6 of the drive: STOP, END; the editor shows it once it read the table.
        const Words stopEnd{0, 5, 0, 0, 0, 0, 0x0102, 0, 0, 0, 1, 254};
        sim.Simulator().With([&](drivesim::DriveModel& model) { model.SetTableBlock(5, stopEnd); });
        window.reset(MakeDocumentWindow(6, 0));
        ASSERT_NE(window, nullptr);
        window->show();
        view = dynamic_cast<NvTableEditorView*>(window->GetActiveView());
        ASSERT_NE(view, nullptr);
        // The table is read at the first show.
        ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !DriveIoRunner::IsRunning() && Opened(); }));
    }
    void TearDown() override
    {
        window.reset();
        testsupport::ProcessEvents(20);
        ResetWindowFactories();
        win::SetHost(&sim.host);
    }

    bool Opened() const { return view && view->BlockGrid()->GetCellText(5, kColumnMode) == "STOP"; }
    NvDriveInfo& Drive() { return *g_Drives.GetAt(0); }
    Words DriveBlock(int row)
    {
        Words words{};
        sim.Simulator().With([&](drivesim::DriveModel& model) { words = model.GetTableBlock(row); });
        return words;
    }
    void EnterCell(int row, int column, const std::string& text)
    {
        view->BlockGrid()->SetCellText(row, column, text);
        win::SendMessage(view->Id(), WM_NVGRIDCTRL_EDIT_CHANGED, GridCellParam(row, column),
                         static_cast<win::LPARAM>(view->BlockGrid()->Id()));
    }
    bool Press(int command)
    {
        auto* frame = dynamic_cast<NvTableEditorFrm*>(window.get());
        if (!frame || !frame->ToolBar())
            return false;
        frame->UpdateToolBar();
        for (QAction* action : frame->ToolBar()->actions())
            if (action->objectName() == QString::number(command) && action->isEnabled()) {
                action->trigger();
                testsupport::ProcessEvents(20);
                return true;
            }
        return false;
    }

    coretest::SimulatedDrive sim;
    win::qt::QtHost qtHost;
    testsupport::BoxAnswerer boxes;
    std::unique_ptr<CMDIChildWnd> window;
    NvTableEditorView* view = nullptr;
};

TEST_F(TableEditorWindowOverModbus, TheWholeTableAndTheSelectedBlocksReachTheDrive)
{
    // Blocks 1 -> 2 -> 20 (END): block 20 lies beyond the native file's sixteen.
    for (int row : {0, 1, 19})
        EnterCell(row, kColumnMode, "ABSOLUTE");
    EnterCell(1, kColumnNext, "20");
    EnterCell(19, kColumnNext, "END");
    EnterCell(19, kColumnPosition, "3.25");
    ASSERT_TRUE(Press(kCommandWriteTable));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return view->BlockGrid()->GetCellText(19, kColumnNumber) == "20"; }));
    for (int row = 0; row < NvTableInfo::kBlockCount; ++row)
        EXPECT_EQ(DriveBlock(row), Pack(*Drive().m_Table.GetBlock(row))) << row;
    EXPECT_TRUE(boxes.texts.empty());

    // Write selected sends the selected block alone; the others stay marked.
    EnterCell(0, kColumnTime, "200");
    EnterCell(1, kColumnTime, "300");
    view->BlockGrid()->selectionModel()->select(view->BlockGrid()->model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(Press(kCommandWriteSelected));
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return DriveBlock(1) == Pack(*Drive().m_Table.GetBlock(1)); }));
    EXPECT_NE(DriveBlock(0), Pack(*Drive().m_Table.GetBlock(0)));
    EXPECT_EQ(view->BlockGrid()->GetCellText(0, kColumnNumber), "1 *");
    EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
