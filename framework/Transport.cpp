/*
 * Chooses the opener for the kind of port the target names and hands it the timeouts or settings
 * it needs; the opener's result, error text included, goes back unchanged.
 */
#include "Transport.h"

namespace vaskor {

OpenedTransport OpenTransport(const PortTarget& target, const LibrarySettings& settings,
                              ConnectDeadline connectDeadline) {
    switch (target.kind) {
    case PortTarget::Kind::Tcp:
        return OpenTcpPort(target.host, target.tcpPort,
                           connectDeadline == ConnectDeadline::WriteTimeout
                               ? settings.WriteTimeout()
                               : settings.ResponseTimeout(),
                           settings.WriteTimeout());
    case PortTarget::Kind::File:
        return OpenFilePort(target.path);
    // Leaves the switch, so that the function ends in a return whatever the kind.
    case PortTarget::Kind::Device:
        break;
    }
    return OpenDevicePort(target.path, settings);
}

} // namespace vaskor
