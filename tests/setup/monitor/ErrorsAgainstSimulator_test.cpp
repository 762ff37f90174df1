// The active-error page through the core against simulated drives after a
// whole connection run: the GRU's codes in GV75 over Modbus, the KEL's in
// S375 on the native link.
#include "platform/win/numbers.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/monitor/ErrorReports.h"
#include "setup/monitor/ErrorTexts.h"
#include "tests/setup/core/ConnectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextName(TextRef ref)
{
    return "T" + std::to_string(ref.table) + "." + std::to_string(ref.index);
}

struct Case {
    const char* profile;
    int protocol;
    uint16_t error;
    const char* errorLine;  // the line's start
};

class ErrorsAgainstSimulator : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorsAgainstSimulator, TheDrivesActiveErrorsAreListed)
{
    const Case& c = GetParam();
    coretest::ConnectRig rig;
    ASSERT_TRUE(rig.Attach(c.profile));
    rig.UseSettings(c.protocol, win::FormatInt(static_cast<int32_t>(rig.Simulator().Profile().bauds.front())), 1, 0);
    ASSERT_TRUE(rig.Connect());
    rig.Simulator().With([&](drivesim::DriveModel& model) {
        model.RaiseError(c.error);
        model.RaiseError(0x8002);
    });
    const int drive = g_Drives.GetCurrentIndex();
    ErrorDriveFacts facts = ReadErrorDriveFacts(drive);
    ASSERT_TRUE(facts.hasErrorList);
    CoreErrorAccess access;
    ActiveErrorPage page(facts, access, TextName, nullptr);
    page.Activate();
    ASSERT_EQ(page.Lines().size(), 2u);
    EXPECT_TRUE(page.Lines()[0].starts_with(c.errorLine)) << page.Lines()[0];
    // The error's own text from the drive's groups follows the number.
    const std::string prefix = "T6.3 " + std::to_string(c.error) + "  :    ";
    EXPECT_GT(page.Lines()[0].size(), prefix.size());
    EXPECT_EQ(page.Lines()[0].find("T6.10"), std::string::npos);
    EXPECT_TRUE(page.Lines()[1].starts_with("T6.4 2  :    ")) << page.Lines()[1];
}

INSTANTIATE_TEST_SUITE_P(Drives, ErrorsAgainstSimulator,
                         ::testing::Values(Case{"gru", 2, 21, "T6.3 21  :    "},
                                           Case{"kel-axis", 0, 1, "T6.3 1  :    Internal processor fault"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.profile) == "gru" ? "Gru" : "Kel";
                         });

}  // namespace
