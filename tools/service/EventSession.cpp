// SPDX-License-Identifier: MIT
#include "tools/service/EventSession.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>

namespace vaskor::service {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Carries one WebSocket through its handshake, a single token message and then the stream of
// events. The socket, the outbox and the flags are used on the stream's executor; the token check
// runs on the handlers pool and posts its result back. Each read, write or close under way holds a
// shared_ptr to the session, while the hub and the deadline timer hold weak ones, so the session
// dies once nothing is pending on its socket.
constexpr std::chrono::seconds kFirstMessageDeadline{10};
constexpr std::size_t kLargestMessage = 4096; // a token in a small object
constexpr std::size_t kMostQueued = 1024;     // events a slow listener may fall behind

class EventSession : public EventListener, public std::enable_shared_from_this<EventSession> {
  public:
    EventSession(beast::tcp_stream stream, Api& api, EventHub& events, net::thread_pool& handlers,
                 std::atomic<int>& connections)
        : slot_(connections), ws_(std::move(stream)), timer_(ws_.get_executor()), api_(api),
          events_(events), handlers_(handlers) {}

    ~EventSession() override { events_.Remove(this); }

    void Start(Request upgrade) {
        // Read before the request is moved away below; the token check needs it later.
        origin_ = Api::OriginOf(upgrade);
        beast::get_lowest_layer(ws_).expires_never(); // the WebSocket keeps its own time
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = kFirstMessageDeadline;
        timeouts.idle_timeout = std::chrono::seconds(60);
        // Beast pings after half the idle time, so a quiet but living listener is asked at 30 s
        // and kept, and one that answers nothing is dropped at 60 s.
        timeouts.keep_alive_pings = true;
        ws_.set_option(timeouts);
        // A longer message fails the read, which ends the session; this holds for messages after
        // the token as well.
        ws_.read_message_max(kLargestMessage);
        auto request = std::make_shared<Request>(std::move(upgrade));
        ws_.async_accept(*request, [self = shared_from_this(), request](beast::error_code error) {
            if (!error) {
                self->awaitToken();
            }
        });
    }

    bool SeesJobsOf(std::optional<int64_t> tokenId) const override {
        return caller_.scopes.Has(Scope::Admin) || tokenId == caller_.tokenId;
    }
    bool SeesPrinters() const override {
        return caller_.scopes.Has(Scope::Status) || caller_.scopes.Has(Scope::Admin);
    }

    // The hub calls this from whatever thread made the change; posting moves the work to the
    // socket's executor, where the outbox needs no lock.
    void Send(std::string message) override {
        net::post(ws_.get_executor(),
                  [self = shared_from_this(), message = std::move(message)]() mutable {
                      self->queue(std::move(message));
                  });
    }

  private:
    void awaitToken() {
        // One deadline covers both the message and the check of its token, since only listen and a
        // failed read cancel it.
        timer_.expires_after(kFirstMessageDeadline);
        timer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            const auto self = weak.lock();
            // Cancelling cannot call back a handler that is already queued, so a listener accepted
            // at the last moment is recognised by listening_.
            if (!error && self && !self->listening_) {
                self->refuse("a primeira mensagem deve trazer o token em 10 s");
            }
        });
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->timer_.cancel();
                return;
            }
            self->checkToken();
        });
    }

    void checkToken() {
        // Parsing without exceptions: broken text gives a discarded value, which is no object and
        // is refused with the rest.
        const JsonObject message =
            JsonObject::parse(beast::buffers_to_string(buffer_.data()), nullptr, false);
        buffer_.consume(buffer_.size());
        if (!message.is_object() || !message.contains("token") || !message["token"].is_string()) {
            return refuse("a primeira mensagem deve ser {\"token\": \"...\"}");
        }
        net::post(handlers_,
                  [self = shared_from_this(), token = message["token"].get<std::string>()] {
                      Checked<Caller> caller = self->api_.Listener(token, self->origin_);
                      net::post(self->ws_.get_executor(), [self, caller = std::move(caller)] {
                          if (const Problem* problem = ProblemOf(caller)) {
                              return self->refuse(problem->detail);
                          }
                          self->listen(std::get<Caller>(caller));
                      });
                  });
    }

    // The order matters: caller_ is set before Add, because from then on the hub reads it from
    // other threads, and nothing writes it afterwards. The ready message is queued directly, so it
    // goes ahead of events, which arrive through a post.
    void listen(const Caller& caller) {
        caller_ = caller;
        listening_ = true;
        timer_.cancel();
        events_.Add(shared_from_this());
        queue(Dump({{"type", "ready"}, {"name", caller.name}}));
        readOn();
    }

    // Nothing is expected from the listener; reading notices it leave (and answers pings).
    void readOn() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                self->events_.Remove(self.get());
                return;
            }
            self->buffer_.consume(self->buffer_.size());
            self->readOn();
        });
    }

    void refuse(const std::string& reason) {
        if (closing_) {
            return;
        }
        closing_ = true;
        ws_.async_close(
            websocket::close_reason(websocket::close_code::policy_error, reason.substr(0, 120)),
            [self = shared_from_this()](beast::error_code) {});
    }

    // The front of the outbox is the message being written, so a size of 1 after the push means
    // that no write is running and one must be started. Beast allows only one write at a time.
    // With 1024 messages held, the next one ends the session instead of growing the queue.
    void queue(std::string message) {
        if (closing_) {
            return;
        }
        if (outbox_.size() >= kMostQueued) {
            // A write is under way, so no close frame can follow it: the socket goes.
            events_.Remove(this);
            closing_ = true;
            beast::get_lowest_layer(ws_).close();
            return;
        }
        outbox_.push_back(std::move(message));
        if (outbox_.size() == 1) {
            writeNext();
        }
    }

    void writeNext() {
        ws_.text(true);
        ws_.async_write(net::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            if (error) {
                                self->events_.Remove(self.get());
                                self->outbox_.clear();
                                return;
                            }
                            // Removed only now, because the write buffer points into this string;
                            // pushing at the back of a deque leaves it where it is.
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty() && !self->closing_) {
                                self->writeNext();
                            }
                        });
    }

    ConnectionSlot slot_;
    websocket::stream<beast::tcp_stream> ws_;
    net::steady_timer timer_;
    Api& api_;
    EventHub& events_;
    net::thread_pool& handlers_;
    beast::flat_buffer buffer_;
    std::string origin_;
    Caller caller_;
    bool listening_ = false;
    bool closing_ = false;
    std::deque<std::string> outbox_;
};

} // namespace

void StartEventSession(beast::tcp_stream stream, Request upgrade, Api& api, EventHub& events,
                       net::thread_pool& handlers, std::atomic<int>& connections) {
    // Nobody keeps this pointer: the pending handshake started by Start holds the session from
    // here on.
    std::make_shared<EventSession>(std::move(stream), api, events, handlers, connections)
        ->Start(std::move(upgrade));
}

} // namespace vaskor::service
