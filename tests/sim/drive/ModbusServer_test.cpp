// The drive's Modbus side: RTU and ASCII frames on its registers in
// process, and a libmodbus client against it on a pseudo-terminal.
#include "platform/vcom/ModbusAsciiFrame.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"
#include "platform/vcom/ModbusValues.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/ItemRecord.h"
#include "sim/drive/DrivePtyServer.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <modbus.h>

#include <cerrno>

using namespace vcom::modbus;

namespace {

const serial::SerialSettings k8N1{};

serial::SerialSettings Framing(const char* text)
{
    return *drivesim::ParseFraming(text);
}

// One request and its answer over an in-process line; empty when none came.
std::optional<ModbusFrame> Exchange(vcom::Transport& transport, const ModbusFrame& request, bool ascii = false)
{
    std::vector<uint8_t> bytes = ascii ? EncodeAscii(request) : EncodeRtu(request);
    EXPECT_EQ(transport.Write(bytes, 1000), vcom::TransportError::Ok);
    RtuDecoder rtu(RtuDirection::Answer);
    AsciiDecoder asciiDecoder;
    uint8_t buffer[512];
    for (int i = 0; i < 5; ++i) {
        vcom::TransportRead got = transport.Read(buffer, 20);
        if (got.count == 0)
            continue;
        if (ascii)
            asciiDecoder.Feed(std::span<const uint8_t>(buffer, got.count));
        else
            rtu.Feed(std::span<const uint8_t>(buffer, got.count));
    }
    return ascii ? asciiDecoder.Take() : rtu.Take();
}

ModbusFrame Read(uint8_t unit, uint16_t address, uint16_t count)
{
    return ModbusFrame{unit, *ReadRegistersRequest(address, count)};
}

ModbusFrame Write(uint8_t unit, uint16_t address, std::vector<uint16_t> values)
{
    return ModbusFrame{unit, *WriteRegistersRequest(address, values)};
}

std::vector<uint16_t> ValuesOf(const std::optional<ModbusFrame>& answer, uint16_t count)
{
    EXPECT_TRUE(answer);
    if (!answer)
        return {};
    AnswerResult result = ParseReadRegistersAnswer(answer->pdu, count);
    EXPECT_EQ(result.code, 0);
    return result.values;
}

// The exception code of an answer, 0 for a normal answer.
int ExceptionOf(const std::optional<ModbusFrame>& answer)
{
    EXPECT_TRUE(answer);
    if (!answer || answer->pdu.size() < 2 || !(answer->pdu[0] & kExceptionFlag))
        return 0;
    return answer->pdu[1];
}

TEST(ModbusServer, TheProgramsFixedNamesOnEveryDrive)
{
    simtest::PeerLine line(simtest::Simulator(simtest::Profile("pux-modbus")), 19200, k8N1);
    // Wire addresses are register numbers - 1.
    EXPECT_EQ(RegistersToText(ValuesOf(Exchange(*line.transport, Read(1, 60, 13)), 13)), "V06.02");
    EXPECT_EQ(RegistersToText(ValuesOf(Exchange(*line.transport, Read(1, 280, 8)), 8)), "PUX-A1-2-08");
    EXPECT_EQ(RegistersToNumber(ValuesOf(Exchange(*line.transport, Read(1, 9601, 1)), 1)), "602");
    EXPECT_EQ(RegistersToNumber(ValuesOf(Exchange(*line.transport, Read(1, 8783, 1)), 1)), "103");
    EXPECT_EQ(RegistersToNumber(ValuesOf(Exchange(*line.transport, Read(1, 8194, 2)), 2)), "0");
    // A read across a name and plain memory.
    std::vector<uint16_t> across = ValuesOf(Exchange(*line.transport, Read(1, 58, 4)), 4);
    EXPECT_EQ(across, (std::vector<uint16_t>{0, 0, 0x5630, 0x362E}));
}

TEST(ModbusServer, PositioningTableAndPlainRegisters)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux-modbus"));
    simtest::PeerLine line(sim, 19200, k8N1);
    const uint16_t block3 = drivesim::kTableFirstRegister - 1 + 16 * 3;
    std::vector<uint16_t> words = {0, 1, 1, 0x8000, 0, 1000, 0x0101, 2, 0, 5, 1, 254};
    ASSERT_EQ(ExceptionOf(Exchange(*line.transport, Write(1, block3, words))), 0);
    drivesim::BlockWords held{};
    sim->With([&](drivesim::DriveModel& model) { held = model.GetTableBlock(3); });
    EXPECT_TRUE(std::equal(words.begin(), words.end(), held.begin()));
    EXPECT_EQ(ValuesOf(Exchange(*line.transport, Read(1, block3, 12)), 12), words);

    EXPECT_EQ(ValuesOf(Exchange(*line.transport, Read(1, 100, 3)), 3), (std::vector<uint16_t>{0, 0, 0}));
    ASSERT_EQ(ExceptionOf(Exchange(*line.transport, Write(1, 100, {7, 8, 9}))), 0);
    EXPECT_EQ(ValuesOf(Exchange(*line.transport, Read(1, 100, 3)), 3), (std::vector<uint16_t>{7, 8, 9}));
    std::optional<ModbusFrame> single =
        Exchange(*line.transport, ModbusFrame{1, {kWriteSingleRegister, 0, 101, 0x12, 0x34}});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->pdu, (Pdu{kWriteSingleRegister, 0, 101, 0x12, 0x34}));
    EXPECT_EQ(ValuesOf(Exchange(*line.transport, Read(1, 101, 1)), 1), std::vector<uint16_t>{0x1234});
}

TEST(ModbusServer, ExceptionsForWhatItCannotServe)
{
    drivesim::DriveProfile profile = simtest::Profile("pux-modbus");
    profile.faults.refusedNames = {"GV9"};
    simtest::PeerLine line(simtest::Simulator(profile), 19200, k8N1);
    struct Case {
        const char* what;
        ModbusFrame request;
        int exception;
    };
    const Case cases[] = {
        {"input registers", ModbusFrame{1, {4, 0, 0, 0, 1}}, 1},
        {"coils", ModbusFrame{1, {1, 0, 0, 0, 1}}, 1},
        {"too many registers", ModbusFrame{1, {3, 0, 0, 0, 126}}, 3},
        {"past the last register", ModbusFrame{1, {3, 0xFF, 0xFF, 0, 2}}, 2},
        {"a refused name", Read(1, 280, 8), 2},
        {"a read-only name", Write(1, 60, {0x4142}), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionOf(Exchange(*line.transport, c.request)), c.exception) << c.what;
}

TEST(ModbusServer, AnswersOnlyItsUnitAndExecutesBroadcasts)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux-modbus"));
    simtest::PeerLine line(sim, 19200, k8N1);
    EXPECT_FALSE(Exchange(*line.transport, Read(2, 60, 1)));
    EXPECT_FALSE(Exchange(*line.transport, Write(0, 200, {42})));
    EXPECT_EQ(ValuesOf(Exchange(*line.transport, Read(1, 200, 1)), 1), std::vector<uint16_t>{42});
}

TEST(ModbusServer, DeafAtAnotherRateOrFraming)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux-modbus"));
    simtest::PeerLine even(sim, 19200, Framing("8E1"));
    EXPECT_FALSE(Exchange(*even.transport, Read(1, 60, 13)));
    simtest::PeerLine slow(sim, 9600, k8N1);
    EXPECT_FALSE(Exchange(*slow.transport, Read(1, 60, 13)));
    simtest::PeerLine right(sim, 19200, Framing("8N2"));
    EXPECT_TRUE(Exchange(*right.transport, Read(1, 60, 13)));
}

TEST(ModbusServer, AsciiFrames)
{
    drivesim::DriveProfile profile = simtest::Profile("pux-modbus");
    profile.protocol = drivesim::kProtocolModbusAscii;
    profile.framing = Framing("7E1");
    simtest::PeerLine line(simtest::Simulator(profile), 19200, Framing("7E1"));
    std::optional<ModbusFrame> answer = Exchange(*line.transport, Read(1, 60, 13), true);
    EXPECT_EQ(RegistersToText(ValuesOf(answer, 13)), "V06.02");
    EXPECT_EQ(ExceptionOf(Exchange(*line.transport, ModbusFrame{1, {4, 0, 0, 0, 1}}, true)), 1);
}

// A drive whose descriptor gives Modbus identifiers, as an items file does.
class ItemsWithIdentifiers : public ItemsFileReader {
public:
    ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>&, const std::string&) override
    {
        drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('P', "Position"));
        drive.m_Groups.InsertGroup(std::make_unique<CGrupo>('G', "General"));
        auto add = [&](const char* mnemonic, const char* id, int type, int isSigned, const char* length, int64_t min,
                       int64_t max, int sets) {
            ItemRecord record;
            record.Mnemonic = mnemonic;
            record.IDModbus = id;
            record.DataType = type;
            record.Signed = isSigned;
            record.Length = length;
            record.MinValue = min;
            record.MaxValue = max;
            record.Set = sets;
            record.ReadAccessLevel = 0;
            record.WriteAccessLevel = 0;
            record.Eje = 1;
            drive.m_Groups.AddItem(record);
        };
        add("PP1", "8000", 0, 1, "F4", -100000, 100000, 1);
        add("PP2", "8001", 0, 0, "F2", 0, 10, 0);  // overlaps PP1: left out
        add("GV20", "300", 1, 0, "F8", 0, 0, 0);
        add("GV21", "400", 0, 0, "F2", 0, 60000, 0);
        drive.m_Commands.AddFromFields("GC1", "", "500", "", 0, 0, 3, "Save", "Save parameters", 60000, 1);
        return {};
    }
};

TEST(ModbusServer, ItemsAtTheirIdentifiersWithSetsAndCommands)
{
    testsupport::TempDir dir;
    dir.Write("DESCRIP/ITEMS/descriptor.cfg", "[Items]\n");
    dir.Write("DESCRIP/ITEMS/ERROR.ENG", "");
    dir.Write("DESCRIP/ITEMS/MOTOR.DSC", "");
    ItemsWithIdentifiers reader;
    RegisterItemsFileReader(&reader);
    drivesim::DriveProfile profile = simtest::Profile("pux-modbus");
    profile.descriptorFolder = "ITEMS";
    profile.dataFolder = dir.Path();
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(profile);
    RegisterItemsFileReader(nullptr);
    ASSERT_TRUE(sim);
    simtest::PeerLine line(sim, 19200, k8N1);
    vcom::Transport& t = *line.transport;

    // PP1 is two registers at register 8001; set 3 lies 3000 registers on.
    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 8000, {0xFFFF, 0xFFF6}))), 0);
    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 11000, {0x0001, 0x86A0}))), 0);
    EXPECT_EQ(ExceptionOf(Exchange(t, Write(1, 11000, {0x0001, 0x86A1}))), 3) << "100001 is out of range";
    // Half of a value: only that register changes.
    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 11001, {0x869F}))), 0);
    std::string set0, set3, text, word;
    sim->With([&](drivesim::DriveModel& model) {
        model.Read("PP1", set0);
        model.Read("PP1.3", set3);
    });
    EXPECT_EQ(set0, "-10");
    EXPECT_EQ(set3, "99999");
    EXPECT_EQ(ValuesOf(Exchange(t, Read(1, 8000, 2)), 2), (std::vector<uint16_t>{0xFFFF, 0xFFF6}));

    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 300, {0x4142, 0x4300, 0, 0}))), 0);
    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 400, {40000}))), 0);
    sim->With([&](drivesim::DriveModel& model) {
        model.Read("GV20", text);
        model.Read("GV21", word);
    });
    EXPECT_EQ(text, "ABC");
    EXPECT_EQ(word, "40000") << "an unsigned item reads its register unsigned";

    // The command's status word at its register; 3 starts it.
    ASSERT_EQ(ExceptionOf(Exchange(t, Write(1, 500, {3}))), 0);
    EXPECT_EQ(ValuesOf(Exchange(t, Read(1, 500, 1)), 1), std::vector<uint16_t>{4});
    EXPECT_EQ(ExceptionOf(Exchange(t, Write(1, 500, {3}))), 6) << "busy while it runs";
}

// libmodbus as the program's RTU client, against the drive on a
// pseudo-terminal.
TEST(ModbusServer, ALibmodbusClientOnAPseudoTerminal)
{
    std::shared_ptr<drivesim::DriveSimulator> sim = simtest::Simulator(simtest::Profile("pux-modbus"));
    drivesim::DrivePtyServer server;
    ASSERT_EQ(server.Start(sim), serial::SerialError::Ok);

    auto connect = [&](int baud) {
        modbus_t* ctx = modbus_new_rtu(server.PortPath().c_str(), baud, 'N', 8, 1);
        EXPECT_NE(ctx, nullptr);
        if (!ctx)
            return ctx;
        modbus_set_slave(ctx, 1);
        modbus_set_response_timeout(ctx, 0, 300000);
        EXPECT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
        return ctx;
    };
    modbus_t* ctx = connect(19200);
    ASSERT_NE(ctx, nullptr);
    uint16_t registers[13] = {};
    ASSERT_EQ(modbus_read_registers(ctx, 60, 13, registers), 13) << modbus_strerror(errno);
    EXPECT_EQ(RegistersToText(std::span<const uint16_t>(registers, 13)), "V06.02");

    const uint16_t block0 = drivesim::kTableFirstRegister - 1;
    const uint16_t words[12] = {0, 5, 0, 100, 0, 50, 0, 0, 0, 0, 0, 254};
    ASSERT_EQ(modbus_write_registers(ctx, block0, 12, words), 12) << modbus_strerror(errno);
    ASSERT_EQ(modbus_write_register(ctx, 1000, 77), 1) << modbus_strerror(errno);
    uint16_t back[12] = {};
    ASSERT_EQ(modbus_read_registers(ctx, block0, 12, back), 12);
    EXPECT_TRUE(std::equal(words, words + 12, back));
    ASSERT_EQ(modbus_read_registers(ctx, 1000, 1, back), 1);
    EXPECT_EQ(back[0], 77);

    sim->SetFaults([] {
        drivesim::DriveFaults faults;
        faults.refusedNames = {"GV9"};
        return faults;
    }());
    EXPECT_EQ(modbus_read_registers(ctx, 280, 8, registers), -1);
    EXPECT_EQ(errno, EMBXILADD);
    sim->SetFaults({});
    modbus_close(ctx);
    modbus_free(ctx);

    // At another rate the drive hears noise.
    ctx = connect(9600);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(modbus_read_registers(ctx, 60, 13, registers), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    modbus_close(ctx);
    modbus_free(ctx);
    server.Stop();
}

}  // namespace
