#pragma once
// The drive's side of one link protocol: it takes the bytes of the line,
// finds the requests in them and executes those addressed to the drive. The
// simulator looks at each request before it is served, so that a fault can
// let it go unheard, withhold its answer or hang the line up instead.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drivesim {

struct PendingRequest {
    bool addressed = false;  // for this drive (its node, or every drive)
    bool answered = true;  // false: a broadcast, executed without answer
    // The request as sent: a retry carries the same bytes.
    std::vector<uint8_t> identity;
    // For a chunk of a file transfer, its number in the transfer (1 = first);
    // 0 for any other request.
    int chunk = 0;
};

struct ServedAnswer {
    std::vector<uint8_t> bytes;  // empty: nothing to send
    std::string log;  // one line: the request and its outcome
};

class ProtocolServer {
public:
    virtual ~ProtocolServer() = default;

    virtual void Feed(std::span<const uint8_t> bytes) = 0;
    // The line has been quiet for an inter-frame gap.
    virtual void LineIdle() = 0;
    // Bytes held towards a request not yet whole.
    virtual size_t Pending() const = 0;

    virtual bool HasRequest() const = 0;
    // The oldest request, still waiting.
    virtual PendingRequest Peek() const = 0;
    // Takes it without executing it.
    virtual void Drop() = 0;
    // Takes and executes it; a request for another drive gives nothing.
    virtual ServedAnswer Serve() = 0;

    // Forgets held bytes and requests, and any file transfer under way.
    virtual void Reset() = 0;
};

}  // namespace drivesim
