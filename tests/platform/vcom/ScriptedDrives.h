#pragma once
// Small scripted drives for the entry-point tests: a native drive and a
// Modbus drive (RTU or ASCII) behind the Peer interface, and a server that
// puts any Peer on the master side of a pseudo-terminal, so the same drive
// answers in process (sim: ports) and over a serial device.
#include "platform/serial/PtyPair.h"
#include "platform/vcom/Checksums.h"
#include "platform/vcom/LineTiming.h"
#include "platform/vcom/ModbusAsciiFrame.h"
#include "platform/vcom/ModbusPdu.h"
#include "platform/vcom/ModbusRtuFrame.h"
#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/PeerTransport.h"
#include "platform/win/paths.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vcomtest {

using SteadyClock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Faults and delays a scripted drive applies to its answers.
struct AnswerFaults {
    int loseAnswers = 0;     // the next n requests are executed, their answers lost
    int corruptAnswers = 0;  // the next n answers have a broken check
    std::chrono::milliseconds delay{0};
    int hangUpAfterAnswers = 0;  // the line hangs up once this many more answers are out (0: never)
};

// A drive of the native protocol: variables, one domain "OSC", a file store.
// Everything is guarded by mutex: over a pseudo-terminal the drive runs on
// the server's thread.
class NativeDrive : public vcom::Peer {
public:
    std::mutex mutex;
    std::map<std::string, std::string> vars{{"GV2", "V06.02 AXIS"}, {"GV7", "5817"}, {"PP159.3", "1500"}};
    std::map<std::string, Bytes> files;
    Bytes domain;
    AnswerFaults faults;
    uint8_t node = 0;
    std::map<uint8_t, int> requests;  // by function code
    int writes = 0;                   // WriteVar executed
    int overlaps = 0;                 // requests that came before the previous answer was due
    std::optional<uint32_t> answersAtBaud;  // other rates read as noise

    void LineOpened(uint32_t baud, const serial::SerialSettings&, vcom::PeerLink&) override
    {
        std::lock_guard lock(mutex);
        baud_ = baud;
        decoder_.Reset();
    }
    void LineChanged(uint32_t baud) override
    {
        std::lock_guard lock(mutex);
        baud_ = baud;
    }
    void LineClosed() override {}

    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        std::lock_guard lock(mutex);
        if (answersAtBaud && *answersAtBaud != baud_)
            return;
        decoder_.Feed(bytes);
        while (std::optional<vcom::native::Frame> request = decoder_.Take()) {
            if (request->node != 0 && request->node != node)
                continue;
            const auto now = SteadyClock::now();
            if (now < answerDueAt_)
                ++overlaps;
            ++requests[request->function];
            vcom::native::Frame answer;
            auto window = std::chrono::milliseconds(vcom::RepeatWindowMs(vcom::native::kMaxFrameBytes, baud_));
            if (last_ && last_->first == *request && now - lastAt_ < window) {
                answer = last_->second;
            } else {
                answer = Execute(*request);
                last_ = std::make_pair(*request, answer);
            }
            lastAt_ = now;
            Send(answer, link);
        }
    }

private:
    void Send(const vcom::native::Frame& answer, vcom::PeerLink& link)
    {
        if (faults.loseAnswers > 0) {
            --faults.loseAnswers;
            return;
        }
        Bytes bytes = vcom::native::EncodeFrame(answer);
        if (faults.corruptAnswers > 0) {
            --faults.corruptAnswers;
            bytes.back() ^= 0x5A;
        }
        answerDueAt_ = SteadyClock::now() + faults.delay;
        link.SendAt(bytes, answerDueAt_);
        if (faults.hangUpAfterAnswers > 0 && --faults.hangUpAfterAnswers == 0)
            link.HangUp();
    }

    vcom::native::Frame Reply(const vcom::native::Frame& request, vcom::native::DriveStatus status, Bytes payload = {})
    {
        using vcom::native::DriveStatus;
        return vcom::native::Frame{vcom::native::FrameKind::Answer, node, request.function, request.sequence,
                                   static_cast<uint8_t>(status),
                                   status == DriveStatus::Done ? std::move(payload) : Bytes{}};
    }

    std::optional<std::string> FindFile(const std::string& pattern) const
    {
        for (const auto& [name, content] : files) {
            if (win::WildcardMatch(pattern, name))
                return name;
        }
        return std::nullopt;
    }

    vcom::native::Frame Execute(const vcom::native::Frame& frame)
    {
        using namespace vcom::native;
        std::optional<DriveRequest> r = ParseRequest(frame.function, frame.payload);
        if (!r)
            return Reply(frame, DriveStatus::BadRequest);
        switch (r->function) {
        case Function::ReadVar: {
            auto it = vars.find(r->name);
            if (it == vars.end())
                return Reply(frame, DriveStatus::UnknownName);
            return Reply(frame, DriveStatus::Done, *ReadVarAnswer(it->second));
        }
        case Function::WriteVar: {
            auto it = vars.find(r->name);
            if (it == vars.end())
                return Reply(frame, DriveStatus::UnknownName);
            if (r->value == "refuse")
                return Reply(frame, DriveStatus::ValueRefused);
            it->second = r->value;
            ++writes;
            return Reply(frame, DriveStatus::Done);
        }
        case Function::ReadDomain: {
            if (r->name != "OSC")
                return Reply(frame, DriveStatus::UnknownName);
            size_t from = std::min<size_t>(r->offset, domain.size());
            size_t n = std::min<size_t>(r->count, domain.size() - from);
            return Reply(frame, DriveStatus::Done,
                         *ReadDomainAnswer(static_cast<uint32_t>(domain.size()), std::span(domain).subspan(from, n)));
        }
        case Function::FileList:
            return Reply(frame, DriveStatus::BadRequest);
        case Function::FileReadBegin: {
            std::optional<std::string> found = FindFile(r->name);
            if (!found)
                return Reply(frame, DriveStatus::NoSuchFile);
            reading_ = *found;
            const Bytes& content = files[reading_];
            return Reply(frame, DriveStatus::Done,
                         *FileReadBeginAnswer(static_cast<uint32_t>(content.size()), vcom::Crc16(content), reading_));
        }
        case Function::FileReadChunk: {
            if (reading_.empty())
                return Reply(frame, DriveStatus::OutOfOrder);
            const Bytes& content = files[reading_];
            size_t from = std::min<size_t>(r->offset, content.size());
            size_t n = std::min<size_t>(r->count, content.size() - from);
            return Reply(frame, DriveStatus::Done, *FileReadChunkAnswer(std::span(content).subspan(from, n)));
        }
        case Function::FileWriteBegin:
            if (r->name.find_first_of("*?") != std::string::npos)
                return Reply(frame, DriveStatus::FileRefused);
            writing_ = r->name;
            writeSize_ = r->size;
            incoming_.clear();
            return Reply(frame, DriveStatus::Done);
        case Function::FileWriteChunk:
            if (writing_.empty() || r->offset != incoming_.size())
                return Reply(frame, DriveStatus::OutOfOrder);
            incoming_.insert(incoming_.end(), r->data.begin(), r->data.end());
            return Reply(frame, DriveStatus::Done);
        case Function::FileWriteEnd:
            if (writing_.empty() || incoming_.size() != writeSize_ || vcom::Crc16(incoming_) != r->crc)
                return Reply(frame, DriveStatus::FileRefused);
            files[writing_] = incoming_;
            writing_.clear();
            return Reply(frame, DriveStatus::Done);
        case Function::FileClose:
            reading_.clear();
            writing_.clear();
            incoming_.clear();
            return Reply(frame, DriveStatus::Done);
        }
        return Reply(frame, DriveStatus::BadRequest);
    }

    vcom::native::FrameDecoder decoder_{vcom::native::FrameKind::Request};
    std::optional<std::pair<vcom::native::Frame, vcom::native::Frame>> last_;
    SteadyClock::time_point lastAt_{};
    SteadyClock::time_point answerDueAt_{};
    uint32_t baud_ = 0;
    std::string reading_;
    std::string writing_;
    uint32_t writeSize_ = 0;
    Bytes incoming_;
};

// A Modbus drive: holding registers by wire address (absent ones read 0),
// functions 3 and 16. Addresses 60000-60999 answer "illegal data address";
// a write of 0xDEAD answers "busy".
class ModbusDrive : public vcom::Peer {
public:
    explicit ModbusDrive(bool ascii, uint8_t unit = 1) : ascii_(ascii), unit_(unit) {}

    std::mutex mutex;
    std::map<uint16_t, uint16_t> registers;
    AnswerFaults faults;
    bool echo = false;              // the line hands the master its own request back (two-wire RS-485)
    bool foreignAnswerFirst = false;  // another unit's answer comes before each answer
    int requests = 0;
    std::vector<vcom::modbus::RegisterRequest> log;

    void SetText(uint16_t address, std::string_view text, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint16_t high = 2 * size_t(i) < text.size() ? static_cast<uint8_t>(text[2 * i]) : 0;
            uint16_t low = 2 * size_t(i) + 1 < text.size() ? static_cast<uint8_t>(text[2 * i + 1]) : 0;
            registers[static_cast<uint16_t>(address + i)] = static_cast<uint16_t>(high << 8 | low);
        }
    }

    void LineOpened(uint32_t, const serial::SerialSettings& settings, vcom::PeerLink&) override
    {
        std::lock_guard lock(mutex);
        settings_ = settings;
        rtu_.Reset();
        asciiDecoder_.Reset();
    }
    void LineChanged(uint32_t) override {}
    void LineClosed() override {}

    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        std::lock_guard lock(mutex);
        if (echo)
            link.Send(bytes);
        std::vector<vcom::modbus::ModbusFrame> frames;
        if (ascii_) {
            asciiDecoder_.Feed(bytes);
            while (auto f = asciiDecoder_.Take())
                frames.push_back(*f);
        } else {
            rtu_.Feed(bytes);
            while (auto f = rtu_.Take())
                frames.push_back(*f);
        }
        for (const auto& frame : frames) {
            if (frame.unit != unit_)
                continue;
            ++requests;
            vcom::modbus::ModbusFrame answer{unit_, Execute(frame.pdu)};
            if (faults.loseAnswers > 0) {
                --faults.loseAnswers;
                continue;
            }
            if (foreignAnswerFirst) {
                vcom::modbus::ModbusFrame foreign{static_cast<uint8_t>(unit_ + 1), answer.pdu};
                link.Send(Encode(foreign));
            }
            Bytes out = Encode(answer);
            if (faults.corruptAnswers > 0) {
                --faults.corruptAnswers;
                out[out.size() - 3] ^= 0x01;
            }
            link.SendAt(out, SteadyClock::now() + faults.delay);
        }
    }

    serial::SerialSettings LineSettings()
    {
        std::lock_guard lock(mutex);
        return settings_;
    }

private:
    Bytes Encode(const vcom::modbus::ModbusFrame& frame) const
    {
        return ascii_ ? vcom::modbus::EncodeAscii(frame) : vcom::modbus::EncodeRtu(frame);
    }

    vcom::modbus::Pdu Execute(const vcom::modbus::Pdu& pdu)
    {
        using namespace vcom::modbus;
        ParsedRequest parsed = ParseRequest(pdu);
        if (!parsed.request)
            return ExceptionAnswer(pdu.empty() ? 0 : pdu[0], parsed.exception);
        const RegisterRequest& r = *parsed.request;
        log.push_back(r);
        if (r.address < 61000 && uint32_t{r.address} + r.count > 60000)
            return ExceptionAnswer(r.function, Exception::IllegalDataAddress);
        if (r.function == kReadHoldingRegisters) {
            std::vector<uint16_t> values;
            for (uint16_t i = 0; i < r.count; ++i)
                values.push_back(registers[static_cast<uint16_t>(r.address + i)]);
            return *ReadRegistersAnswer(values);
        }
        if (std::find(r.values.begin(), r.values.end(), 0xDEAD) != r.values.end())
            return ExceptionAnswer(r.function, Exception::ServerDeviceBusy);
        for (uint16_t i = 0; i < r.count; ++i)
            registers[static_cast<uint16_t>(r.address + i)] = r.values[i];
        if (r.function == kWriteSingleRegister)
            return WriteSingleRegisterAnswer(r.address, r.values[0]);
        return WriteRegistersAnswer(r.address, r.count);
    }

    bool ascii_;
    uint8_t unit_;
    serial::SerialSettings settings_;
    vcom::modbus::RtuDecoder rtu_{vcom::modbus::RtuDirection::Request};
    vcom::modbus::AsciiDecoder asciiDecoder_;
};

// Serves a Peer on the master side of a pseudo-terminal from a thread of its
// own; a client opens SlavePath() as its serial device.
class PtyServer {
public:
    PtyServer(std::shared_ptr<vcom::Peer> peer, uint32_t baud, const serial::SerialSettings& settings = {})
        : peer_(std::move(peer))
    {
        if (pty_.Open() != serial::SerialError::Ok)
            return;
        peer_->LineOpened(baud, settings, link_);
        thread_ = std::thread([this] { Run(); });
    }
    ~PtyServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        peer_->LineClosed();
    }
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    bool Ok() const { return pty_.IsOpen() || hungUp_; }
    // The master side was closed by a hang-up the peer asked for.
    bool HungUp() const { return hungUp_; }
    const std::string& SlavePath() const { return pty_.SlavePath(); }

private:
    class Link : public vcom::PeerLink {
    public:
        void Send(std::span<const uint8_t> bytes) override { SendAt(bytes, SteadyClock::now()); }
        void SendAt(std::span<const uint8_t> bytes, vcom::SteadyTime when) override
        {
            std::lock_guard lock(mutex);
            if (!out.empty())
                when = std::max(when, out.back().first);
            out.emplace_back(when, Bytes(bytes.begin(), bytes.end()));
        }
        void HangUp() override
        {
            std::lock_guard lock(mutex);
            hangUp = true;
        }

        std::mutex mutex;
        std::deque<std::pair<vcom::SteadyTime, Bytes>> out;
        bool hangUp = false;
    };

    void Run()
    {
        uint8_t buffer[512];
        while (!stop_) {
            Flush();
            if (!pty_.IsOpen())
                break;
            pollfd p{pty_.MasterHandle(), POLLIN, 0};
            if (::poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
                serial::ReadResult got = pty_.Read(buffer, sizeof buffer, 0);
                if (got.count > 0)
                    peer_->Received(std::span<const uint8_t>(buffer, got.count), link_);
            }
        }
    }

    // Writes what is due; hangs the line up once everything before is out.
    void Flush()
    {
        std::vector<Bytes> due;
        bool hangUp = false;
        {
            std::lock_guard lock(link_.mutex);
            auto now = SteadyClock::now();
            while (!link_.out.empty() && link_.out.front().first <= now) {
                due.push_back(std::move(link_.out.front().second));
                link_.out.pop_front();
            }
            hangUp = link_.hangUp && link_.out.empty();
        }
        for (const Bytes& bytes : due) {
            pty_.Write(bytes.data(), bytes.size(), 1000);
            lastWrite_ = SteadyClock::now();
        }
        // A closed master discards what the slave has not read yet: the
        // last answer gets time to be read first.
        if (hangUp && pty_.IsOpen() && SteadyClock::now() - lastWrite_ > std::chrono::milliseconds(50)) {
            hungUp_ = true;
            pty_.CloseMaster();
        }
    }

    std::shared_ptr<vcom::Peer> peer_;
    serial::PtyPair pty_;
    Link link_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hungUp_{false};
    SteadyClock::time_point lastWrite_{};
    std::thread thread_;
};

}  // namespace vcomtest
