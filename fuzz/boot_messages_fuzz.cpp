// Arbitrary bytes from the drive's boot program, received by the boot engine
// over a pseudo-terminal (the port map names its slave as COM1). Besides not
// crashing: the messages come out as the framing rules cut them, byte for
// byte (a model of the rules below checks each one), and the input ends in
// a tolerated time-out, never a fatal report.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pln/PLN.h"
#include "platform/serial/PtyPair.h"
#include "platform/win/paths.h"
#include "setup/boot/engine/BootLink.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

constexpr int kPort = 1;
// Well inside a pseudo-terminal's input queue.
constexpr size_t kMaxInput = 2048;

class Line {
public:
    Line() : scratch_("boot-messages", "Config/ports.ini")
    {
        Require(pair_.Open() == serial::SerialError::Ok);
        std::filesystem::create_directory(scratch_.Folder() + "/Config");
        std::ofstream(scratch_.Path()) << "[PORTS]\n1=" << pair_.SlavePath() << "\n";
        win::SetProgramFolder(scratch_.Folder());
        // Opened before the engine's open takes the port for itself.
        query_ = ::open(pair_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        Require(query_ >= 0);
        pln::PortSettings settings;
        Require(PLN_OpenPort(kPort, &settings) == 1);
    }
    ~Line()
    {
        PLN_ClosePort(kPort);
        ::close(query_);
        std::filesystem::remove(scratch_.Path());
        std::filesystem::remove(scratch_.Folder() + "/Config");
    }

    // Sends the bytes and waits until the port has them all.
    void Send(const uint8_t* data, size_t size)
    {
        Require(pair_.Write(data, size, 2000) == serial::SerialError::Ok);
        for (int i = 0; i < 20000; ++i) {
            int queued = 0;
            if (::ioctl(query_, FIONREAD, &queued) == 0 && static_cast<size_t>(queued) >= size)
                return;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        std::abort();
    }

private:
    fuzzsupport::Scratch scratch_;
    serial::PtyPair pair_;
    int query_ = -1;
};

// What the framing makes of the bytes at `at`: the message and how many
// bytes it takes; false when the input ends inside it.
bool Expected(const uint8_t* data, size_t size, size_t at, std::string& message, size_t& taken)
{
    const uint8_t header = data[at];
    size_t toCome = 0;
    size_t first = at + 1;
    message.clear();
    if (header == 0x1A) {
        if (at + 1 >= size)
            return false;
        const int length = static_cast<int8_t>(data[at + 1]);
        toCome = length >= 2 ? static_cast<size_t>(length - 2) : 0;
        message.assign(reinterpret_cast<const char*>(data + at), 2);
        first = at + 2;
    } else {
        const int length = static_cast<int8_t>(header) >> 4;
        toCome = length >= 1 ? static_cast<size_t>(length - 1) : 0;
        // The command identifier takes the header's place.
        if ((header & 0x0F) != 0x0F || toCome == 0)
            message.assign(1, static_cast<char>(header));
    }
    if (first + toCome > size)
        return false;
    message.append(reinterpret_cast<const char*>(data + first), toCome);
    taken = first + toCome - at;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Line line;
    size = std::min(size, kMaxInput);
    if (size == 0)
        return 0;
    line.Send(data, size);

    BootEngine_st engine;
    engine.port = kPort;
    engine.timeUnitMs = 0;  // every byte is there already
    engine.timeoutTolerance = true;
    size_t at = 0;
    for (;;) {
        const boot::BootValue<int> received = BootReceiveMessage(engine, 0);
        const int result = received.value;
        if (result != 0) {
            Require(result == boot::kLinkTimedOut && !engine.fatal && received.IsOk());
            break;
        }
        Require(at < size);
        std::string expected;
        size_t taken = 0;
        const bool whole = Expected(data, size, at, expected, taken);
        Require(whole);
        Require(engine.messageLength == expected.size());
        Require(std::equal(expected.begin(), expected.end(), engine.message.begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
        at += taken;
    }
    // A message cut short by the end of the input took the rest.
    std::string expected;
    size_t taken = 0;
    Require(at == size || !Expected(data, size, at, expected, taken));
    return 0;
}
