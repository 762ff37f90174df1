// The multi-item, bit, parameter-set, file-list and motor grids as widgets
// over the KEL demo drive (offline and against the in-process simulator):
// bindings, edits, refused writes, messages and their arguments, the set
// dialog, and a screenshot of each in three languages.
#include "setup/model/CGrupo.h"
#include "setup/model/ParameterKinds.h"
#include "setup/grid/BitGridInstall.h"
#include "setup/grid/NvGridFileLists.h"
#include "setup/grid/NvGridMotor.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/grid/NvGridPar.h"
#include "setup/grid/NvGridParBitABit.h"
#include "setup/grid/NvGridParSetASet.h"
#include "setup/grid/NvSetASetDlg.h"
#include "setup/model/Helpers.h"
#include "tests/setup/grid/GridTestSupport.h"

#include <QComboBox>

#include <filesystem>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using gridtest::Message;

// A bit-field parameter DP900 (5 named bits, one byte) and DP901 (32 named
// bits), the drive does not know them: writes to it are refused.
void AddBitParameters()
{
    CGrupo* group = NvTarvikInfo::GetGroups(0)->FindGroup('D');
    ASSERT_NE(group, nullptr);
    DataFields five;
    five.number = 900;
    five.length = 1;
    five.dataType = 2;
    five.accessMode = 2;
    five.name = "Test bits";
    group->GetParameters().Append(
        std::make_unique<CBParameter>(five, false, std::vector<std::string>{"Ready", "Run", "Fault", "Brake", "Hold"}));
    DataFields wide = five;
    wide.number = 901;
    wide.length = 4;
    std::vector<std::string> names;
    for (int b = 0; b < 32; ++b)
        names.push_back("bit " + std::to_string(b));
    group->GetParameters().Append(std::make_unique<CBParameter>(wide, false, names));
}

struct BoundGridTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(sim.Attach("kel-axis", coretest::Route::InProcess));
        sim.Drive().m_VersionFolder = "0602";
        ASSERT_TRUE(sim.Drive().LoadDescriptor("ENGLISH").Succeeded());
        testsupport::UseLanguage("ENGLISH");
        AddBitParameters();
    }
    void Connect()
    {
        ASSERT_EQ(sim.Open(), 0);
        g_ConnStatus = kConnected;
        NvTarvikInfo::ReadParameterStream(0);
        sim.Pump();
        sim.host.ClearBoxes();
    }
    std::string Stored(const std::string& name, int set = 0)
    {
        std::string value;
        NvTarvikInfo::GetParameterText(0, value, name, set);
        return value;
    }
    void Type(NvGridCtrl* grid, int row, int column, const char* text)
    {
        gridtest::ClickCell(grid, row, column);
        auto* editor = gridtest::OpenEditor<QLineEdit>(grid, NvGridCtrl::kTextEditorId);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(text));
        gridtest::Key(editor, Qt::Key_Return);
    }
    void CheckLanguages(const char* screenshot)
    {
        for (const char* language : testsupport::kLanguages) {
            SCOPED_TRACE(language);
            testsupport::UseLanguage(language);
            page.adjustSize();
            testsupport::ProcessEvents();
            EXPECT_TRUE(testsupport::FindCutTexts(&page).empty());
            EXPECT_TRUE(gridtest::CutCellTexts(&page).empty());
        }
        testsupport::UseLanguage("ENGLISH");
        page.adjustSize();
        EXPECT_FALSE(testsupport::SaveScreenshot(&page, screenshot).empty());
    }
    bool app = (testsupport::TestApplication(), true);
    coretest::SimulatedDrive sim;
    gridtest::TestPage page;
};

TEST_F(BoundGridTest, GridOfItemsBindsRowsNamesAndWritesValues)
{
    const uint32_t changed = VN_GRIDOFITEMS_CHANGED;
    auto* grid = page.Add<NvGridOfItems>(1501);
    grid->SetStyle(kGridOfItemsEditableNames);
    grid->SetAutoHeight(1);
    grid->SetRowCount(2);
    grid->AddItem(0, "PP159", 0, 0);
    grid->AddItem(0, "XP999", 0, 0);  // no such parameter
    grid->AddItem(0, "SP1", 3, 0);
    page.show();
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetCellText(4, 0), "SP1.3");
    grid->SetItem(4, 0, "SP1", 2, 0);  // rebinds without a new row
    EXPECT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetCellText(4, 0), "SP1.2");
    std::string one = "1";
    NvTarvikInfo::SetParameter(0, one, "SP1", 2);
    // Every bound row is refreshed, the missing one shows empty, the result 0.
    grid->SetCellText(3, 1, "old");
    EXPECT_EQ(grid->Refresh(-1), 0);
    EXPECT_EQ(grid->GetCellText(2, 1), Stored("PP159"));
    EXPECT_EQ(grid->GetCellText(3, 1), "");
    EXPECT_EQ(grid->GetCellText(4, 1), Stored("SP1", 2));
    sim.Pump();
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, (2 << 16) | 1, static_cast<win::LPARAM>(grid->Id())},
                                                      {changed, (4 << 16) | 1, static_cast<win::LPARAM>(grid->Id())}}));
    page.messages.clear();
    // A value typed into a bound row is applied and sent; the cell shows it
    // after the next refresh.
    Type(grid, 4, 1, "2");
    EXPECT_EQ(Stored("SP1", 2), "2");
    EXPECT_EQ(grid->LastEnteredText(), "2");
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, (4 << 16) | 1, static_cast<win::LPARAM>(grid->Id())}}));
    page.messages.clear();
    Type(grid, 0, 1, "7");  // unbound: nothing
    EXPECT_TRUE(page.messages.empty());
    // Names typed into column 0.
    const struct {
        const char* typed;
        const char* label;
        bool bound;
        int set;
    } names[] = {{"PP159.3", "PP159.3", true, 3}, {"SP1", "SP1", true, 0}, {"PP159.x", "", false, 0}, {"ZZ5", "", false, 0}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        Type(grid, 1, 0, n.typed);
        EXPECT_EQ(grid->GetCellText(1, 0), n.label);
        ASSERT_EQ(grid->Binding(1) != nullptr, n.bound);
        if (n.bound) {
            EXPECT_EQ(grid->Binding(1)->set, n.set);
        }
    }
    EXPECT_EQ(grid->RemoveItem(0), -1);
    grid->RemoveItem(3);
    EXPECT_EQ(grid->Refresh(-1), 1);
    CheckLanguages("GridOfItems");
}

TEST_F(BoundGridTest, BitGridRoundTripsAndWritesOnMouseAndEnter)
{
    const uint32_t changed = VN_GRIDPARBITABIT_CHANGED;
    auto* grid = page.Add<NvGridParBitABit>(1390);
    uint32_t mask = NvGridParBitABit::kDialogMask;
    EXPECT_EQ(grid->Bind(0, "PP159", 0, &mask), -1);  // no bit field: no rows
    EXPECT_EQ(grid->GetRowCount(), 0);
    ASSERT_EQ(grid->Bind(0, "DP900", 0, &mask), 0);
    EXPECT_EQ(mask, 0x1Fu);
    ASSERT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetCellText(0, 0), "b0");
    EXPECT_EQ(grid->GetCellText(4, 0), "b4");
    EXPECT_EQ(grid->GetCellText(2, 1), "Fault");
    page.show();
    testsupport::ProcessEvents();
    // Offline: the values are stored as composed.
    std::string value = "10010";
    NvTarvikInfo::SetParameter(0, value, "DP900", 0);
    EXPECT_EQ(grid->Refresh(), 1);
    sim.Pump();
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, 0, 0}}));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->Cell(row, 1)->State, row == 1 || row == 4 ? 1 : 0) << row;
    grid->ShowBits("12");  // no base-2 number: nothing checked
    EXPECT_EQ(grid->CountChecked(1), 0);
    grid->Refresh();
    gridtest::ClickCell(grid, 0, 1);
    EXPECT_EQ(TextToULong(Stored("DP900"), 2), 0x13u);
    // Enter writes as the mouse does.
    gridtest::Focus(grid);
    grid->SetFocusedRow(2);
    grid->SetFocusColumn(1);
    gridtest::Key(grid, Qt::Key_Return);
    EXPECT_EQ(TextToULong(Stored("DP900"), 2), 0x17u);
    // 32 named bits: bit 31 shown and written.
    auto* wide = page.Add<NvGridParBitABit>(1391);
    ASSERT_EQ(wide->Bind(0, "DP901", 0), 0);
    EXPECT_EQ(wide->GetRowCount(), 32);
    value = "10000000000000000000000000000001";
    NvTarvikInfo::SetParameter(0, value, "DP901", 0);
    wide->Refresh();
    EXPECT_EQ(wide->Cell(31, 1)->State, 1);
    EXPECT_EQ(wide->Cell(0, 1)->State, 1);
    std::string composed;
    wide->ComposeValue(&composed);
    EXPECT_EQ(TextToULong(composed, 2), 0x80000001u);
    wide->hide();
    // Connected, the drive refuses the unknown item: the boxes show the stored value.
    Connect();
    const std::string before = Stored("DP900");
    gridtest::ClickCell(grid, 3, 1);
    EXPECT_EQ(Stored("DP900"), before);
    EXPECT_EQ(grid->Cell(3, 1)->State, (TextToULong(before, 2) >> 3) & 1u);
    sim.host.ClearBoxes();
    CheckLanguages("GridParBitABit");
}

TEST_F(BoundGridTest, ShellBitDialogHoldsTheRealBitGrid)
{
    // The bit-field grid opens the shell's NvBitABitDlg, which holds the
    // real bit grid once it is installed.
    InstallBitABitGrid();
    std::string value = "00101";
    NvTarvikInfo::SetParameter(0, value, "DP900", 0);
    bool seen = false;
    auto* field = page.Add<NvGridParBin>(1390);
    field->Bind(0, "DP900", 0);
    page.show();
    testsupport::ProcessEvents();
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "211");
        auto* grid = testsupport::FindControl<NvGridParBitABit>(dialog, 1390);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetRowCount(), 5);
        EXPECT_EQ(grid->Cell(0, 1)->State, 1);
        EXPECT_EQ(grid->Cell(2, 1)->State, 1);
        gridtest::ClickCell(grid, 1, 1);
        EXPECT_EQ(TextToULong(Stored("DP900"), 2), 0x7u);
        EXPECT_TRUE(gridtest::CutCellTexts(dialog).empty());
        seen = true;
        dialog->close();
    });
    gridtest::ClickCell(field, 0, 1);
    EXPECT_TRUE(seen);
    UninstallBitABitGrid();
}

TEST_F(BoundGridTest, SetGridValidatesAndItsDialogWritesPerSet)
{
    const uint32_t changed = VN_GRIDPARSETASET_CHANGED;
    Connect();
    NvSetASetDlg dialog;
    dialog.m_Drive = 0;
    dialog.m_Mnemonic = "PP159";
    ASSERT_TRUE(dialog.InitDialog());
    dialog.show();
    testsupport::ProcessEvents();
    NvGridParSetASet& grid = dialog.Grid();
    EXPECT_EQ(dialog.windowTitle(), "PP159");
    ASSERT_EQ(grid.GetRowCount(), 8);
    EXPECT_EQ(grid.GetCellText(0, 0), "PP159");
    EXPECT_EQ(grid.GetCellText(7, 0), "PP159.7");
    EXPECT_EQ(grid.GetCellText(3, 1), Stored("PP159", 3));
    const struct {
        const char* typed;
        int set;
        bool written;
        bool box;
    } cases[] = {{"15", 3, true, false}, {"15", 3, false, false}, {"", 4, false, true}, {"abc", 5, false, true}, {"8", 6, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string before = Stored("PP159", c.set);
        gridtest::TestPage spy;  // the grid sends to its dialog
        Type(&grid, c.set, 1, c.typed);
        EXPECT_EQ(Stored("PP159", c.set), c.written ? c.typed : before);
        EXPECT_EQ(grid.GetCellText(c.set, 1), Stored("PP159", c.set));
        EXPECT_EQ(sim.host.Boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(sim.host.Boxes().front().text, NvTarvikInfo::GetText(19, 9));
        }
        sim.host.ClearBoxes();
    }
    std::string driveValue;
    sim.Simulator().With([&](drivesim::DriveModel& m) { m.Read("PP159.6", driveValue); });
    EXPECT_EQ(driveValue, dynamic_cast<CParametro*>(NvTarvikInfo::FindItem(0, "PP159"))->GetValueText(false, 6));
    // The grid alone checks and sends, and writes nothing.
    auto* alone = page.Add<NvGridParSetASet>(1600);
    alone->Bind(0, "PP159");
    page.show();
    sim.Pump();
    EXPECT_EQ(page.Of(changed).size(), 8u);
    EXPECT_EQ(page.Of(changed)[2], (Message{changed, (2 << 16) | 1, static_cast<win::LPARAM>(alone->Id())}));
    page.messages.clear();
    const std::string before = Stored("PP159", 1);
    Type(alone, 1, 1, "16");
    EXPECT_EQ(alone->GetCellText(1, 1), "16");
    EXPECT_EQ(Stored("PP159", 1), before);
    Type(alone, 1, 1, "16");  // the same text again: still sent
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, (1 << 16) | 1, static_cast<win::LPARAM>(alone->Id())},
                                                      {changed, (1 << 16) | 1, static_cast<win::LPARAM>(alone->Id())}}));
    EXPECT_EQ(alone->Bind(0, "XP999"), 0);
    EXPECT_EQ(alone->Refresh(-1), 0);
    NvSetASetDlg empty;
    EXPECT_FALSE(empty.InitDialog());
    alone->hide();
    testsupport::SaveScreenshot(&dialog, "GridParSetASet");
    EXPECT_TRUE(gridtest::CutCellTexts(&dialog).empty());
}

TEST_F(BoundGridTest, FileListsRowsAndDriveNames)
{
    const uint32_t button = WM_NVGRIDCTRL_BUTTON_CLICKED;
    auto* cams = page.Add<NvGridCamFileList>(1700);
    EXPECT_EQ(cams->DeleteLastRow(), 0);
    cams->Init(3);
    cams->Init(5);
    EXPECT_EQ(cams->GetRowCount(), 3);
    EXPECT_EQ(cams->AddRow(), 1);
    EXPECT_EQ(cams->GetCellText(3, 0), "4");
    EXPECT_EQ(cams->GetCellText(3, 1), "1024");
    EXPECT_EQ(cams->Cell(3, 2)->IconId, 190);
    EXPECT_EQ(cams->Cell(3, 0)->Enabled, 0);
    cams->SetCellText(1, 3, "C:\\CAMS\\LIFT.CAM");
    auto* programs = page.Add<NvGridMCFileList>(1701);
    programs->Init();
    const struct {
        const char* path;
        const char* name;
    } files[] = {{"a/b.mcc", "1.MCC"}, {"PROG", "1"}, {"dir.v2/prog", "1"}, {"C:\\X\\main.Pcd", "1.PCD"}};
    for (const auto& f : files) {
        EXPECT_EQ(NvGridMCFileList::DriveFileName(f.path), f.name);
        EXPECT_EQ(programs->AddFile(f.path, 1), 1);
    }
    EXPECT_EQ(programs->GetCellText(0, 0), "1.MCC");
    programs->SetRowAlarm(1, 1);
    programs->AutoSizeColumns();
    cams->AutoSizeColumns();
    page.show();
    testsupport::ProcessEvents();
    gridtest::ClickCell(programs, 0, 0);  // read-only: stays checked
    EXPECT_EQ(programs->Cell(0, 0)->State, 1);
    gridtest::ClickCell(cams, 2, 2);
    EXPECT_EQ(page.Of(button), (std::vector<Message>{{button, 2, 2}}));
    page.adjustSize();
    EXPECT_FALSE(testsupport::SaveScreenshot(&page, "GridFileLists").empty());
    // The headings come from the language library when the list is made.
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguage(language);
        gridtest::TestPage other;
        auto* list = other.Add<NvGridCamFileList>(1700);
        list->Init(2);
        EXPECT_EQ(list->GetColumnCount(), 4);
        other.show();
        other.adjustSize();
        testsupport::ProcessEvents();
        const auto cutTexts = testsupport::FindCutTexts(&other);
        EXPECT_TRUE(cutTexts.empty()) << (cutTexts.empty() ? "" : cutTexts.front());
        EXPECT_TRUE(gridtest::CutCellTexts(&other).empty());
    }
}

TEST_F(BoundGridTest, MotorGridWalksTheCatalogueAndKeepsAnUncataloguedCode)
{
    const uint32_t changed = VN_GRIDMOTOR_CHANGED;
    auto* grid = page.Add<NvGridMotor>(1800);
    EXPECT_TRUE(grid->OptionFileError().empty()) << grid->OptionFileError();
    std::string code = "MQB25.40F.E1.100.A";
    NvTarvikInfo::SetParameter(0, code, "MP1", 0);
    ASSERT_EQ(grid->Bind(0, "MP1", 0), 0);
    page.show();
    std::string shown;
    grid->GetCode(&shown);
    EXPECT_EQ(shown, "MQB25.40F.E1.100.A");
    EXPECT_EQ(grid->GetRowCount(), 14);
    sim.Pump();
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, 0, 0}}));
    page.messages.clear();
    // Changing the size refilters the rows below it.
    gridtest::ClickCell(grid, 1, 1);
    auto* combo = gridtest::OpenEditor<QComboBox>(grid, NvGridCtrl::kComboEditorId);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("3"));
    combo->hidePopup();
    testsupport::ProcessEvents();
    grid->GetCode(&shown);
    EXPECT_EQ(shown, "MQB37.20G.E1.100.B");
    EXPECT_EQ(page.Of(changed), (std::vector<Message>{{changed, (1 << 16) | 1, static_cast<win::LPARAM>(grid->Id())}}));
    // A code the catalogue does not hold is kept, its fields marked.
    code = "MQB29.99Z.E1.100.A";
    NvTarvikInfo::SetParameter(0, code, "MP1", 0);
    ASSERT_EQ(Stored("MP1"), code);
    grid->Refresh();
    grid->GetCode(&shown);
    EXPECT_EQ(shown, code);
    EXPECT_EQ(grid->Cell(2, 1)->Alarm, 1);
    EXPECT_EQ(grid->Cell(1, 1)->Alarm, 0);
    // Another series lays out its own rows, first options everywhere.
    gridtest::ClickCell(grid, 0, 1);
    combo = gridtest::OpenEditor<QComboBox>(grid, NvGridCtrl::kComboEditorId);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("LHT"));
    combo->hidePopup();
    testsupport::ProcessEvents();
    grid->GetCode(&shown);
    EXPECT_EQ(shown, "LHT0712.E1.A0RN0.4-B");
    EXPECT_EQ(grid->GetRowCount(), 14);
    CheckLanguages("GridMotor");
}

TEST_F(BoundGridTest, MotorGridWithoutItsOptionFileSaysSoAndOffersNoFixedOptions)
{
    const struct {
        const char* name;
        const char* content;  // null: no file
    } cases[] = {{"missing", nullptr}, {"malformed", "MQB,7,E1\r\nMQB,x,1\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(sim.home.Path() + "/DESCRIP/MOTOROPT.TXT");
        if (c.content)
            sim.home.Write("DESCRIP/MOTOROPT.TXT", c.content);
        sim.host.ClearBoxes();
        NvGridMotor grid;
        EXPECT_NE(grid.OptionFileError(), "");
        ASSERT_EQ(sim.host.Boxes().size(), 1u);
        EXPECT_EQ(sim.host.Boxes().front().text, grid.OptionFileError());
        std::string code = "MQB25.40F.E1.100.A";
        NvTarvikInfo::SetParameter(0, code, "MP1", 0);
        grid.Bind(0, "MP1", 0);
        ASSERT_EQ(grid.GetRowCount(), 14);
        EXPECT_EQ(grid.Cell(7, 1)->ComboList->size(), 0u);  // FEEDBACK: no options
        EXPECT_EQ(grid.Cell(1, 1)->ComboList->size(), 3u);  // sizes 2, 3, 4: the catalogue rows still work
        std::string shown;
        grid.GetCode(&shown);
        EXPECT_EQ(shown, code);  // kept, the fixed fields marked
        EXPECT_EQ(grid.Cell(7, 1)->Alarm, 1);
    }
}

}  // namespace
