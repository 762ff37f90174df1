// Modbus PDUs and the drive side's RTU frames, checked against libmodbus as
// the client on the other end of a pseudo-terminal.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"

#include "platform/serial/PtyPair.h"

#include <gtest/gtest.h>
#include <modbus.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <thread>
#include <vector>

namespace {

using namespace vcom::modbus;
using Bytes = std::vector<uint8_t>;

std::vector<ModbusFrame> DecodeAll(RtuDirection direction, const Bytes& bytes, bool idleAtEnd = false)
{
    RtuDecoder decoder(direction);
    decoder.Feed(bytes);
    if (idleAtEnd)
        decoder.LineIdle();
    std::vector<ModbusFrame> frames;
    while (auto f = decoder.Take())
        frames.push_back(*f);
    return frames;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ModbusPdu, ClientRequestsAndTheDriveReadsThem)
{
    EXPECT_EQ(*ReadRegistersRequest(60, 13), (Bytes{0x03, 0x00, 0x3C, 0x00, 0x0D}));
    const uint16_t values[] = {0x1234, 0xFFFF};
    EXPECT_EQ(*WriteRegistersRequest(0x2002, values), (Bytes{0x10, 0x20, 0x02, 0x00, 0x02, 0x04, 0x12, 0x34, 0xFF, 0xFF}));

    ParsedRequest read = ParseRequest(*ReadRegistersRequest(65535, 1));
    ASSERT_TRUE(read.request.has_value());
    EXPECT_EQ(read.request->address, 65535);
    EXPECT_EQ(read.request->count, 1);
    ParsedRequest write = ParseRequest(*WriteRegistersRequest(0x2002, values));
    ASSERT_TRUE(write.request.has_value());
    EXPECT_EQ(write.request->values, (std::vector<uint16_t>{0x1234, 0xFFFF}));

    const std::vector<uint16_t> tooMany(kMaxWriteRegisters + 1, 0);
    struct Refused {
        const char* name;
        std::optional<Pdu> pdu;
    };
    const Refused refused[] = {
        {"read 0 registers", ReadRegistersRequest(0, 0)},
        {"read 126 registers", ReadRegistersRequest(0, 126)},
        {"read past 65535", ReadRegistersRequest(65535, 2)},
        {"write nothing", WriteRegistersRequest(0, {})},
        {"write 124 registers", WriteRegistersRequest(0, tooMany)},
        {"write past 65535", WriteRegistersRequest(65535, values)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.pdu.has_value());
    }
}

TEST(ModbusPdu, DriveAnswersBadRequestsWithTheRightException)
{
    struct Case {
        const char* name;
        Bytes pdu;
        Exception exception;
    };
    const Case cases[] = {
        {"empty", {}, Exception::IllegalFunction},
        {"read coils", {0x01, 0, 0, 0, 1}, Exception::IllegalFunction},
        {"read cut short", {0x03, 0, 0, 0}, Exception::IllegalDataValue},
        {"read 0 registers", {0x03, 0, 0, 0, 0}, Exception::IllegalDataValue},
        {"read 126 registers", {0x03, 0, 0, 0, 126}, Exception::IllegalDataValue},
        {"read past the end", {0x03, 0xFF, 0xFF, 0, 2}, Exception::IllegalDataAddress},
        {"write byte count wrong", {0x10, 0, 0, 0, 1, 3, 0, 0, 0}, Exception::IllegalDataValue},
        {"write data missing", {0x10, 0, 0, 0, 2, 4, 0, 0}, Exception::IllegalDataValue},
        {"write past the end", {0x10, 0xFF, 0xFF, 0, 2, 4, 0, 0, 0, 0}, Exception::IllegalDataAddress},
        {"single write cut", {0x06, 0, 0, 0}, Exception::IllegalDataValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedRequest parsed = ParseRequest(c.pdu);
        EXPECT_FALSE(parsed.request.has_value());
        EXPECT_EQ(parsed.exception, c.exception);
    }
}

TEST(ModbusPdu, LibraryReadsAnswersAndExceptions)
{
    const uint16_t values[] = {0x5630, 0x362E};
    AnswerResult read = ParseReadRegistersAnswer(*ReadRegistersAnswer(values), 2);
    EXPECT_EQ(read.code, vcom::kOk);
    EXPECT_EQ(read.values, (std::vector<uint16_t>{0x5630, 0x362E}));
    EXPECT_EQ(ParseWriteRegistersAnswer(WriteRegistersAnswer(100, 2), 100, 2).code, vcom::kOk);

    struct Case {
        const char* name;
        Bytes pdu;
        bool isRead;
        int code;
    };
    const Case cases[] = {
        {"fewer registers than asked", {0x03, 0x02, 0x00, 0x01}, true, vcom::kBadFrame},
        {"byte count disagrees", {0x03, 0x04, 0x00, 0x01}, true, vcom::kBadFrame},
        {"answer of another function", {0x10, 0x00, 0x64, 0x00, 0x02}, true, vcom::kBadFrame},
        {"illegal address", {0x83, 0x02}, true, vcom::kRefusedName},
        {"illegal value", {0x83, 0x03}, true, vcom::kRefusedValue},
        {"illegal function", {0x83, 0x01}, true, vcom::kNotPossibleOnLink},
        {"busy", {0x90, 0x06}, false, vcom::kDriveBusy},
        {"device failure", {0x90, 0x04}, false, vcom::kDriveError},
        {"unknown exception", {0x90, 0x0B}, false, vcom::kDriveError},
        {"write echo of another address", {0x10, 0x00, 0x65, 0x00, 0x02}, false, vcom::kBadFrame},
        {"exception of another function", {0x83, 0x02}, false, vcom::kBadFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerResult r = c.isRead ? ParseReadRegistersAnswer(c.pdu, 2) : ParseWriteRegistersAnswer(c.pdu, 100, 2);
        EXPECT_EQ(r.code, c.code);
    }
}

TEST(ModbusRtu, FramesAreFoundByLengthOrBySilence)
{
    ModbusFrame read{0x01, {0x03, 0x00, 0x00, 0x00, 0x0A}};
    Bytes readBytes = EncodeRtu(read);
    EXPECT_EQ(readBytes, (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));
    const uint16_t values[] = {1, 2, 3};
    ModbusFrame write{0x02, *WriteRegistersRequest(7, values)};
    ModbusFrame custom{0x03, {0x41, 0x01, 0x02}};  // a function without a known length
    Bytes badCrc = readBytes;
    badCrc[7] ^= 0xFF;

    struct Case {
        const char* name;
        Bytes bytes;
        bool idle;
        std::vector<ModbusFrame> frames;
    };
    const Case cases[] = {
        {"read request", readBytes, false, {read}},
        {"write request", EncodeRtu(write), false, {write}},
        {"back to back", Concat({readBytes, EncodeRtu(write)}), false, {read, write}},
        {"noise before", Concat({{0x00, 0xFF, 0x13}, readBytes}), true, {read}},
        {"bad CRC then a good frame", Concat({badCrc, EncodeRtu(write)}), true, {write}},
        {"cut short", Bytes(readBytes.begin(), readBytes.end() - 1), true, {}},
        {"unknown function waits for silence", EncodeRtu(custom), false, {}},
        {"unknown function at silence", EncodeRtu(custom), true, {custom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeAll(RtuDirection::Request, c.bytes, c.idle), c.frames);
    }

    // Answers have lengths of their own.
    ModbusFrame answer{0x01, *ReadRegistersAnswer(values)};
    ModbusFrame exception{0x01, ExceptionAnswer(0x03, Exception::IllegalDataAddress)};
    EXPECT_EQ(DecodeAll(RtuDirection::Answer, Concat({EncodeRtu(answer), EncodeRtu(exception)})),
              (std::vector<ModbusFrame>{answer, exception}));
}

TEST(ModbusRtu, DecoderStaysBoundedOnEndlessNoise)
{
    RtuDecoder decoder(RtuDirection::Request);
    Bytes noise(100000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 131 + 7);
    decoder.Feed(noise);
    EXPECT_LE(decoder.Pending(), kMaxRtuBytes);
    decoder.LineIdle();
    EXPECT_EQ(decoder.Pending(), 0u);
}

// A drive on the master side of a pty, answering with our codec.
class RtuDriveOnPty {
public:
    RtuDriveOnPty()
    {
        ok_ = pty_.Open() == serial::SerialError::Ok;
        if (ok_)
            thread_ = std::thread([this] { Serve(); });
    }
    ~RtuDriveOnPty()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool Ok() const { return ok_; }
    const std::string& Path() const { return pty_.SlavePath(); }
    std::map<uint16_t, uint16_t> registers;  // set before the first request
    static constexpr uint8_t kUnit = 5;

private:
    void Serve()
    {
        RtuDecoder decoder(RtuDirection::Request);
        uint8_t buf[256];
        while (!stop_) {
            serial::ReadResult got = pty_.Read(buf, sizeof buf, 5);
            if (got.count > 0)
                decoder.Feed(std::span<const uint8_t>(buf, got.count));
            else if (got.error == serial::SerialError::Timeout)
                decoder.LineIdle();
            while (auto frame = decoder.Take()) {
                if (frame->unit != kUnit)
                    continue;
                Bytes answer = EncodeRtu(ModbusFrame{kUnit, Answer(frame->pdu)});
                pty_.Write(answer.data(), answer.size(), 1000);
            }
        }
    }

    Pdu Answer(const Pdu& pdu)
    {
        ParsedRequest parsed = ParseRequest(pdu);
        if (!parsed.request)
            return ExceptionAnswer(pdu.empty() ? 0 : pdu[0], parsed.exception);
        const RegisterRequest& r = *parsed.request;
        for (uint32_t a = r.address; a < uint32_t{r.address} + r.count; ++a) {
            if (!registers.count(static_cast<uint16_t>(a)))
                return ExceptionAnswer(r.function, Exception::IllegalDataAddress);
        }
        if (r.function == kReadHoldingRegisters) {
            std::vector<uint16_t> values;
            for (uint32_t a = r.address; a < uint32_t{r.address} + r.count; ++a)
                values.push_back(registers[static_cast<uint16_t>(a)]);
            return *ReadRegistersAnswer(values);
        }
        for (size_t i = 0; i < r.values.size(); ++i)
            registers[static_cast<uint16_t>(r.address + i)] = r.values[i];
        if (r.function == kWriteSingleRegister)
            return WriteSingleRegisterAnswer(r.address, r.values[0]);
        return WriteRegistersAnswer(r.address, r.count);
    }

    serial::PtyPair pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool ok_ = false;
};

TEST(ModbusRtu, LibmodbusTalksToADriveUsingOurCodec)
{
    RtuDriveOnPty drive;
    ASSERT_TRUE(drive.Ok());
    for (uint16_t a = 60; a < 73; ++a)
        drive.registers[a] = static_cast<uint16_t>(0x4100 + a);
    drive.registers[9601] = 602;

    modbus_t* ctx = modbus_new_rtu(drive.Path().c_str(), 115200, 'E', 8, 1);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(modbus_set_slave(ctx, RtuDriveOnPty::kUnit), 0);
    modbus_set_response_timeout(ctx, 2, 0);
    ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);

    uint16_t text[13] = {};
    EXPECT_EQ(modbus_read_registers(ctx, 60, 13, text), 13) << modbus_strerror(errno);
    EXPECT_EQ(text[0], 0x4100 + 60);
    EXPECT_EQ(text[12], 0x4100 + 72);

    const uint16_t written[] = {603};
    EXPECT_EQ(modbus_write_registers(ctx, 9601, 1, written), 1) << modbus_strerror(errno);
    EXPECT_EQ(modbus_write_register(ctx, 60, 0x2020), 1) << modbus_strerror(errno);
    uint16_t back = 0;
    EXPECT_EQ(modbus_read_registers(ctx, 9601, 1, &back), 1);
    EXPECT_EQ(back, 603);

    // A register the drive does not have: libmodbus sees our exception.
    errno = 0;
    EXPECT_EQ(modbus_read_registers(ctx, 4000, 2, text), -1);
    EXPECT_EQ(errno, EMBXILADD);

    modbus_close(ctx);
    modbus_free(ctx);
}

}  // namespace
