// Bad input never breaks the drive: random bytes on each protocol's line,
// random names and values, random drive files. After all of it the drive
// still answers a good request. (Random but repeatable: fixed seeds.)
#include "platform/vcom/ModbusAsciiFrame.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string RandomText(std::mt19937& random, size_t maxBytes, std::string_view alphabet = {})
{
    std::string text(random() % (maxBytes + 1), ' ');
    for (char& c : text)
        c = alphabet.empty() ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    return text;
}

class LineNoise : public ::testing::TestWithParam<int> {};

TEST_P(LineNoise, EveryProtocolSurvivesRandomBytes)
{
    drivesim::DriveProfile profile = simtest::Profile(GetParam() == 0 ? "kel-axis" : "pux-modbus");
    if (GetParam() == 2) {
        profile.protocol = drivesim::kProtocolModbusAscii;
        profile.framing = *drivesim::ParseFraming("7E1");
    }
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile);
    ASSERT_TRUE(sim);
    drivesim::LineSettings line{GetParam() == 0 ? 57600u : 19200u, std::nullopt};
    std::unique_ptr<drivesim::DriveLine> drive = sim->OpenLine();
    std::mt19937 random(static_cast<uint32_t>(GetParam()) + 100);
    auto now = std::chrono::steady_clock::now();
    // Noise, and near-frames: start bytes, ':' and valid heads with damage.
    static const char kNearFrames[] = "\xA5\x5A:\r\n0123456789ABCDEF\x01\x03\x10";
    const std::string alphabet = std::string(kNearFrames, sizeof kNearFrames - 1) + '\0';
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = RandomText(random, 64, round % 2 ? alphabet : std::string_view{});
        now += std::chrono::milliseconds(random() % 4);
        drive->Receive(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), line, now);
        if (round % 7 == 0)
            drive->Quiet(line, now + std::chrono::milliseconds(10));
    }
    now += std::chrono::milliseconds(50);
    drive->Quiet(line, now);
    std::vector<uint8_t> request;
    if (GetParam() == 0)
        request = vcom::native::EncodeFrame(
            vcom::native::Frame{vcom::native::FrameKind::Request, 0, 1, 77, 0, *vcom::native::ReadVarRequest("GV2")});
    else if (GetParam() == 1)
        request = vcom::modbus::EncodeRtu({1, *vcom::modbus::ReadRegistersRequest(60, 13)});
    else
        request = vcom::modbus::EncodeAscii({1, *vcom::modbus::ReadRegistersRequest(60, 13)});
    std::vector<drivesim::Outgoing> out = drive->Receive(request, line, now + std::chrono::milliseconds(50));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(NativeRtuAscii, LineNoise, ::testing::Values(0, 1, 2));

TEST(DriveInput, RandomNamesValuesAndFiles)
{
    std::unique_ptr<drivesim::DriveModel> model = simtest::Model(simtest::Profile("kel-axis"));
    ASSERT_TRUE(model);
    std::mt19937 random(9);
    const std::string nameAlphabet = "GPVCSD%.0123456789 x";
    const std::string valueAlphabet = "0123456789-+ .eEABCDEFxX\t";
    const char* known[] = {"PP76", "MP1.3", "GV7",  "GC1",  "%V28", "%V5", "%V1",
                           "%V7",  "QV17",  "DV31", "%V30", "%V61", "AP1", "S375"};
    for (int round = 0; round < 20000; ++round) {
        std::string name = round % 2 ? RandomText(random, 8, nameAlphabet) : known[random() % std::size(known)];
        std::string value = RandomText(random, 24, round % 3 ? valueAlphabet : std::string_view{});
        std::string read;
        std::vector<uint8_t> domain;
        model->Write(name, value);
        model->Read(name, read);
        model->ReadDomain(name, domain);
        EXPECT_LE(read.size(), 4096u);
    }
    for (int round = 0; round < 300; ++round) {
        std::string table =
            "PARA[" + RandomText(random, 3, "0123456789x") + "]" + RandomText(random, 400, "0123456789 -#\r\nx");
        model->StoreFile("1.BEX", table);
        model->StoreFile("1.PAR", RandomText(random, 400, "GPMACV0123456789 .;\r\n-x"));
        model->Write("%V28", RandomText(random, 22, "0123456789ABCDEFG"));
        std::string block;
        model->Read("%V28", block);
        EXPECT_LE(block.size(), vcom::native::kMaxValueBytes);
    }
    std::string value;
    EXPECT_EQ(model->Read("GV2", value), drivesim::Status::Done);
    EXPECT_EQ(value, "V06.02 AXIS");
}

}  // namespace
