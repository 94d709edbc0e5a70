// SPDX-License-Identifier: MIT
// tcp://HOST:PORT, a network printer's raw port (9100 by convention).

#include "framework/base/ReplyText.h"
#include "framework/ports/NetworkAddress.h"
#include "framework/ports/Ports.h"

#include <algorithm>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace vaskor {

namespace {

struct Connection {
    UniqueFd fd;
    int error = 0; // errno of the failure, ETIMEDOUT when the deadline passed
};

// A socket turns writable when its handshake ends, well or badly, so POLLOUT alone proves nothing:
// SO_ERROR then tells which, 0 for connected or, say, ECONNREFUSED.
int waitForConnection(int fd, Clock::time_point deadline) {
    if (WaitFor(fd, POLLOUT, deadline) == Wait::TimedOut) {
        return ETIMEDOUT;
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return error;
}

Connection connectTo(const addrinfo& address, Clock::time_point deadline) {
    // Non-blocking, so that connect returns at once and the deadline bounds the wait instead of
    // the kernel's own, longer one; close-on-exec keeps the socket out of child processes.
    Connection connection{
        UniqueFd(socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        address.ai_protocol)),
        0};
    if (!connection.fd.Valid()) {
        connection.error = errno;
        return connection;
    }
    if (connect(connection.fd.Get(), address.ai_addr, address.ai_addrlen) != 0) {
        // EINPROGRESS only means that the handshake is under way; another errno is already the
        // final answer for this address.
        connection.error =
            errno == EINPROGRESS ? waitForConnection(connection.fd.Get(), deadline) : errno;
    }
    if (connection.error == 0) {
        // Status queries are three bytes that must not wait for more to come.
        const int on = 1;
        setsockopt(connection.fd.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return connection;
}

// The queue empties as the printer acknowledges what it took: looked at once a round trip,
// and not more often than a loopback's round trip would make it.
std::chrono::microseconds roundTrip(int fd, int /*queued*/) {
    constexpr std::chrono::microseconds kShortest{250};
    constexpr std::chrono::microseconds kUnknown{2000};
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return kUnknown;
    }
    // A measured 90 us becomes 250 us, while 1200 us stays as it is.
    return std::max(kShortest, std::chrono::microseconds(info.tcpi_rtt));
}

FdPortTraits socketTraits() {
    FdPortTraits traits;
    traits.delivery = FdPortTraits::Delivery::QueueEmpty;
    traits.answers = true;
    traits.socket = true;
    traits.drainTime = roundTrip;
    return traits;
}

} // namespace

bool IsTcpValue(std::string_view value) {
    return HasPrefix(value, "tcp://");
}

Result<PortTarget> ParseTcpValue(std::string_view value, const std::string& /*baseFolder*/) {
    // The value must have passed IsTcpValue: substr throws on a text shorter than six characters.
    const std::string_view address = value.substr(6); // after "tcp://"
    // Looked at before the general parse, so that a bare IPv6 address gets a reply showing it in
    // brackets.
    if (UnbracketedIpv6(address)) {
        return SettingsWrong("porta.valor",
                             "Endereco IPv6 sem colchetes: ", Quoted{std::string(value)},
                             "; use tcp://[", Quoted{std::string(address)}, "]:9100");
    }
    const std::optional<Server> server = ParseServer(address, 9100);
    if (!server) {
        return SettingsWrong("porta.valor",
                             "Endereco de rede invalido: ", Quoted{std::string(value)},
                             "; use tcp://HOST:PORTA");
    }
    return PortTarget{kTcpScheme, {}, server->host, server->port, std::string(value), {}};
}

// A job may wait for a network printer as long as a stalled write may last, a status query
// no longer than its answer may take.
OpenedPort OpenTcpPort(const PortTarget& target, const PortOptions& options) {
    const std::chrono::milliseconds connectTimeout =
        options.use == PortUse::Printing ? options.writeTimeout : options.responseTimeout;
    const std::chrono::milliseconds writeTimeout = options.writeTimeout;
    const std::string& host = target.host;
    const uint16_t port = target.tcpPort;
    const std::string where = ShortenForReply(host) + ":" + std::to_string(port);
    addrinfo hints{};
    // Either IP version will do; naming the stream type keeps the list from repeating an address
    // for each socket type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return Unreachable("porta.rede", "o endereco ", Quoted{host},
                           " nao foi encontrado; verifique " + target.PlaceToCheck("o nome"));
    }
    const auto deadline = Clock::now() + connectTimeout;
    // This error stands if the loop has no address to try.
    Connection connection{UniqueFd(), EHOSTUNREACH};
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        connection = connectTo(*address, deadline);
        // A refused address leads to the next one, such as IPv4 after IPv6. A timeout ends the
        // loop, since the deadline is shared and no time is left for the others.
        if (connection.error == 0 || connection.error == ETIMEDOUT) {
            break;
        }
    }
    // Freed only after the loop, which reads the addresses inside the list, and before the returns
    // below, so that each of them leaves it released.
    freeaddrinfo(found);
    if (connection.error == ETIMEDOUT) {
        return Unreachable("porta.rede",
                           "sem resposta de " + where + " em " +
                               std::to_string(connectTimeout.count()) +
                               " ms; verifique se a impressora esta ligada e na rede");
    }
    if (connection.error != 0) {
        return Unreachable("porta.rede",
                           "sem conexao com " + where + " (" + SystemReason(connection.error) +
                               "); verifique o endereco e se a impressora esta ligada");
    }
    return OpenedPort(
        std::make_unique<FdTransport>(std::move(connection.fd), socketTraits(), writeTimeout));
}

} // namespace vaskor
