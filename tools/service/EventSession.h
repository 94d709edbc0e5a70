// SPDX-License-Identifier: MIT
#pragma once
// GET /v1/events once upgraded: the first message names the token ({"token": "..."}), never
// the URL; then the service sends the events that token may see, in order, until either side
// closes. A listener that stops reading is let go rather than kept in memory.

#include "tools/service/Api.h"
#include "tools/service/EventHub.h"

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <atomic>

namespace vaskor::service {

// Counts a connection while it lives, against [Servico] Conexoes.
class ConnectionSlot {
  public:
    explicit ConnectionSlot(std::atomic<int>& count) : count_(count) { ++count_; }
    ~ConnectionSlot() { --count_; }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;

  private:
    std::atomic<int>& count_;
};

// The upgrade was allowed (its Host and origin): the handshake, then the events.
void StartEventSession(boost::beast::tcp_stream stream, Request upgrade, Api& api, EventHub& events,
                       boost::asio::thread_pool& handlers, std::atomic<int>& connections);

} // namespace vaskor::service
