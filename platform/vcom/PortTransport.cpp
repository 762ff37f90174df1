#include "platform/vcom/PortTransport.h"

#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/SerialTransport.h"
#include "platform/win/numbers.h"

#include <mutex>

namespace vcom {

namespace {

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

SimulatorPeerFactory& Factory()
{
    static SimulatorPeerFactory factory;
    return factory;
}

PortTransport NotFound(std::string reason)
{
    PortTransport result;
    result.code = kPortNotFound;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

void SetSimulatorPeerFactory(SimulatorPeerFactory factory)
{
    std::lock_guard lock(FactoryMutex());
    Factory() = std::move(factory);
}

PortTransport TransportForPort(int port, const win::PortMap& map)
{
    std::string name = "COM" + win::FormatInt(port);
    win::PortTarget target = map.Resolve(port);
    switch (target.kind) {
    case win::PortKind::None:
        return NotFound(name + " has no device: map it in " + std::string(win::kPortMapFile));
    case win::PortKind::Device: {
        PortTransport result;
        result.transport = std::make_unique<SerialTransport>(target.device);
        return result;
    }
    case win::PortKind::Simulator: {
        SimulatorPeerFactory factory;
        {
            std::lock_guard lock(FactoryMutex());
            factory = Factory();
        }
        if (!factory)
            return NotFound(name + " is mapped to " + target.Describe() + ", but no drive simulator is available");
        std::shared_ptr<Peer> peer = factory(target.profile);
        if (!peer)
            return NotFound(name + " is mapped to " + target.Describe() + ", a simulator profile that does not exist");
        PortTransport result;
        result.transport = std::make_unique<PeerTransport>(std::move(peer), target.Describe());
        return result;
    }
    }
    return NotFound(name + " has no device");
}

PortTransport TransportForPort(int port)
{
    return TransportForPort(port, win::PortMap::Load());
}

}  // namespace vcom
