#pragma once
// The transport of a port number: the port map (platform/win/ports.h) names a
// device, which becomes a SerialTransport, or "sim:<profile>", which becomes
// a PeerTransport to the simulator. The simulator lives in a higher layer; it
// registers how it makes its peers at start-up (the executable and the tests
// wire it), and without it a "sim:" port is not found.
#include "platform/vcom/PeerTransport.h"
#include "platform/vcom/Transport.h"
#include "platform/win/ports.h"

#include <functional>
#include <memory>
#include <string>

namespace vcom {

// Makes the peer of a profile; nullptr when there is no such profile.
using SimulatorPeerFactory = std::function<std::shared_ptr<Peer>(const std::string& profile)>;

// Installs the factory (an empty one removes it). Thread-safe; the factory is
// called outside the registry's lock.
void SetSimulatorPeerFactory(SimulatorPeerFactory factory);

struct PortTransport {
    int code = 0;  // kOk, or kPortNotFound
    std::unique_ptr<Transport> transport;  // not open yet
    std::string reason;  // why not, for logs and messages
};

// Resolves the number with the given map.
PortTransport TransportForPort(int port, const win::PortMap& map);
// Resolves it with the program folder's map, read afresh.
PortTransport TransportForPort(int port);

}  // namespace vcom
