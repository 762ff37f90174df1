// The variable table view in the running program against the simulated KEL
// axis drive, by control id: reading and writing a numeric, a listed and a
// domain variable, the modes of the action button, and the listed value
// found by exact match.
#include "tests/setup/params/ParamsFixture.h"

#include "setup/model/CGrupo.h"
#include "setup/params/CVariableConfigurationView.h"
#include "setup/params/ItemTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

using paramstest::ParamsShell;
using testsupport::FindControl;
using win::qt::FromQString;

// The mnemonic of the first variable of the drive that matches, "" when none.
std::string FindVariable(const std::function<bool(const CVariable&)>& match)
{
    const CGroupList* groups = NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive());
    for (int g = 0; groups && g < groups->GetGroupCount(); ++g) {
        const CGrupo* group = groups->GetGroupAt(g);
        for (int i = 0; i < ItemCount(*group, ItemKind::Variables); ++i) {
            const auto* item = static_cast<const CVariable*>(ItemAt(*group, ItemKind::Variables, i));
            if (item->IsVisible() && item->GetAccessLevel() <= 2 && match(*item))
                return std::string(1, group->GetLetter()) + "V" + std::to_string(item->GetNumber());
        }
    }
    return {};
}

class VariableView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.Connect());
        NvTarvikInfo::SetAccessLevel(NvTarvikInfo::GetCurrentDrive(), 2);
        testsupport::ProcessEvents(20);
        view = shell.Open<CVariableConfigurationView>(ID_VARIABLE_VIEW, 1);
        ASSERT_NE(view, nullptr);
    }
    void GoTo(const std::string& mnemonic)
    {
        FindControl<QLineEdit>(view, 1032)->setText(QString::fromStdString(mnemonic));
        FindControl<QPushButton>(view, 1038)->click();
        testsupport::ProcessEvents(10);
        ASSERT_EQ(view->CurrentMnemonic(), mnemonic);
    }
    QPushButton* Action() { return FindControl<QPushButton>(view, 1034); }

    ParamsShell shell;
    CVariableConfigurationView* view = nullptr;
};

TEST_F(VariableView, ReadsAndWritesANumericVariable)
{
    const std::string name = FindVariable([](const CVariable& v) {
        return dynamic_cast<const CVVariable*>(&v) && !v.HasEnumeratedValues() && v.IsReadable() && v.IsWritable() &&
               !v.IsSigned() && v.GetMinText() != "NOSEN";
    });
    ASSERT_FALSE(name.empty());
    GoTo(name);
    EXPECT_FALSE(view->IsWriteMode());  // read-write starts reading
    auto* edit = FindControl<QLineEdit>(view, 1025);
    ASSERT_FALSE(edit->isHidden());
    std::string value;
    shell.Simulator().With([&](drivesim::DriveModel& model) { model.Read(name, value); });
    Action()->click();
    EXPECT_EQ(FromQString(edit->text()), value);

    // The edit takes the focus: write mode; the typed value goes to the drive.
    const CVariable* item = NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindVariable(name);
    const std::string raw = item->GetMinText();
    const std::string wanted = item->GetValueText(raw, true);
    view->activateWindow();
    edit->setFocus();
    testsupport::ProcessEvents(10);
    ASSERT_TRUE(view->IsWriteMode());
    edit->setText(QString::fromStdString(wanted));
    Action()->click();
    EXPECT_EQ(shell.DriveValue(name), raw);
    // Back on the list: read mode.
    EXPECT_FALSE(view->IsWriteMode());
    // An invalid value: hint 11, nothing written.
    edit->setFocus();
    testsupport::ProcessEvents(10);
    edit->setText("not a number");
    Action()->click();
    EXPECT_EQ(FromQString(FindControl<QPushButton>(view, 1028)->text()), NvTarvikInfo::GetText(11, 11));
    EXPECT_EQ(shell.DriveValue(name), raw);
}

TEST_F(VariableView, ListedVariableByExactValueAndTheListedValueWritten)
{
    const std::string name = FindVariable([](const CVariable& v) {
        const auto* numeric = dynamic_cast<const CVVariable*>(&v);
        return numeric && numeric->GetEnumCount() >= 2 && v.IsReadable() && v.IsWritable();
    });
    ASSERT_FALSE(name.empty());
    auto* item = const_cast<CVVariable*>(
        dynamic_cast<const CVVariable*>(NvTarvikInfo::GetGroups(NvTarvikInfo::GetCurrentDrive())->FindVariable(name)));
    GoTo(name);
    auto* values = FindControl<QComboBox>(view, 1040);
    ASSERT_FALSE(values->isHidden());
    ASSERT_EQ(values->count(), item->GetEnumCount());
    // The drive's value selects its own entry.
    const std::string second = item->GetEnumValueText(1);
    shell.Simulator().With([&](drivesim::DriveModel& model) { model.SetValue(name, second); });
    Action()->click();
    EXPECT_EQ(values->currentIndex(), 1);
    // Choosing the first entry writes its listed value.
    values->setFocus();
    testsupport::ProcessEvents(10);
    ASSERT_TRUE(view->IsWriteMode());
    values->setCurrentIndex(0);
    Action()->click();
    EXPECT_EQ(shell.DriveValue(name), item->GetEnumValueText(0));
    // A failed read selects nothing.
    shell.Simulator().With([&](drivesim::DriveModel& model) {
        drivesim::DriveFaults faults;
        faults.refusedNames = {name};
        model.SetFaults(faults);
    });
    Action()->click();
    EXPECT_EQ(values->currentIndex(), -1);
    EXPECT_EQ(shell.boxes.texts.size(), 1u);  // the core's error box
}

TEST_F(VariableView, ReadsADomainVariable)
{
    const std::string name = FindVariable([](const CVariable& v) { return v.GetDataType() == 3 && v.IsReadable(); });
    if (name.empty())
        GTEST_SKIP() << "the drive has no domain variable";
    GoTo(name);
    Action()->click();
    EXPECT_TRUE(shell.boxes.texts.empty());
    EXPECT_FALSE(FindControl<QLineEdit>(view, 1025)->text().isEmpty());
}

}  // namespace
