#include "sim/drive/DriveSimulator.h"

#include "platform/vcom/LineTiming.h"
#include "platform/vcom/ModbusValues.h"
#include "platform/win/numbers.h"
#include "sim/drive/ModbusDriveServer.h"
#include "sim/drive/NativeDriveServer.h"

#include <algorithm>

namespace drivesim {

std::chrono::nanoseconds ByteTime(uint32_t baud, const serial::SerialSettings& framing)
{
    const int bits = 1 + framing.dataBits + (framing.parity == serial::Parity::None ? 0 : 1) + framing.stopBits;
    return simline::LineByteTime(baud, bits);
}

// ---- DriveSimulator ---------------------------------------------------------

DriveSimulator::DriveSimulator(const DriveProfile& profile, std::unique_ptr<DriveModel> model)
    : profile_(profile),
      model_(std::move(model)),
      faults_(profile.faults),
      random_(profile.faults.corruptSeed),
      pacing_(profile.pace)
{
    registers_ = std::make_unique<DriveRegisters>(*model_);
}

std::shared_ptr<DriveSimulator> DriveSimulator::Create(const DriveProfile& profile, std::string* error,
                                                       win::Clock* clock)
{
    DriveModel::LoadResult loaded = DriveModel::Load(profile, clock);
    if (!loaded.model) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return std::shared_ptr<DriveSimulator>(new DriveSimulator(profile, std::move(loaded.model)));
}

std::unique_ptr<DriveLine> DriveSimulator::OpenLine()
{
    return std::unique_ptr<DriveLine>(new DriveLine(shared_from_this()));
}

void DriveSimulator::SetFaults(const DriveFaults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
    answeredSinceFaults_ = 0;
    random_.seed(faults.corruptSeed);
    model_->SetFaults(faults);
}

DriveFaults DriveSimulator::Faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void DriveSimulator::SetPacing(bool pace)
{
    std::lock_guard lock(mutex_);
    pacing_ = pace;
}

bool DriveSimulator::Pacing() const
{
    std::lock_guard lock(mutex_);
    return pacing_;
}

void DriveSimulator::With(const std::function<void(DriveModel&)>& f)
{
    std::lock_guard lock(mutex_);
    f(*model_);
}

void DriveSimulator::SetLog(std::function<void(const std::string&)> log)
{
    std::lock_guard lock(mutex_);
    log_ = std::move(log);
}

SimulatorCounters DriveSimulator::Counters() const
{
    std::lock_guard lock(mutex_);
    return counters_;
}

void DriveSimulator::ResetCounters()
{
    std::lock_guard lock(mutex_);
    counters_ = {};
}

bool DriveSimulator::Hears(const LineSettings& line) const
{
    std::lock_guard lock(mutex_);
    return HearsLocked(line);
}

bool DriveSimulator::HearsLocked(const LineSettings& line) const
{
    auto listed = [&](const std::vector<uint32_t>& rates) {
        return std::find(rates.begin(), rates.end(), line.baud) != rates.end();
    };
    if (line.baud == 0 || (!profile_.bauds.empty() && !listed(profile_.bauds)) || listed(faults_.silentBauds))
        return false;
    // A receiver set to other data bits or parity reads every byte wrong; a
    // second stop bit it takes in its stride.
    if (line.framing &&
        (line.framing->dataBits != profile_.framing.dataBits || line.framing->parity != profile_.framing.parity))
        return false;
    return true;
}

void DriveSimulator::Log(const std::string& line) const
{
    if (log_)
        log_(line);
}

std::vector<uint8_t> DriveSimulator::Corrupt(std::vector<uint8_t> bytes)
{
    if (faults_.corruptRate <= 0.0)
        return bytes;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> bit(0, 7);
    for (uint8_t& byte : bytes)
        if (chance(random_) < faults_.corruptRate) {
            byte = static_cast<uint8_t>(byte ^ (1u << bit(random_)));
            ++counters_.corruptedBytes;
        }
    return bytes;
}

// ---- DriveLine -------------------------------------------------------------------

DriveLine::DriveLine(std::shared_ptr<DriveSimulator> sim) : sim_(std::move(sim))
{
    const DriveProfile& profile = sim_->profile_;
    if (profile.protocol == kProtocolModbusRtu || profile.protocol == kProtocolModbusAscii) {
        uint8_t unit = vcom::modbus::UnitOfNode(profile.node).value_or(vcom::modbus::kModbusSingleDriveUnit);
        if (unit == 0)
            unit = vcom::modbus::kModbusSingleDriveUnit;
        server_ =
            std::make_unique<ModbusDriveServer>(*sim_->registers_, unit, profile.protocol == kProtocolModbusAscii);
    } else {
        server_ = std::make_unique<NativeDriveServer>(*sim_->model_, static_cast<uint8_t>(profile.node));
    }
}

DriveLine::~DriveLine() = default;

void DriveLine::Reset()
{
    std::lock_guard lock(sim_->mutex_);
    server_->Reset();
    ignoredRequest_.clear();
    lostAnswer_.clear();
}

void DriveLine::IdleIfQuiet(const LineSettings& line, SteadyTime now)
{
    if (server_->Pending() == 0)
        return;
    // A request still incomplete after a stall will not be finished.
    auto stalled = std::chrono::milliseconds(vcom::StalledFrameMs(line.baud));
    if (now - lastByte_ >= stalled)
        server_->LineIdle();
}

size_t DriveLine::HeldBytes() const
{
    std::lock_guard lock(sim_->mutex_);
    return server_->Pending();
}

std::vector<Outgoing> DriveLine::Quiet(const LineSettings& line, SteadyTime now)
{
    std::lock_guard lock(sim_->mutex_);
    std::vector<Outgoing> out;
    IdleIfQuiet(line, now);
    ServeRequests(out);
    return out;
}

std::vector<Outgoing> DriveLine::Receive(std::span<const uint8_t> bytes, const LineSettings& line, SteadyTime now)
{
    DriveSimulator& sim = *sim_;
    std::lock_guard lock(sim.mutex_);
    std::vector<Outgoing> out;
    IdleIfQuiet(line, now);
    lastByte_ = now;
    if (!sim.HearsLocked(line)) {
        sim.counters_.deafBytes += bytes.size();
        server_->Reset();
        return out;
    }
    server_->Feed(bytes);
    ServeRequests(out);
    return out;
}

void DriveLine::ServeRequests(std::vector<Outgoing>& out)
{
    DriveSimulator& sim = *sim_;
    DriveFaults& faults = sim.faults_;
    auto countDown = [](int& count) {
        if (count > 0)
            --count;
    };

    while (server_->HasRequest()) {
        PendingRequest request = server_->Peek();
        if (!request.addressed) {
            server_->Drop();
            continue;
        }
        ++sim.counters_.requests;
        if ((faults.silentAfterFrames > 0 && sim.answeredSinceFaults_ >= uint64_t(faults.silentAfterFrames)) ||
            sim.model_->IsRestarting()) {
            server_->Drop();
            ++sim.counters_.silenced;
            sim.Log("request met by silence");
            continue;
        }
        if (!ignoredRequest_.empty() && ignoredRequest_ == request.identity) {
            ignoredRequest_.clear();  // the retry of an attempt let go: heard
        } else if (faults.ignoreFirstAttempts != 0) {
            countDown(faults.ignoreFirstAttempts);
            ignoredRequest_ = request.identity;
            server_->Drop();
            ++sim.counters_.ignored;
            sim.Log("first attempt of a request not heard");
            continue;
        }
        if (faults.dropLinkAfterChunks > 0 && request.chunk == faults.dropLinkAfterChunks) {
            faults.dropLinkAfterChunks = 0;
            server_->Reset();
            ++sim.counters_.hangUps;
            sim.Log("the drive hangs the line up at chunk " + win::FormatInt(request.chunk));
            Outgoing hangUp;
            hangUp.hangUp = true;
            hangUp.delayMs = faults.slowAnswerMs;
            out.push_back(std::move(hangUp));
            break;
        }

        ServedAnswer answer = server_->Serve();
        sim.Log(answer.log);
        if (faults.loseAnswers != 0 && request.answered) {
            countDown(faults.loseAnswers);
            ++sim.counters_.lostAnswers;
            sim.Log("its answer is lost on the line");
            continue;
        }
        if (!lostAnswer_.empty() && lostAnswer_ == request.identity) {
            lostAnswer_.clear();
        } else if (faults.loseFirstAnswers != 0 && request.answered) {
            countDown(faults.loseFirstAnswers);
            lostAnswer_ = request.identity;
            ++sim.counters_.lostAnswers;
            sim.Log("its answer is lost");
            continue;
        }
        ++sim.counters_.answers;
        ++sim.answeredSinceFaults_;
        if (answer.bytes.empty())
            continue;
        Outgoing sent;
        sent.bytes = sim.Corrupt(std::move(answer.bytes));
        sent.delayMs = faults.slowAnswerMs;
        out.push_back(std::move(sent));
    }
}

}  // namespace drivesim
