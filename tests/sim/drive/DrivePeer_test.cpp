// The simulator behind the library's "sim:" ports: one drive per profile
// name, kept across opens, and a connect run's speed scan against it.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeClient.h"
#include "platform/vcom/PortTransport.h"
#include "platform/win/ports.h"
#include "sim/drive/DrivePeer.h"
#include "tests/sim/drive/SimTestSupport.h"

#include <gtest/gtest.h>

using namespace vcom;

namespace {

class SimPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = drivesim::SimulatorRegistry::Create(testsupport::SourcePath("sim/profiles"),
                                                       testsupport::SourcePath("data"));
        SetSimulatorPeerFactory(registry->PeerFactory());
        map.Set(3, "sim:kel-axis");
        map.Set(4, "sim:no-such-drive");
        map.Set(5, "sim:../profiles/kel-axis");
        map.Set(6, "sim:pux-bus");
    }
    void TearDown() override { SetSimulatorPeerFactory({}); }

    std::shared_ptr<drivesim::SimulatorRegistry> registry;
    win::PortMap map;
};

// A connect run's speed scan: a new open at each rate until the drive
// answers; the drive keeps what was written to it between the opens.
TEST_F(SimPorts, TheSpeedScanFindsTheDriveAndItKeepsItsValues)
{
    const uint32_t rates[] = {9600, 19200, 38400, 57600, 115200};
    uint32_t found = 0;
    for (uint32_t baud : rates) {
        PortTransport port = TransportForPort(3, map);
        ASSERT_EQ(port.code, kOk) << port.reason;
        ASSERT_EQ(port.transport->Open(baud, {}), TransportError::Ok);
        native::NativeClient client(*port.transport, 0);
        std::string value;
        if (client.ReadVar("GV2", value) == kOk) {
            found = baud;
            EXPECT_EQ(client.WriteVar("PP76", "194"), kOk);
            break;
        }
    }
    EXPECT_EQ(found, 57600u);

    PortTransport again = TransportForPort(3, map);
    ASSERT_EQ(again.code, kOk);
    ASSERT_EQ(again.transport->Open(57600, {}), TransportError::Ok);
    native::NativeClient client(*again.transport, 0);
    std::string value;
    ASSERT_EQ(client.ReadVar("PP76", value), kOk);
    EXPECT_EQ(value, "194");
    EXPECT_EQ(registry->Get("kel-axis"), registry->Get("kel-axis"));
}

TEST_F(SimPorts, ProfilesThatDoNotExistOrLeaveTheFolderAreNotFound)
{
    EXPECT_EQ(TransportForPort(4, map).code, kPortNotFound);
    EXPECT_EQ(TransportForPort(5, map).code, kPortNotFound);
    std::string error;
    EXPECT_FALSE(registry->Get("../profiles/kel-axis", &error));
    EXPECT_NE(error.find("no simulator profile name"), std::string::npos) << error;
}

TEST_F(SimPorts, ForgettingADriveLoadsItAfresh)
{
    std::shared_ptr<drivesim::DriveSimulator> first = registry->Get("pux");
    ASSERT_TRUE(first);
    first->With([](drivesim::DriveModel& model) { model.Write("PP76", "1"); });
    registry->Forget("pux");
    std::shared_ptr<drivesim::DriveSimulator> second = registry->Get("pux");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    std::string value;
    second->With([&](drivesim::DriveModel& model) { model.Read("PP76", value); });
    EXPECT_EQ(value, "65");
}

// Two drives on one multi-slave line: each answers its own node, and a
// node no drive has gets no answer.
TEST_F(SimPorts, ABusProfileServesEachDriveAtItsNode)
{
    PortTransport port = TransportForPort(6, map);
    ASSERT_EQ(port.code, kOk) << port.reason;
    ASSERT_EQ(port.transport->Open(19200, {}), TransportError::Ok);
    struct Case {
        uint8_t node;
        int code;
        const char* ap1;
    };
    for (const Case& c : {Case{1, kOk, "5"}, Case{2, kOk, "3"}, Case{3, kNoAnswer, ""}}) {
        SCOPED_TRACE(int{c.node});
        native::NativeClient client(*port.transport, c.node);
        std::string value;
        EXPECT_EQ(client.ReadVar("AP1", value), c.code);
        EXPECT_EQ(value, c.ap1);
    }
    native::NativeClient first(*port.transport, 1);
    ASSERT_EQ(first.WriteVar("PP76", "194"), kOk);
    std::string axis1;
    std::string axis2;
    registry->Get("pux-axis1")->With([&](drivesim::DriveModel& model) { model.Read("PP76", axis1); });
    registry->Get("pux")->With([&](drivesim::DriveModel& model) { model.Read("PP76", axis2); });
    EXPECT_EQ(axis1, "194");
    EXPECT_EQ(axis2, "65");
    ASSERT_EQ(registry->GetBus("pux-bus").size(), 2u);
    std::string error;
    EXPECT_TRUE(registry->GetBus("pux", &error).empty());
    EXPECT_NE(error.find("no bus profile"), std::string::npos) << error;
}

}  // namespace
