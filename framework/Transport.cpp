#include "Transport.h"

namespace vaskor {

OpenedTransport OpenTransport(const LibrarySettings& settings) {
    const PortTarget& target = settings.port.target;
    switch (target.kind) {
    case PortTarget::Kind::Tcp:
        return OpenTcpPort(target.host, target.tcpPort, settings.writeTimeout);
    case PortTarget::Kind::File:
        return OpenFilePort(target.path);
    case PortTarget::Kind::Device:
        break;
    }
    return OpenDevicePort(target.path, settings.serial, settings.writeTimeout);
}

} // namespace vaskor
