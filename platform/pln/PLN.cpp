#include "platform/pln/PLN.h"

#include "platform/serial/SerialDevice.h"
#include "platform/win/numbers.h"
#include "platform/win/ports.h"

#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// Bytes read ahead of the caller, so a message costs one system call and not
// one per byte.
constexpr size_t kReadAheadBytes = 4096;
// Slack for SendMsg beyond twice the bytes' line time (10 bits a byte).
constexpr uint64_t kSendMarginMs = 1000;

struct Port {
    std::mutex mutex;  // one call at a time on the port
    serial::SerialDevice device;
    uint8_t buffer[kReadAheadBytes];
    size_t next = 0;  // the unread bytes are buffer[next, end)
    size_t end = 0;
};

std::mutex g_tableMutex;
std::map<int, std::shared_ptr<Port>> g_ports;  // open ports, guarded by g_tableMutex
std::map<int, std::string> g_lastErrors;       // guarded by g_tableMutex

std::string PortName(int port)
{
    return "COM" + win::FormatInt(port);
}

// Numbers that are no port share one slot, so the table stays small.
int ErrorSlot(int port)
{
    return port >= 1 && port <= win::kMaxPortNumber ? port : 0;
}

void SetError(int port, std::string text)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_lastErrors[ErrorSlot(port)] = std::move(text);
}

std::shared_ptr<Port> Find(int port)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = g_ports.find(port);
    return it != g_ports.end() ? it->second : nullptr;
}

int ClampMs(uint64_t ms)
{
    return ms > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

// Maps a failed line call to a result and keeps its reason for the user.
int LineFailure(int port, const Port& p, serial::SerialError error, const char* what)
{
    switch (error) {
    case serial::SerialError::Ok: return pln::kDone;
    case serial::SerialError::Timeout: return pln::kTimedOut;
    case serial::SerialError::NotOpen: return pln::kNotOpen;
    case serial::SerialError::InvalidArgument: return pln::kBadArgument;
    default: break;
    }
    SetError(port, PortName(port) + " (" + p.device.Path() + "): " + what + " failed: " + p.device.ErrorMessage(error));
    return pln::kLineFailed;
}

std::optional<serial::SerialSettings> ToSerialSettings(const pln::PortSettings& s)
{
    serial::SerialSettings out;
    if ((s.dataBits != 7 && s.dataBits != 8) || (s.stopBits != 1 && s.stopBits != 2))
        return std::nullopt;
    out.dataBits = s.dataBits;
    out.stopBits = s.stopBits;
    switch (s.parity) {
    case 0: out.parity = serial::Parity::None; break;
    case 1: out.parity = serial::Parity::Odd; break;
    case 2: out.parity = serial::Parity::Even; break;
    case 3: out.parity = serial::Parity::Mark; break;
    case 4: out.parity = serial::Parity::Space; break;
    default: return std::nullopt;
    }
    return out;
}

// Fills the read-ahead buffer, waiting at most timeoutMs for the first byte.
int Fill(int port, Port& p, int timeoutMs)
{
    serial::ReadResult r = p.device.Read(p.buffer, sizeof p.buffer, timeoutMs);
    if (r.Ok()) {
        p.next = 0;
        p.end = r.count;
        return pln::kDone;
    }
    return LineFailure(port, p, r.error, "reading");
}

}  // namespace

int PLN_IsPortOpen(int port)
{
    return Find(port) != nullptr ? 1 : 0;
}

int PLN_OpenPort(int port, const pln::PortSettings* settings)
{
    (void)PLN_ClosePort(port);
    const std::string name = PortName(port);
    if (port < 1 || port > win::kMaxPortNumber) {
        SetError(port, name + " is not a port number (1 to " + win::FormatInt(win::kMaxPortNumber) + ")");
        return 0;
    }
    if (settings == nullptr) {
        SetError(port, name + ": no serial settings were given");
        return 0;
    }
    if (settings->baudRate <= 0 || settings->baudRate > pln::kMaxBaud) {
        SetError(port, name + ": the baud rate " + win::FormatInt(settings->baudRate) + " is not supported (1 to " +
                           win::FormatInt(pln::kMaxBaud) + ")");
        return 0;
    }
    std::optional<serial::SerialSettings> serialSettings = ToSerialSettings(*settings);
    if (!serialSettings) {
        SetError(port, name + ": unsupported data bits, stop bits or parity (" + win::FormatInt(settings->dataBits) +
                           ", " + win::FormatInt(settings->stopBits) + ", " + win::FormatInt(settings->parity) + ")");
        return 0;
    }

    win::PortTarget target = win::PortMap::Load().Resolve(port);
    if (target.kind == win::PortKind::None) {
        SetError(port, name + " has no device; name one in Config/ports.ini, section [PORTS], as " +
                           win::FormatInt(port) + "=/dev/ttyUSB0");
        return 0;
    }
    if (target.kind == win::PortKind::Simulator) {
        SetError(port, name + " is mapped to the drive simulator (" + target.Describe() +
                           "), which firmware loading cannot use; map it to the boot simulator's link path in "
                           "Config/ports.ini");
        return 0;
    }

    auto p = std::make_shared<Port>();
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (g_ports.count(port) != 0)
        return 1;  // another thread opened it meanwhile
    serial::SerialError error =
        p->device.Open(target.device, static_cast<uint32_t>(settings->baudRate), *serialSettings);
    if (error != serial::SerialError::Ok) {
        g_lastErrors[port] = name + " (" + target.device + ") cannot be opened: " + p->device.ErrorMessage(error);
        return 0;
    }
    g_ports[port] = std::move(p);
    g_lastErrors.erase(port);
    return 1;
}

int PLN_ClosePort(int port)
{
    std::shared_ptr<Port> p;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        auto it = g_ports.find(port);
        if (it == g_ports.end())
            return 0;
        p = std::move(it->second);
        g_ports.erase(it);
    }
    std::lock_guard<std::mutex> lock(p->mutex);
    p->device.Close();
    p->next = p->end = 0;
    return 1;
}

int PLN_WriteOneChar(int port, uint8_t byte)
{
    return PLN_SendMsg(port, &byte, 1);
}

int PLN_SendMsg(int port, const uint8_t* bytes, int count)
{
    std::shared_ptr<Port> p = Find(port);
    if (p == nullptr)
        return pln::kNotOpen;
    if (count < 0 || (count > 0 && bytes == nullptr))
        return pln::kBadArgument;
    std::lock_guard<std::mutex> lock(p->mutex);
    if (!p->device.IsOpen())
        return pln::kNotOpen;
    if (count == 0)
        return pln::kDone;

    using Clock = std::chrono::steady_clock;
    const uint64_t baud = p->device.Baud() != 0 ? p->device.Baud() : 9600;
    const uint64_t lineMs = (static_cast<uint64_t>(count) * 10 * 1000 + baud - 1) / baud;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ClampMs(2 * lineMs + kSendMarginMs));
    auto remainingMs = [&end] {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        return left > 0 ? ClampMs(static_cast<uint64_t>(left)) : 0;
    };

    serial::SerialError error = p->device.Write(bytes, static_cast<size_t>(count), remainingMs());
    if (error == serial::SerialError::Ok)
        error = p->device.Drain(remainingMs());
    if (error == serial::SerialError::Timeout) {
        SetError(port, PortName(port) + " (" + p->device.Path() +
                           "): the bytes could not be sent in time; the other side does not take them");
        return pln::kTimedOut;
    }
    return LineFailure(port, *p, error, "sending");
}

int PLN_WaitOneChar(int port, uint32_t waitMs)
{
    std::shared_ptr<Port> p = Find(port);
    if (p == nullptr)
        return pln::kNotOpen;
    std::lock_guard<std::mutex> lock(p->mutex);
    if (!p->device.IsOpen())
        return pln::kNotOpen;
    if (p->next < p->end)
        return pln::kDone;
    return Fill(port, *p, ClampMs(waitMs));
}

int PLN_ReadOneChar(int port, uint8_t* byte)
{
    std::shared_ptr<Port> p = Find(port);
    if (p == nullptr)
        return pln::kNotOpen;
    if (byte == nullptr)
        return pln::kBadArgument;
    std::lock_guard<std::mutex> lock(p->mutex);
    if (!p->device.IsOpen())
        return pln::kNotOpen;
    if (p->next == p->end) {
        int result = Fill(port, *p, 0);
        if (result != pln::kDone)
            return result;
    }
    *byte = p->buffer[p->next++];
    return pln::kDone;
}

std::string PLN_GetLastErrorText(int port)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = g_lastErrors.find(ErrorSlot(port));
    return it != g_lastErrors.end() ? it->second : std::string();
}
