// The editor's commands over recorded services: what reaches the drive,
// which boxes show and which rows are shown again.
#include "setup/motion/table/TableEditor.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/motion/table/TableCoreServices.h"

#include "platform/win/messagebox.h"
#include "setup/model/DriveFamily.h"
#include "setup/motion/table/TableFile.h"
#include "tests/setup/motion/table/TableFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using tabletest::DistinctBlock;
using testsupport::TempDir;

struct Box {
    std::string text;
    std::string caption;
    uint32_t flags;
};

// Services that keep the table here and play the core's Modbus transfer:
// a write sends the blocks not in step and marks them.
struct Recorder {
    NvTableInfo table;
    TableDriveFacts facts{1, 2, FamilyBEX, 105, false};
    std::vector<Box> boxes;
    std::vector<int> changedRows;
    int allRows = 0;
    std::vector<std::vector<int>> writes;  // blocks sent by each whole write
    std::vector<std::vector<int>> rowWrites;
    std::vector<int> unsent;
    int reads = 0;
    int writeResult = 1;
    std::vector<bool> mainWindow;

    TableEditorServices Services()
    {
        TableEditorServices s;
        s.table = [this] { return &table; };
        s.facts = [this] { return facts; };
        s.parameterText = [](const std::string& m) -> std::optional<std::string> {
            if (m == "PP55")
                return "16";
            if (m == "PP49")
                return "10";
            if (m == "PP50")
                return "-10";
            return std::nullopt;
        };
        s.readTable = [this](NvTableInfo& t) {
            ++reads;
            for (int n = 0; n < t.GetCount(); ++n)
                t.GetBlock(n)->m_InDrive = 1;
            return 1;
        };
        s.writeTable = [this](NvTableInfo& t, std::vector<int>* notSent) {
            std::vector<int> sent;
            for (int n = 0; n < t.GetCount(); ++n) {
                if (t.GetBlock(n)->m_InDrive != 1) {
                    sent.push_back(n);
                    t.GetBlock(n)->m_InDrive = 1;
                }
            }
            writes.push_back(sent);
            if (notSent)
                *notSent = unsent;
            return writeResult;
        };
        s.writeRows = [this](const std::vector<int>& rows, NvTableInfo&) {
            rowWrites.push_back(rows);
            return 1;
        };
        s.enableMainWindow = [this](bool enable) { mainWindow.push_back(enable); };
        s.messageBox = [this](const std::string& text, const std::string& caption, uint32_t flags) {
            boxes.push_back({text, caption, flags});
        };
        s.string = [](int id) { return "<" + std::to_string(id) + ">"; };
        s.rowChanged = [this](int row) { changedRows.push_back(row); };
        s.allRowsChanged = [this] { ++allRows; };
        return s;
    }
};

TEST(TableEditorWrite, ABadSuccessorIsNamedAndNothingIsSent)
{
    Recorder r;
    r.table = tabletest::TableOf({{1}, {2}, {3, kNextNumbered, 50}});
    TableEditor editor(r.Services());
    editor.WriteTable();
    EXPECT_TRUE(r.writes.empty());
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, "<50407> 3");
    EXPECT_EQ(r.boxes[0].caption, "Error");
    EXPECT_EQ(r.boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
}

TEST(TableEditorWrite, AGoodTableIsSentAndShownAgain)
{
    Recorder r;
    r.table = tabletest::TableOf({{1}, {2, kNextEnd}});
    TableEditor editor(r.Services());
    editor.WriteTable();
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.allRows, 1);
    EXPECT_TRUE(r.boxes.empty());

    // A failed write (reported by the core) keeps the rows as they are.
    r.writeResult = 0;
    editor.WriteTable();
    EXPECT_EQ(r.allRows, 1);
    EXPECT_TRUE(r.boxes.empty());
}

TEST(TableEditorWrite, BlocksThatTheDriveFileCannotCarryAreNamed)
{
    Recorder r;
    r.facts.protocol = 1;
    r.table = tabletest::TableOf({{1, kNextEnd}});
    r.unsent = {16, 17, 18, 22, 127};
    TableEditor editor(r.Services());
    editor.WriteTable();
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, "<50409>");  // the test's string has no field
    r.boxes.clear();
    TableEditorServices services = r.Services();
    services.string = [](int id) { return id == kStringBlocksNotSent ? std::string("not sent: %s.") : std::string(); };
    TableEditor named(std::move(services));
    named.WriteTable();
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, "not sent: 17-19, 23, 128.");
    EXPECT_EQ(r.boxes[0].flags & win::MB_ICONMASK, win::MB_ICONWARNING);
}

TEST(TableEditorWrite, UndoAfterAWriteSendsTheRestoredBlock)
{
    Recorder r;
    for (int n = 0; n < r.table.GetCount(); ++n)
        r.table.GetBlock(n)->m_InDrive = 1;  // as read from the drive
    for (int n = 0; n < 6; ++n)
        *r.table.GetBlock(n) = DistinctBlock(n);
    r.table.GetBlock(5)->m_NextKind = kNextEnd;
    for (int n = 0; n < 5; ++n) {
        r.table.GetBlock(n)->m_NextKind = kNextFollowing;
        r.table.GetBlock(n)->m_NextBlock = n + 2;
        r.table.GetBlock(n)->m_IncrCnt = 0;
        r.table.GetBlock(n)->m_CondJmp = 0;
    }
    r.table.GetBlock(5)->m_IncrCnt = 0;
    r.table.GetBlock(5)->m_CondJmp = 0;
    TableEditor editor(r.Services());
    editor.Copy({0}, true);
    editor.Paste({4}, true);
    editor.WriteTable();
    ASSERT_EQ(r.writes.back(), (std::vector<int>{4}));
    editor.Undo();
    EXPECT_EQ(editor.Row(4).cells[kColumnNumber].text, "5 *");
    editor.WriteTable();
    EXPECT_EQ(r.writes.back(), (std::vector<int>{4}));
}

TEST(TableEditorCommands, WriteSelectedGoesOverModbusOnly)
{
    Recorder r;
    TableEditor editor(r.Services());
    editor.WriteSelected({7, 3, 7, 200});
    ASSERT_EQ(r.rowWrites.size(), 1u);
    EXPECT_EQ(r.rowWrites[0], (std::vector<int>{3, 7}));
    EXPECT_EQ(r.changedRows.size(), 0u);
    EXPECT_EQ(r.allRows, 0);
    r.facts.protocol = 0;
    editor.WriteSelected({3});
    EXPECT_EQ(r.rowWrites.size(), 1u);
}

TEST(TableEditorCommands, EnableStates)
{
    const struct {
        int command;
        int status;
        int protocol;
        bool monitor;
        bool active;
        bool enabled;
        bool checked;
    } cases[] = {
        {kCommandWriteTable, 1, 0, false, true, true, false},  {kCommandWriteTable, 0, 0, false, true, false, false},
        {kCommandReadTable, 3, 2, false, true, false, false},  {kCommandMonitor, 1, 0, true, true, true, true},
        {kCommandMonitor, 0, 0, false, true, false, false},    {kCommandWriteSelected, 1, 2, false, true, true, false},
        {kCommandWriteSelected, 1, 3, false, true, true, false}, {kCommandWriteSelected, 1, 1, false, true, false, false},
        {kCommandWriteSelected, 0, 2, false, true, false, false}, {kCommandLoadTable, 0, 0, false, false, true, false},
        {kCommandSaveTable, 2, 0, false, false, true, false},  {kCommandResetTable, 0, 0, false, false, true, false},
        {kCommandEditUndo, 0, 0, false, true, true, false},    {kCommandEditPaste, 1, 0, false, false, false, false},
        {kCommandEditCopy, 1, 2, false, true, true, false},
    };
    for (const auto& c : cases) {
        Recorder r;
        r.facts.connectionStatus = c.status;
        r.facts.protocol = c.protocol;
        TableEditor editor(r.Services());
        const TableCommandState state = editor.CommandState(c.command, c.monitor, c.active);
        EXPECT_EQ(state.enabled, c.enabled) << c.command << " status " << c.status << " protocol " << c.protocol;
        EXPECT_EQ(state.checked, c.checked) << c.command;
    }
}

TEST(TableEditorCommands, ResetMarksEveryBlockAndCannotBeUndone)
{
    Recorder r;
    *r.table.GetBlock(3) = DistinctBlock(3);
    TableEditor editor(r.Services());
    editor.Clear({3}, true);
    editor.ResetTable();
    for (int n = 0; n < r.table.GetCount(); ++n) {
        EXPECT_EQ(r.table.GetBlock(n)->m_PosMode, kModeUnused);
        EXPECT_EQ(r.table.GetBlock(n)->m_NextBlock, n + 2);
        EXPECT_EQ(editor.Row(n).cells[kColumnNumber].text, std::to_string(n + 1) + " *");
    }
    EXPECT_EQ(r.allRows, 1);
    EXPECT_EQ(editor.Clipboard().UndoList().size(), 1u);  // only the clear
}

TEST(TableEditorCommands, EditCommandsNeedTheGridsFocus)
{
    Recorder r;
    *r.table.GetBlock(0) = DistinctBlock(0);
    TableEditor editor(r.Services());
    editor.Copy({0}, false);
    editor.Cut({0}, false);
    editor.Clear({0}, false);
    editor.Paste({1}, false);
    EXPECT_EQ(r.table.GetBlock(0)->m_PosMode, DistinctBlock(0).m_PosMode);
    EXPECT_TRUE(editor.Clipboard().UndoList().empty());
    EXPECT_TRUE(editor.Clipboard().Clipboard().m_Blocks.empty());
    editor.Cut({0}, true);
    EXPECT_EQ(r.changedRows, (std::vector<int>{0}));
}

TEST(TableEditorCells, ARefusedEntryShowsItsMessageAndTheStoredValue)
{
    Recorder r;
    r.table.GetBlock(0)->m_PosMode = kModeAbsolute;
    r.table.GetBlock(0)->m_InDrive = 1;
    TableEditor editor(r.Services());
    CellEntry entry;
    entry.text = "11";
    const CellEditResult result = editor.EditCell(0, kColumnPosition, entry);
    EXPECT_FALSE(result.stored);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, "<50401>");
    EXPECT_EQ(r.boxes[0].caption, kTableDefaultCaption);
    EXPECT_EQ(r.changedRows, (std::vector<int>{0}));
    EXPECT_EQ(editor.Row(0).cells[kColumnNumber].text, "1 *");
    EXPECT_EQ(editor.Row(0).cells[kColumnPosition].text, "0.0000");
}

TEST(TableEditorOpen, ReadsTheTableOnlyWhenConnected)
{
    Recorder r;
    TableEditor editor(r.Services());
    editor.Open();
    EXPECT_EQ(r.reads, 1);
    EXPECT_EQ(r.mainWindow, (std::vector<bool>{false, true}));
    EXPECT_EQ(r.allRows, 1);
    EXPECT_EQ(editor.Row(0).cells[kColumnNumber].text, "1");

    Recorder offline;
    offline.facts.connectionStatus = 0;
    TableEditor other(offline.Services());
    other.Open();
    EXPECT_EQ(offline.reads, 0);
    EXPECT_TRUE(offline.mainWindow.empty());
}

TEST(TableEditorFiles, BoxesOfRefusedFilesAndTheRowsShownEitherWay)
{
    TempDir dir;
    Recorder r;
    r.facts.versionNumber = 102;  // takes 1.0 files only
    *r.table.GetBlock(2) = DistinctBlock(2);
    TableEditor editor(r.Services());
    const std::string tooNew =
        dir.Write("new.tbl", "[FILE_TYPE_INFO]\r\nVersion=2.0\r\nTipoFichero=Table Blocks Definition File\r\n");
    EXPECT_EQ(editor.LoadFile(tooNew), kTableFileTooNew);
    EXPECT_EQ(editor.LoadFile(dir / "missing.tbl"), kTableFileBad);
    ASSERT_EQ(r.boxes.size(), 2u);
    EXPECT_EQ(r.boxes[0].text, "<50406>");
    EXPECT_EQ(r.boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
    EXPECT_EQ(r.boxes[1].text, "Error");
    EXPECT_EQ(r.boxes[1].caption, kTableDefaultCaption);
    EXPECT_EQ(r.allRows, 2);
    EXPECT_EQ(r.table.GetBlock(2)->m_PosMode, DistinctBlock(2).m_PosMode);

    ASSERT_TRUE(editor.SaveFile(dir / "saved.tbl"));
    r.table.GetBlock(2)->m_PosMode = kModeUnused;
    EXPECT_EQ(editor.LoadFile(dir / "saved.tbl"), kTableFileLoaded);
    EXPECT_EQ(r.table.GetBlock(2)->m_PosMode, DistinctBlock(2).m_PosMode);
    EXPECT_EQ(editor.Row(2).cells[kColumnNumber].text, "3 *");
    EXPECT_EQ(r.boxes.size(), 2u);
}

TEST(TableEditorFiles, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string folder = dir.MakeFolder("ro");
    const std::string path = dir.Write("ro/table.tbl", "old content");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);
    const bool reported = testsupport::RunUnprivileged([&] {
        Recorder r;
        TableEditor editor(r.Services());
        return !editor.SaveFile(path) && r.boxes.size() == 1 && r.boxes[0].text == "<50419>" &&
               (r.boxes[0].flags & win::MB_ICONMASK) == win::MB_ICONERROR;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(reported);
    EXPECT_EQ(dir.Read("ro/table.tbl"), "old content");
}

}  // namespace

namespace {

// The table lives in the drive record: a view closed and opened again
// shows it as it was left.
TEST(TableEditorDriveRecord, ReopeningShowsTheTableAsItWasLeft)
{
    NvTarvikInfo::ResetProcessState();
    g_Drives.SetSize(1);
    g_Drives.GetAt(0)->m_Family = FamilyBEX;
    g_Drives.GetAt(0)->m_SoftwareVersion = "V01.05";
    {
        TableEditor first(TableEditorServicesFor(0, 0));
        EXPECT_EQ(first.ColumnCount(), 12);
        EXPECT_EQ(first.Row(0).cells[kColumnMode].text, "");
        CellEntry mode;
        mode.text = "STOP";
        first.EditCell(0, kColumnMode, mode);
    }
    TableEditor second(TableEditorServicesFor(0, 0));
    EXPECT_EQ(second.Row(0).cells[kColumnMode].text, "STOP");
    EXPECT_EQ(second.Row(0).cells[kColumnNumber].text, "1 *");
    EXPECT_EQ(second.Row(0).cells[kColumnEvent].text, "INTPOS");
    // Offline: no read on opening, the write commands are off.
    second.Open();
    EXPECT_FALSE(second.CommandState(kCommandWriteTable, false, true).enabled);
    EXPECT_EQ(second.Row(0).cells[kColumnMode].text, "STOP");
    NvTarvikInfo::ResetProcessState();
}

}  // namespace
