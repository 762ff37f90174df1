// The simulated drive's error reports as the error view reads them: the
// chained error words by software version and the error mask DP1.
#include "sim/drive/DriveModel.h"

#include "platform/vcom/ModbusValues.h"
#include "sim/drive/DriveRegisters.h"

#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using drivesim::DriveModel;
using drivesim::Status;

std::string ReadOk(DriveModel& model, const std::string& name)
{
    std::string value;
    EXPECT_EQ(model.Read(name, value), Status::Done) << name;
    return value;
}

TEST(DriveErrorWords, WidthFollowsTheSoftwareVersion)
{
    struct Case {
        const char* profile;
        size_t digits;
    };
    for (const Case& c : {Case{"kel-v3", 4}, Case{"kel-axis", 8}}) {
        SCOPED_TRACE(c.profile);
        std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile(c.profile));
        ASSERT_TRUE(model);
        model->RaiseError(1);   // E000, bit 1
        model->RaiseError(60);  // E050, bit 10
        model->RaiseError(0x8002);  // a warning: no error bit
        const std::string words = ReadOk(*model, "DV14");
        ASSERT_GE(words.size(), 2 * c.digits);
        EXPECT_EQ(words.size() % c.digits, 0u);
        EXPECT_EQ(words.substr(0, 2 * c.digits),
                  c.digits == 4 ? "00020400" : "0000000200000400");
    }
}

TEST(DriveErrorWords, NarrowWordsDropBitsAbove15)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("kel-v3"));
    ASSERT_TRUE(model);
    model->RaiseError(20);  // bit 20 of E000: no room in 16 bits
    EXPECT_EQ(ReadOk(*model, "DV14").substr(0, 4), "0000");
}

TEST(DriveErrorMask, DP1KeepsTheWholeMaskWritten)
{
    drivesim::DriveProfile profile = simtest::Profile("kel-axis");
    profile.enforceAccess = false;
    std::unique_ptr<DriveModel> model = simtest::Model(profile);
    ASSERT_TRUE(model);
    const std::string mask(128, '0');
    ASSERT_EQ(model->Write("DP1", mask), Status::Done);
    ASSERT_EQ(ReadOk(*model, "DP1"), mask);
    std::string changed = mask;
    changed[47] = '1';
    ASSERT_EQ(model->Write("DP1", changed), Status::Done);
    EXPECT_EQ(ReadOk(*model, "DP1"), changed);
}

TEST(DriveErrorCodes, TheGruReportsItsCodesInGV75OnItsRegisters)
{
    std::unique_ptr<DriveModel> model = simtest::Model(simtest::Profile("gru"));
    ASSERT_TRUE(model);
    model->RaiseError(0x0021);  // PWR 33
    model->RaiseError(0x8002);  // warning 2
    EXPECT_EQ(ReadOk(*model, "GV75"), "00218002");
    // IDModbus 120: registers 121-128 (wire addresses 120-127), a V16 text.
    drivesim::DriveRegisters registers(*model);
    std::vector<uint16_t> words;
    ASSERT_EQ(registers.Read(120, 8, words), std::nullopt);
    EXPECT_EQ(vcom::modbus::RegistersToText(words), "00218002");
    model->ClearErrors();
    ASSERT_EQ(registers.Read(120, 8, words), std::nullopt);
    EXPECT_EQ(vcom::modbus::RegistersToText(words), "");
}

}  // namespace
