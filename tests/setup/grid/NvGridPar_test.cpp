// The single-item grid over the KEL demo drive, offline and against the
// in-process simulator: what it shows per style, what an edit writes, the
// stored value after a refused write, variables read only while connected,
// its messages, its tool tip and the set menu.
#include "platform/vcom/LineTiming.h"
#include "setup/ui/CComboInListView.h"
#include "setup/model/ParameterKinds.h"
#include "setup/grid/NvGridPar.h"
#include "setup/grid/NvGridParBitABit.h"
#include "tests/setup/app/DropDownTestSupport.h"
#include "tests/setup/grid/GridTestSupport.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using gridtest::Message;

struct GridParTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        sim.Drive().m_VersionFolder = "0602";
        ASSERT_TRUE(sim.Drive().LoadDescriptor("ENGLISH").Succeeded());
        testsupport::UseLanguage("ENGLISH");
        sim.Simulator().SetLog([this](const std::string& line) { requests.push_back(line); });
    }
    void Connect()
    {
        ASSERT_EQ(sim.Open(), 0);
        g_ConnStatus = kConnected;
        NvTarvikInfo::ReadParameterStream(0);
        requests.clear();
    }
    NvGridPar* Bound(const std::string& name, int style = kGridParDefaultStyle, int set = 0)
    {
        auto* grid = page.Add<NvGridPar>(1300 + static_cast<int>(page.findChildren<NvGridPar*>().size()));
        grid->SetStyle(style);
        grid->Bind(0, name, set);
        page.show();
        return grid;
    }
    std::string Stored(const std::string& name, int set = 0)
    {
        std::string value;
        NvTarvikInfo::GetParameterText(0, value, name, set);
        return value;
    }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        sim.Simulator().With([&](drivesim::DriveModel& m) { m.Read(name, value); });
        return value;
    }
    bool app = (testsupport::TestApplication(), true);
    coretest::SimulatedDrive sim;
    gridtest::TestPage page;
    std::vector<std::string> requests;
    const uint32_t changed = VN_GRIDPAR_CHANGED;
};

TEST_F(GridParTest, ListedValuesShowPerStyleAndAnUnlistedValueShowsItself)
{
    std::string one = "1";
    NvTarvikInfo::SetParameter(0, one, "AP4", 0);
    auto* numeric = dynamic_cast<CVParameter*>(NvTarvikInfo::FindItem(0, "AP4"));
    ASSERT_NE(numeric, nullptr);
    ASSERT_EQ(numeric->GetEnumCount(), 3);
    for (int style : {0x31, 0x21, 0x11}) {
        SCOPED_TRACE(style);
        NvGridPar* grid = Bound("AP4", style);
        ASSERT_EQ(grid->Refresh(), 1);
        for (int i = 0; i < 3; ++i) {
            const std::string value = numeric->GetEnumValueText(i);
            const std::string text = numeric->GetEnumText(i);
            const std::string expect = style == 0x31 ? value + " " + text : style == 0x21 ? text : value;
            EXPECT_EQ(grid->Options()[i], expect);
        }
        const int chosen = numeric->FindEnumValue(Stored("AP4"));
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(grid->GetCellText(0, 1), grid->Options()[chosen]);
        EXPECT_EQ(grid->Cell(0, 1)->Type, GCT_COMBO);
    }
    // A stored value that no option lists: its own text, nothing chosen in
    // the drop-down.
    numeric->SetValueText("5", false, 0);
    ASSERT_EQ(numeric->FindEnumValue("5"), -1) << "the fixture needs an unlisted value";
    NvGridPar* grid = Bound("AP4");
    grid->Refresh();
    EXPECT_EQ(grid->GetCellText(0, 1), Stored("AP4"));
    gridtest::Focus(grid);
    gridtest::Key(grid, Qt::Key_Return);
    auto* combo = gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1);
    gridtest::Key(combo, Qt::Key_Escape);
}

TEST_F(GridParTest, ChosenOptionWritesTheListedValueToTheDrive)
{
    Connect();
    NvGridPar* grid = Bound("AP4");
    auto* numeric = dynamic_cast<CVParameter*>(NvTarvikInfo::FindItem(0, "AP4"));
    grid->Refresh();
    sim.Pump();
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, 0, 0}}));  // posted
    page.messages.clear();
    const int option = numeric->FindEnumValue(DriveValue("AP4")) == 2 ? 1 : 2;
    gridtest::Focus(grid);
    gridtest::Key(grid, Qt::Key_Return);
    auto* combo = gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(option);
    combo->hidePopup();
    testsupport::ProcessEvents();
    EXPECT_EQ(DriveValue("AP4"), numeric->GetEnumValueText(option));
    EXPECT_EQ(grid->GetCellText(0, 1), grid->Options()[option]);
    // Sent at once, before anything queued is delivered.
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, 1, static_cast<win::LPARAM>(grid->Id())}}));
}

TEST_F(GridParTest, OptionPickedInTheOpenListIsTheOneWritten)
{
    using testsupport::PickBy;
    Connect();
    NvGridPar* grid = Bound("AP4");
    auto* numeric = dynamic_cast<CVParameter*>(NvTarvikInfo::FindItem(0, "AP4"));
    ASSERT_NE(numeric, nullptr);
    for (PickBy how : {PickBy::Enter, PickBy::Mouse}) {
        SCOPED_TRACE(how == PickBy::Enter ? "Enter" : "mouse");
        grid->Refresh();
        const int shown = numeric->FindEnumValue(DriveValue("AP4"));
        ASSERT_GE(shown, 0);
        const int pick = (shown + 1) % numeric->GetEnumCount();
        gridtest::Focus(grid);
        gridtest::Key(grid, Qt::Key_Return);
        auto* combo = gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->view()->isVisible());
        ASSERT_EQ(combo->currentIndex(), shown);
        testsupport::PickInOpenList(combo, pick, how);
        testsupport::ProcessEvents();
        EXPECT_EQ(DriveValue("AP4"), numeric->GetEnumValueText(pick));
        EXPECT_EQ(grid->GetCellText(0, 1), grid->Options()[pick]);
        EXPECT_EQ(gridtest::OpenEditor<CComboInListView>(grid, NvGridCtrl::kComboEditorId), nullptr);
        EXPECT_TRUE(grid->hasFocus());
    }
}

TEST_F(GridParTest, TypedValueIsWrittenAndARefusedOneShowsTheStoredValue)
{
    Connect();
    NvGridPar* grid = Bound("PP159", kGridParDefaultStyle, 2);
    grid->Refresh();
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"abc", false}, {"12", true}, {"", false}, {"99999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string old = Stored("PP159", 2);
        gridtest::ClickCell(grid, 0, 1);
        auto* editor = gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(c.typed));
        gridtest::Key(editor, Qt::Key_Return);
        const std::string now = Stored("PP159", 2);
        if (c.accepted) {
            EXPECT_EQ(now, c.typed);
            EXPECT_EQ(DriveValue("PP159.2"),
                      dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(0, "PP159"))->GetValueText(false, 2));
        } else {
            EXPECT_EQ(now, old);
        }
        EXPECT_EQ(grid->GetCellText(0, 1), now);  // never the refused text
    }
    sim.host.ClearBoxes();
}

// A value whose write got no answer may be in the drive: the cell shows what
// the read back found, or "-" when nothing answers.
TEST_F(GridParTest, AWriteWhoseAnswerIsLostShowsWhatTheDriveHolds)
{
    Connect();
    NvGridPar* grid = Bound("AP3");
    grid->Refresh();
    const struct {
        int lostAnswers;
        const char* typed;
        const char* shown;
    } cases[] = {{vcom::kAttempts, "55", "55"}, {-1, "60", "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        drivesim::DriveFaults faults;
        faults.loseAnswers = c.lostAnswers;
        sim.Simulator().SetFaults(faults);
        gridtest::ClickCell(grid, 0, 1);
        auto* editor = gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(c.typed));
        gridtest::Key(editor, Qt::Key_Return);
        sim.Simulator().SetFaults({});
        EXPECT_EQ(DriveValue("AP3"), c.typed);
        EXPECT_EQ(Stored("AP3"), c.shown);
        EXPECT_EQ(grid->GetCellText(0, 1), c.shown);
    }
    sim.host.ClearBoxes();
}

TEST_F(GridParTest, VariableIsReadOnlyWhileConnected)
{
    NvGridPar* grid = Bound("DV1");
    EXPECT_EQ(grid->Refresh(), 1);
    EXPECT_EQ(grid->GetCellText(0, 1), "-");
    EXPECT_TRUE(requests.empty());
    Connect();
    EXPECT_EQ(grid->Refresh(), 1);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_NE(grid->GetCellText(0, 1), "-");
    sim.Pump();
    EXPECT_TRUE(page.Of(changed).empty());  // a variable posts nothing
    EXPECT_EQ(Bound("XX9")->Refresh(), 0);
}

TEST_F(GridParTest, ToolTipAndSetMenu)
{
    NvGridPar* sets = Bound("PP159");
    const std::string tip = sets->GetToolTipText();
    EXPECT_EQ(tip.rfind("PP159-" + NvTarvikInfo::FindItem(0, "PP159")->GetName(), 0), 0u) << tip;
    EXPECT_LE(tip.size(), NvQtlControl::kMaxToolTipLength);
    // The same tip through the table's tool-tip event.
    page.show();
    testsupport::ProcessEvents();
    const QPoint at = gridtest::CellCentre(sets, 0, 1);
    QHelpEvent help(QEvent::ToolTip, at, sets->viewport()->mapToGlobal(at));
    QApplication::sendEvent(sets->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), tip);
    EXPECT_EQ(Bound("AP4")->CreateContextMenu(), nullptr);  // no sets: no menu
    auto menu = sets->CreateContextMenu();
    ASSERT_NE(menu, nullptr);
    QAction* action = menu->findChild<QAction*>("32996");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->text().isEmpty());
    // The command opens the set dialog for the bound drive and name.
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            title = dialog->objectName() + " " + dialog->windowTitle();
            dialog->close();
        }
    });
    action->trigger();
    EXPECT_EQ(title, "211 PP159");
    EXPECT_EQ(sets->SetParameterSet(3), 0);
    EXPECT_EQ(sets->SetParameterSet(1), 3);
    NvGridPar* plain = Bound("AP4");
    EXPECT_EQ(plain->SetParameterSet(4), 0);
    EXPECT_EQ(plain->Set(), 0);
}

TEST_F(GridParTest, BitFieldGridOpensTheBitDialogAndHasNoMenu)
{
    std::vector<std::string> opened;
    SetBitABitDialogRunner([&](int drive, const std::string& name) { opened.push_back(std::to_string(drive) + name); });
    auto* grid = page.Add<NvGridParBin>(1301);
    grid->Bind(0, "PP159", 0);
    page.show();
    testsupport::ProcessEvents();
    gridtest::ClickCell(grid, 0, 1);
    grid->SetFocusColumn(1);
    grid->SetFocusedRow(0);
    gridtest::Key(grid, Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<std::string>{"0PP159", "0PP159"}));
    EXPECT_EQ(grid->CreateContextMenu(), nullptr);
    EXPECT_EQ(gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId), nullptr);
    SetBitABitDialogRunner({});
}

TEST_F(GridParTest, ScreenshotInThreeLanguages)
{
    Connect();
    Bound("AP4")->Refresh();
    Bound("PP159")->Refresh();
    Bound("DV1")->Refresh();
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        ASSERT_TRUE(sim.Drive().LoadDescriptor(language).Succeeded());
        NvTarvikInfo::ReadParameterStream(0);
        for (NvGridPar* grid : page.findChildren<NvGridPar*>()) {
            grid->Bind(0, grid->Name(), 0);
            grid->Refresh();
        }
        page.adjustSize();
        testsupport::ProcessEvents();
        EXPECT_TRUE(testsupport::FindCutTexts(&page).empty());
        EXPECT_TRUE(gridtest::CutCellTexts(&page).empty());
    }
    testsupport::UseLanguage("ENGLISH");
    ASSERT_TRUE(sim.Drive().LoadDescriptor("ENGLISH").Succeeded());
    NvTarvikInfo::ReadParameterStream(0);
    for (NvGridPar* grid : page.findChildren<NvGridPar*>())
        grid->Refresh();
    page.adjustSize();
    EXPECT_FALSE(testsupport::SaveScreenshot(&page, "GridPar").empty());
}

}  // namespace
