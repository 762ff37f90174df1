// tarvik-lf240xsim: the LF240x serial boot peer on a pseudo-terminal, until
// SIGINT or SIGTERM.
//   --link PATH            a symlink at PATH to the slave side (replaces an
//                          earlier link to a pseudo-terminal, nothing else)
//   --pace                 answer at the line times of 38400 baud
//   --baud N               answer at the line times of N baud
//   --lock-at N            lock on the N-th carriage return (0: never)
//   --two-bytes-at-once    echo carriage returns before the lock, the lock
//                          byte in the same write as its echo
//   --wrong-echo-at P      corrupt the echo of image byte P
//   --silent-after P       answer nothing after P image bytes
//   --refuse-block B       answer the end of block B with 0x01
//   --bad-handshake-before B  answer the handshake of block B with '?'
#include "platform/serial/PtyLink.h"
#include "sim/lf240x/Lf240xPeerServer.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kDefaultPaceBaud = 38400;

template <typename T>
std::optional<T> Number(std::string_view text)
{
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int Usage(const char* why)
{
    std::fprintf(stderr, "tarvik-lf240xsim: %s\n", why);
    std::fputs("usage: tarvik-lf240xsim [--link PATH] [--pace | --baud N] [--lock-at N] [--two-bytes-at-once]\n"
               "       [--wrong-echo-at P] [--silent-after P] [--refuse-block B] [--bad-handshake-before B]\n",
               stderr);
    return 2;
}

bool PlaceLink(const std::string& link, const std::string& target)
{
    std::string error;
    if (!serial::PointPtyLink(link, target, &error)) {
        std::fprintf(stderr, "tarvik-lf240xsim: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string link;
    uint32_t baud = 0;
    lf240xsim::PeerFaults faults;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        auto need = [&](auto parsed) {
            if (!hasValue || !parsed)
                return false;
            ++i;
            return true;
        };
        if (arg == "--link" && hasValue) {
            link = argv[++i];
        } else if (arg == "--pace") {
            baud = kDefaultPaceBaud;
        } else if (arg == "--baud") {
            std::optional<uint32_t> n = Number<uint32_t>(value);
            if (!need(n) || *n == 0)
                return Usage("--baud needs a rate above 0");
            baud = *n;
        } else if (arg == "--lock-at") {
            std::optional<int> n = Number<int>(value);
            if (!need(n) || *n < 0)
                return Usage("--lock-at needs a count of 0 or more");
            faults.lockAtCarriageReturn = *n;
        } else if (arg == "--two-bytes-at-once") {
            faults.echoBeforeLock = true;
        } else if (arg == "--wrong-echo-at" || arg == "--silent-after") {
            std::optional<uint32_t> n = Number<uint32_t>(value);
            if (!need(n))
                return Usage("a byte position is needed");
            (arg == "--wrong-echo-at" ? faults.wrongEchoAt : faults.silentAfter) = *n;
        } else if (arg == "--refuse-block" || arg == "--bad-handshake-before") {
            std::optional<int> n = Number<int>(value);
            if (!need(n) || *n < 0)
                return Usage("a block number is needed");
            (arg == "--refuse-block" ? faults.refuseBlock : faults.badHandshakeBefore) = *n;
        } else {
            return Usage("unknown or incomplete argument");
        }
    }

    // Taken by sigwait below, never delivered.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    lf240xsim::Lf240xPeerServer server;
    server.SetPaceBaud(baud);
    if (serial::SerialError error = server.Start(faults); error != serial::SerialError::Ok) {
        std::fprintf(stderr, "tarvik-lf240xsim: no pseudo-terminal: %s\n", serial::SerialErrorText(error));
        return 1;
    }
    if (!link.empty() && !PlaceLink(link, server.PortPath()))
        return 1;
    std::printf("LF240x peer on %s%s%s\n", server.PortPath().c_str(), link.empty() ? "" : " linked as ",
                link.c_str());
    std::fflush(stdout);

    int taken = 0;
    sigwait(&signals, &taken);
    if (link.empty())
        server.Stop();
    else
        serial::RemovePtyLinkThenClose(link, server.PortPath(), [&] { server.Stop(); });
    return 0;
}
