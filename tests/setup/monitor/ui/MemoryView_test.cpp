// The memory view in the running program against the simulated KEL drive:
// one more window per command, going to an address and to a symbol, a cell
// written and found in the drive's memory, an edit refused after a failed
// go-to, the timer stopped by a failed read; its menus, screenshots and no
// cut text in three languages.
#include "tests/setup/monitor/ui/ErrorShellFixture.h"

#include "platform/win/qt/QtHost.h"
#include "setup/model/NvMicroAddressList.h"
#include "setup/monitor/ErrorTexts.h"
#include "setup/monitor/ui/MemoryView.h"
#include "setup/ui/NvListCtrl.h"
#include "setup/ui/WindowKit.h"
#include "sim/drive/ControllerMemory.h"
#include "tests/support/qt/LanguageTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using errorui::ErrorShell;
using testsupport::FindControl;

NvMemView* Open(ErrorShell& shell)
{
    const std::vector<NvMemView*> before = shell.FindAll<NvMemView>();
    shell.shell.Frame().OnCommand(ID_MEMORY_VIEW);
    testsupport::ProcessEvents(50);
    const std::vector<NvMemView*> views = shell.FindAll<NvMemView>();
    if (views.size() != before.size() + 1)
        return nullptr;
    for (NvMemView* view : views)
        if (std::find(before.begin(), before.end(), view) == before.end())
            return view;
    return nullptr;
}

std::string Cell(NvMemView* view, int row, int column)
{
    const QTableWidgetItem* item = view->Table()->item(row, column);
    return item ? win::qt::FromQString(item->text()) : std::string();
}

void Commit(NvMemView* view, int row, int column, const std::string& text)
{
    NvListCtrl* table = view->Table();
    table->item(row, column)->setText(win::qt::ToQString(text));
    emit table->ValueCommitted(row, column);
    testsupport::ProcessEvents(20);
}

void SetMemory(ErrorShell& shell, uint32_t address, uint32_t value)
{
    shell.Simulator().With([&](drivesim::DriveModel& model) { model.Memory().WriteLittle(address, value, 4); });
}

uint32_t Memory(ErrorShell& shell, uint32_t address, int bytes)
{
    uint32_t value = 0;
    shell.Simulator().With([&](drivesim::DriveModel& model) { value = model.Memory().ReadLittle(address, bytes); });
    return value;
}

TEST(MemoryView, EachCommandOpensOneMoreAndNothingIsReadBeforeABlockIsChosen)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvMemView* first = Open(shell);
    ASSERT_NE(first, nullptr);
    NvMemView* second = Open(shell);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Cell(first, 0, 0), kUnreadAddress);
    EXPECT_EQ(first->Table()->objectName(), QString::number(kMemoryList));
    EXPECT_EQ(win::qt::FromQString(first->windowTitle()), ErrorText(kTextMemoryTitle));
    EXPECT_FALSE(first->Presenter().TimerRunning());
    // 57602 closes one of them.
    win::SendMessage(first->Id(), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.FindAll<NvMemView>().size() == 1; }));
    // WM_CLOSE the other; neither took a document slot.
    const win::WindowId secondId = second->Id();
    for (int slot = 0; slot < kDocTemplateCount; ++slot)
        EXPECT_NE(shell.Drive().GetDocWindow(slot), secondId) << slot;
    win::SendMessage(secondId, win::WM_CLOSE, 0, 0);
    EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.FindAll<NvMemView>().empty(); }));
}

TEST(MemoryView, GoesToAnAddressWritesACellAndFindsItInTheDrivesMemory)
{
    ErrorShell shell;
    SetMemory(shell, 0x4000, 0x12345678);
    ASSERT_TRUE(shell.Connect());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    testsupport::ProcessEvents(50);
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    shell.shell.dialogs.Answer("InputValue", {"4001"});
    view->OnCommand(kCommandMemoryGoTo);
    EXPECT_EQ(shell.shell.dialogs.RequestsOf("InputValue").back().arguments[1], "00000000");
    EXPECT_EQ(view->Presenter().Base(), 0x4000u);
    EXPECT_EQ(win::qt::FromQString(view->windowTitle()), "0x00004000");
    EXPECT_EQ(Cell(view, 0, 0), "00004000");
    EXPECT_EQ(Cell(view, 0, 1), "78563412");  // memory order
    EXPECT_EQ(view->Table()->rowCount(), 25);
    EXPECT_TRUE(view->Presenter().TimerRunning());

    // A 32-bit cell, hexadecimal: the bytes as typed, most significant first.
    Commit(view, 0, 2, "0A0B0C0D");
    EXPECT_EQ(Memory(shell, 0x4004, 4), 0x0D0C0B0Au);
    // A byte at position 2 writes the word holding it.
    view->OnCommand(kCommandMemoryBytes);
    EXPECT_EQ(view->Table()->columnCount(), 17);
    Commit(view, 1, 2, "EE");
    EXPECT_EQ(Memory(shell, 0x4008, 2) & 0xFF00u, 0xEE00u);
    // The timer shows the drive's memory again.
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return Cell(view, 0, 5) == "0A"; }));
}

TEST(MemoryView, GoesToASymbol)
{
    ErrorShell shell;
    SetMemory(shell, 0x4100, 0x000004D2);
    ASSERT_TRUE(shell.Connect());
    // The symbols of the demo drive's symbol file (DESCRIP/0602/s.p), read at connect.
    NvMicroAddressList* symbols = NvTarvikInfo::GetFirmwareSymbols(NvTarvikInfo::GetCurrentDrive());
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->GetCount(), 4);
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    shell.shell.dialogs.Answer("ChooseFromList", {"0"});
    view->OnCommand(kCommandMemoryFirstSymbols);
    const auto requests = shell.shell.dialogs.RequestsOf("ChooseFromList");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().arguments[0], "Dsp");
    EXPECT_EQ(win::qt::FromQString(view->windowTitle()), "speed_ref");
    EXPECT_EQ(Cell(view, 0, 0), "00004100");
    EXPECT_EQ(Cell(view, 0, 1), "D2040000");
    // A symbol's odd address is used as it is.
    shell.shell.dialogs.Answer("ChooseFromList", {"2"});
    view->OnCommand(kCommandMemoryFirstSymbols);
    EXPECT_EQ(view->Presenter().Base(), 16641u);
}

TEST(MemoryView, AfterAFailedGoToTheEditIsRefusedAndAFailedReadStopsTheTimer)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    testsupport::ProcessEvents(50);
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    shell.shell.dialogs.Answer("InputValue", {"4000"});
    view->OnCommand(kCommandMemoryGoTo);
    ASSERT_TRUE(view->Presenter().ShownBlockRead());

    drivesim::DriveFaults faults;
    faults.refusedNames = {"%V28"};
    shell.Simulator().SetFaults(faults);
    shell.shell.dialogs.Answer("InputValue", {"5000"});
    view->OnCommand(kCommandMemoryGoTo);
    EXPECT_EQ(view->Presenter().Base(), 0x5000u);
    EXPECT_EQ(Cell(view, 0, 0), "00004000");  // the table keeps what it showed
    const uint32_t before = Memory(shell, 0x5000, 4);
    const uint32_t shown = Memory(shell, 0x4000, 4);
    const size_t boxes = shell.boxes.texts.size();
    Commit(view, 0, 1, "11111111");
    EXPECT_EQ(Memory(shell, 0x5000, 4), before);
    EXPECT_EQ(Memory(shell, 0x4000, 4), shown);
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return shell.boxes.texts.size() > boxes; }));
    // The next tick fails too and stops the timer.
    ASSERT_TRUE(testsupport::ProcessEventsUntil([&] { return !view->Presenter().TimerRunning(); }));
    shell.Simulator().SetFaults({});
}

TEST(MemoryView, ASlowLineLeavesTheProgramRepainting)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    drivesim::DriveFaults faults;
    faults.slowAnswerMs = 300;
    shell.Simulator().SetFaults(faults);
    // A timer due while the block is read runs before the read ends.
    bool ranDuringRead = false;
    QTimer::singleShot(50, [&] { ranDuringRead = view->Presenter().Data().empty(); });
    shell.shell.dialogs.Answer("InputValue", {"4000"});
    view->OnCommand(kCommandMemoryGoTo);
    shell.Simulator().SetFaults({});
    testsupport::ProcessEvents(100);  // the timer has run either way
    EXPECT_TRUE(view->Presenter().ShownBlockRead());
    EXPECT_TRUE(ranDuringRead);
}

TEST(MemoryView, BelowLevel2TheViewIsReadOnly)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    shell.shell.dialogs.Answer("InputValue", {"4000"});
    view->OnCommand(kCommandMemoryGoTo);
    ASSERT_LT(NvTarvikInfo::GetAccessLevel(NvTarvikInfo::GetCurrentDrive()), kMemoryEditLevel);
    const uint32_t shown = Memory(shell, 0x4000, 4);
    Commit(view, 0, 1, "11111111");
    EXPECT_EQ(Memory(shell, 0x4000, 4), shown);
    NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
    testsupport::ProcessEvents(50);
    Commit(view, 0, 1, "11111111");
    EXPECT_EQ(Memory(shell, 0x4000, 4), 0x11111111u);
}

TEST(MemoryView, MenusByWhereTheClickLands)
{
    ErrorShell shell;
    ASSERT_TRUE(shell.Connect());
    NvMemView* view = Open(shell);
    ASSERT_NE(view, nullptr);
    view->show();
    testsupport::ProcessEvents(20);
    const QPoint table = view->Table()->mapTo(view, QPoint(0, 0));
    const auto commands = [](QMenu& menu) {
        std::vector<std::pair<int, bool>> entries;
        for (QAction* action : menu.actions())
            entries.emplace_back(action->objectName().toInt(), action->isChecked());
        return entries;
    };
    std::unique_ptr<QMenu> address = view->MakeContextMenu(table + QPoint(4, 10));
    EXPECT_EQ(address->objectName(), QString::number(kMemoryAddressMenu));
    EXPECT_EQ(commands(*address), (std::vector<std::pair<int, bool>>{{kCommandMemoryAddressFormat, true},
                                                                     {kCommandMemoryGoTo, false},
                                                                     {kCommandMemoryFirstSymbols, false},
                                                                     {kCommandMemorySecondSymbols, false}}));
    std::unique_ptr<QMenu> data =
        view->MakeContextMenu(table + QPoint(view->Table()->columnWidth(0) + 20, 10));
    EXPECT_EQ(data->objectName(), QString::number(kMemoryDataMenu));
    EXPECT_EQ(commands(*data), (std::vector<std::pair<int, bool>>{{kCommandMemoryBytes, false},
                                                                  {kCommandMemoryWords, false},
                                                                  {kCommandMemoryLongs, true},
                                                                  {kCommandMemoryDataFormat, true}}));
    EXPECT_EQ(win::qt::FromQString(data->actions()[0]->text()), ErrorText(kTextMemoryBytes));
    view->OnCommand(kCommandMemoryDataFormat);
    EXPECT_EQ(view->Table()->GetEditLimit(), 0);
    view->OnCommand(kCommandMemoryWords);
    EXPECT_EQ(view->Table()->columnCount(), 5);
    data = view->MakeContextMenu(table + QPoint(view->Table()->columnWidth(0) + 20, 10));
    EXPECT_EQ(commands(*data)[1], (std::pair<int, bool>{kCommandMemoryWords, true}));
    EXPECT_EQ(commands(*data)[3], (std::pair<int, bool>{kCommandMemoryDataFormat, false}));
}

TEST(MemoryView, ScreenshotsAndNoCutTextsInThreeLanguages)
{
    ErrorShell shell;
    SetMemory(shell, 0x4000, 0x41424344);
    ASSERT_TRUE(shell.Connect());
    for (int layout : {kCommandMemoryLongs, kCommandMemoryBytes}) {
        testsupport::ExpectWholeTextsInEachLanguage(
            {[&]() -> QWidget* {
                 NvMemView* view = Open(shell);
                 return view && view->parentWidget() ? view->parentWidget() : view;
             },
             [&](QWidget*) {
                 NvMemView* view = shell.Find<NvMemView>();
                 view->OnCommand(layout);
                 shell.shell.dialogs.Answer("InputValue", {"4000"});
                 view->OnCommand(kCommandMemoryGoTo);
                 testsupport::ProcessEvents(50);
             },
             [&](QWidget*) {
                 NvMemView* view = shell.Find<NvMemView>();
                 win::SendMessage(view->Id(), win::WM_APPNOTIFY, ID_FILE_CLOSE, 0);
                 testsupport::ProcessEventsUntil([&] { return shell.Find<NvMemView>() == nullptr; });
             }},
            layout == kCommandMemoryLongs ? "MemoryView" : "MemoryViewBytes");
    }
}

}  // namespace
