// The homing page's bit controls on a PP147 four bytes long whose value in
// the drive has bits above 15 set: a click changes only the bits its control
// names, and every other bit reaches the drive as it was; and the same page
// over a PP147 held as a bit field, whose texts are base 2.
#include "setup/wizards/ui/SetupViews.h"

#include "setup/app/MainFrameCommands.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/ItemRecord.h"
#include "setup/ui/MotorDialogs.h"
#include "setup/wizards/SetupPages.h"
#include "setup/wizards/ui/SetupWindows.h"
#include "tests/setup/app/ShellFixture.h"
#include "tests/support/qt/BoxAnswerer.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kHigh = 0x00A50000;
constexpr uint32_t kStart = kHigh | 0x12;

class WideBitControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The descriptor copy both the program and the simulated drive load.
        const std::string path = "DESCRIP/PUX0602/PAR.DSC";
        std::string descriptor = shell.Folder().Read(path);
        const size_t line = descriptor.find("\nPP147,");
        ASSERT_NE(line, std::string::npos);
        const size_t end = descriptor.find('\n', line + 1);
        descriptor.replace(line + 1, end - line - 1, "PP147,UINT32,2,1,2,1,0,0,0,0,0,4,1,0,16777215");
        shell.Folder().Write(path, descriptor);
        // The drive starts with bits 16, 18, 21 and 23 set, and bits 1 and 4.
        std::string profile = shell.Folder().Read("SIMULATOR/pux.ini");
        const size_t values = profile.find("[Values]");
        ASSERT_NE(values, std::string::npos);
        profile.insert(profile.find('\n', values) + 1, "PP147=" + std::to_string(kStart) + "\n");
        shell.Folder().Write("SIMULATOR/pux.ini", profile);

        shell.UseTwoAxisPux();
        RegisterSetupWindows();
        ASSERT_TRUE(shell.Start());
        ASSERT_TRUE(shell.WaitConnected());
        const CParametro* item = NvTarvikInfo::GetGroups(Drive())->FindItem("PP147");
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetLength(), 4);
    }
    void TearDown() override { SetMotorDialogService(nullptr); }

    int Drive() const { return NvTarvikInfo::GetCurrentDrive(); }
    std::string DriveValue(const std::string& name)
    {
        std::string value;
        shell.Simulators().Get("pux")->With([&](drivesim::DriveModel& model) { model.Read(name, value); });
        return value;
    }
    SetupView* OpenHoming()
    {
        shell.Frame().OnCommand(ID_CONFIGURATION);
        testsupport::ProcessEvents(50);
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<NvAxisCfgView*>(widget)) {
                view->Sheet().setCurrentIndex(4);
                testsupport::ProcessEvents();
                return view;
            }
        return nullptr;
    }

    apptest::ShellFixture shell;
    testsupport::BoxAnswerer boxes;
};

TEST_F(WideBitControls, AClickChangesOnlyTheBitsOfItsControl)
{
    SetupView* view = OpenHoming();
    ASSERT_NE(view, nullptr);
    QWidget* page = &view->Page(4);
    ASSERT_TRUE(view->Page(4).IsBound());

    std::string seen;
    ASSERT_TRUE(NvTarvikInfo::GetParameterText(Drive(), seen, "PP147", 0));
    ASSERT_EQ(seen, std::to_string(kStart));
    // One click after the other: each starts from what the one before left.
    const struct {
        int control;
        uint32_t after;
    } cases[] = {
        {1334, kHigh | 0x13},                   // bit 0 set
        {1333, kHigh | 0x11},                   // bit 1 cleared
        {1332, kHigh | 0x31},                   // bit 5 set
        {setup::kBit3SetRadio, kHigh | 0x39},   // bit 3 set
        {setup::kBit3ClearRadio, kHigh | 0x31}, // bit 3 cleared
        {1334, kHigh | 0x30},                   // bit 0 cleared
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = page->findChild<QAbstractButton*>(QString::number(c.control));
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isEnabled());
        control->click();
        const std::string expected = std::to_string(c.after);
        testsupport::ProcessEventsUntil([&] { return DriveValue("PP147") == expected; }, 20000);
        EXPECT_EQ(DriveValue("PP147"), expected);
    }
}

TEST_F(WideBitControls, ABitFieldParameterIsReadAndWrittenInBase2)
{
    SetupView* view = OpenHoming();
    ASSERT_NE(view, nullptr);
    QWidget* page = &view->Page(4);
    // PP147 as a bit-field parameter of four bytes, as an items file gives it.
    CGroupList* groups = NvTarvikInfo::GetGroups(Drive());
    CParameterList& parameters = groups->FindGroup('P')->GetParameters();
    parameters.RemoveByNumber(147);
    ItemRecord record;
    record.Mnemonic = "PP147";
    record.Name = "Homing configuration";
    record.DataType = 2;
    record.Length = "F4";
    record.Vis = 1;
    record.Eje = 1;
    record.Cabezal = 1;
    ASSERT_TRUE(parameters.AddFromFields(record));
    CParametro* pp147 = groups->FindItem("PP147");
    ASSERT_NE(pp147, nullptr);
    ASSERT_EQ(pp147->GetDataType(), 2);
    // Bits 0 and 2; read as the decimal 101 the text would show bit 5 set.
    pp147->SetValueText(std::string(29, '0') + "101", true, 0);
    win::SendMessage(view->Id(), win::WM_APPNOTIFY, APPN_VALUESREAD, 0);
    testsupport::ProcessEvents();
    const auto box = [page](int id) { return page->findChild<QAbstractButton*>(QString::number(id)); };
    EXPECT_TRUE(box(1334)->isChecked());   // bit 0
    EXPECT_FALSE(box(1333)->isChecked());  // bit 1
    EXPECT_FALSE(box(1332)->isChecked());  // bit 5

    // Bit 1 set: written as 32 binary digits, bits 0 and 2 kept.
    box(1333)->click();
    std::string text;
    NvTarvikInfo::GetParameterText(Drive(), text, "PP147", 0);
    EXPECT_EQ(text, std::string(29, '0') + "111");
    testsupport::ProcessEventsUntil([&] { return DriveValue("PP147") == "7"; }, 20000);
    EXPECT_EQ(DriveValue("PP147"), "7");
}

}  // namespace
