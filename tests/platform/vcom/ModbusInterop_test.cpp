// Our Modbus RTU client (the entry points on a device port) against a
// libmodbus server: two pseudo-terminals joined back to back, the client on
// one slave side, libmodbus serving a register map on the other.
#include "platform/vcom/VCom.h"

#include "platform/serial/PtyPair.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/win/paths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <modbus.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace vcom;

constexpr int kBaud = 115200;
constexpr int kUnit = 1;
constexpr int kRegisters = 12000;

// Copies bytes between the master sides of two pseudo-terminals, so that
// what one slave side sends the other receives: a null-modem cable.
class NullModem {
public:
    NullModem()
    {
        ok_ = a_.Open() == serial::SerialError::Ok && b_.Open() == serial::SerialError::Ok;
        if (ok_)
            thread_ = std::thread([this] { Run(); });
    }
    ~NullModem()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    bool Ok() const { return ok_; }
    const std::string& ClientPath() const { return a_.SlavePath(); }
    const std::string& ServerPath() const { return b_.SlavePath(); }

private:
    void Run()
    {
        uint8_t buffer[512];
        while (!stop_) {
            pollfd fds[2] = {{a_.MasterHandle(), POLLIN, 0}, {b_.MasterHandle(), POLLIN, 0}};
            if (::poll(fds, 2, 5) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                serial::PtyPair& from = i == 0 ? a_ : b_;
                serial::PtyPair& to = i == 0 ? b_ : a_;
                serial::ReadResult got = from.Read(buffer, sizeof buffer, 0);
                if (got.count > 0)
                    to.Write(buffer, got.count, 1000);
            }
        }
    }

    serial::PtyPair a_;
    serial::PtyPair b_;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// libmodbus answering as unit kUnit with holding registers 0..kRegisters-1.
class LibmodbusServer {
public:
    explicit LibmodbusServer(const std::string& path)
    {
        context_ = modbus_new_rtu(path.c_str(), kBaud, 'N', 8, 1);
        mapping_ = modbus_mapping_new(0, 0, kRegisters, 0);
        if (!context_ || !mapping_ || modbus_set_slave(context_, kUnit) != 0 || modbus_connect(context_) != 0)
            return;
        modbus_set_indication_timeout(context_, 0, 20000);
        ok_ = true;
        thread_ = std::thread([this] { Run(); });
    }
    ~LibmodbusServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (context_) {
            modbus_close(context_);
            modbus_free(context_);
        }
        if (mapping_)
            modbus_mapping_free(mapping_);
    }

    bool Ok() const { return ok_; }

    uint16_t Get(int address)
    {
        std::lock_guard lock(mutex_);
        return mapping_->tab_registers[address];
    }
    void Set(int address, uint16_t value)
    {
        std::lock_guard lock(mutex_);
        mapping_->tab_registers[address] = value;
    }

private:
    void Run()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!stop_) {
            int rc = modbus_receive(context_, query);
            if (rc > 0) {
                std::lock_guard lock(mutex_);
                modbus_reply(context_, query, rc, mapping_);
            } else if (rc < 0 && errno != ETIMEDOUT) {
                modbus_flush(context_);
            }
        }
    }

    modbus_t* context_ = nullptr;
    modbus_mapping_t* mapping_ = nullptr;
    std::mutex mutex_;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class ModbusInteropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modem_.Ok());
        ASSERT_TRUE(server_.Ok());
        win::SetProgramFolder(home_.Path());
        home_.Write("Config/ports.ini", "[PORTS]\r\n5=" + modem_.ClientPath() + "\r\n");
    }
    void TearDown() override
    {
        for (int handle : opened_)
            VCOM_Close(handle);
        win::SetProgramFolder("");
    }

    int Open(int node)
    {
        int handle = 0;
        EXPECT_EQ(DRIVE_OpenMODBUS(5, kBaud, kModeFullDuplex, kModbusRtuFlag, node, &handle), kOk);
        opened_.push_back(handle);
        return handle;
    }

    testsupport::TempDir home_;
    NullModem modem_;
    LibmodbusServer server_{modem_.ServerPath()};
    std::vector<int> opened_;
};

TEST_F(ModbusInteropTest, RegistersReadAndWrittenByALibmodbusServer)
{
    int handle = Open(kUnit);
    const uint16_t values[] = {5, 6, 0x8001};
    ASSERT_EQ(DRIVE_WriteMultipleRegisters(handle, 32, values, 3), kOk);
    EXPECT_EQ(server_.Get(31), 5);
    EXPECT_EQ(server_.Get(33), 0x8001);

    server_.Set(99, 0x1234);
    uint16_t read[3] = {};
    ASSERT_EQ(DRIVE_ReadMultipleRegisters(handle, 100, read, 1), kOk);
    EXPECT_EQ(read[0], 0x1234);
    std::vector<uint16_t> many(125);
    ASSERT_EQ(DRIVE_ReadMultipleRegisters(handle, 1, many.data(), 125), kOk);
    EXPECT_EQ(many[31], 5);  // register 32

    // Past the server's map: its "illegal data address".
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, kRegisters + 1, read, 1), kRefusedName);
    EXPECT_EQ(DRIVE_WriteMultipleRegisters(handle, kRegisters, values, 2), kRefusedName);
}

TEST_F(ModbusInteropTest, NamesReadAndWrittenThroughTheMap)
{
    int handle = Open(0);  // node 0 is unit 1
    std::map<std::string, ModbusMapEntry> map{{"GV2", {1, 13, 61}}, {"GP5", {0, 1, 9602}}, {"AA1", {0, 2, 8195}},
                                              {"PP3", {0, 1, 1001}}};
    ModbusCallback callback{[&](int, const char* name, ModbusMapEntry* entry) {
                                auto it = map.find(name);
                                if (it == map.end())
                                    return -1;
                                *entry = it->second;
                                return 0;
                            },
                            0};
    ASSERT_EQ(DRIVE_SetCallback(handle, &callback), kOk);

    const char text[] = "V06.02 PUX";
    for (int i = 0; i < 5; ++i)
        server_.Set(60 + i, static_cast<uint16_t>(uint8_t(text[2 * i]) << 8 | uint8_t(text[2 * i + 1])));
    std::string value;
    ASSERT_EQ(VCOM_ReadVar(handle, "GV2", value), kOk);
    EXPECT_EQ(value, "V06.02 PUX");

    ASSERT_EQ(VCOM_WriteVar(handle, "AA1", "305419896"), kOk);  // 0x12345678
    EXPECT_EQ(server_.Get(8194), 0x1234);
    EXPECT_EQ(server_.Get(8195), 0x5678);
    ASSERT_EQ(VCOM_WriteVar(handle, "PP3.2", "-2"), kOk);
    EXPECT_EQ(server_.Get(1000 + 2000), 0xFFFE);
    ASSERT_EQ(VCOM_ReadVar(handle, "PP3.2", value), kOk);
    EXPECT_EQ(value, "-2");
    ASSERT_EQ(VCOM_WriteVar(handle, "GP5", "602"), kOk);
    ASSERT_EQ(VCOM_ReadVar(handle, "GP5", value), kOk);
    EXPECT_EQ(value, "602");
    EXPECT_EQ(VCOM_ReadVar(handle, "GV7", value), kRefusedName);
}

TEST_F(ModbusInteropTest, AnotherUnitGetsNoAnswer)
{
    int handle = Open(5);
    uint16_t read = 0;
    EXPECT_EQ(DRIVE_ReadMultipleRegisters(handle, 1, &read, 1), kNoAnswer);
}

}  // namespace
