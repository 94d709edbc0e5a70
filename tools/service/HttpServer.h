// SPDX-License-Identifier: MIT
#pragma once
// The listening sockets and the connections on them (Boost.Beast over Asio). Every request is
// read under a deadline and within the header and body caps before the API sees it, so a
// client that sends a byte a second, or never finishes, holds a connection for seconds at
// most; connections beyond the cap are closed as they come.

#include "tools/service/Access.h"
#include "tools/service/Api.h"
#include "tools/service/EventHub.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vaskor::service {

inline constexpr std::chrono::seconds kRequestDeadline{10};

struct ServerParts {
    boost::asio::io_context& io;
    boost::asio::thread_pool& handlers; // where the API runs: it waits for disks and printers
    Api& api;
    EventHub& events;
    const CurrentSettings& settings;
};

// "127.0.0.1:9191", "[::1]:0"; nothing for what is no address and port.
std::optional<boost::asio::ip::tcp::endpoint> ParseListenAddress(const std::string& text);
std::string EndpointText(const boost::asio::ip::tcp::endpoint& endpoint);

class HttpServer {
  public:
    explicit HttpServer(ServerParts parts);
    ~HttpServer();

    // Bound and listening; the reason when it cannot be.
    Result<boost::asio::ip::tcp::endpoint> Listen(const boost::asio::ip::tcp::endpoint& endpoint);
    void Stop();

    struct Shared; // what every connection refers to

  private:
    std::shared_ptr<Shared> shared_;
    std::vector<std::shared_ptr<boost::asio::ip::tcp::acceptor>> acceptors_;
};

} // namespace vaskor::service
