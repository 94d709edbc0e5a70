// SPDX-License-Identifier: MIT
#include "tools/service/HttpServer.h"

#include "tools/service/ApiCall.h"
#include "tools/service/EventSession.h"

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <optional>

namespace vaskor::service {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;

// Accepts connections and serves each one request at a time: header, body, the API's answer, then
// the next request or the close. Listen starts an accept loop for each address, and the loop makes
// a session with its own strand for every connection under the cap. API calls run on the handlers
// pool and post their answers back to that strand, so session state needs no lock. An allowed
// WebSocket upgrade moves the stream to an event session. Sessions and accept handlers share
// ownership of this state, which therefore outlives the server object while any of them remain.
struct HttpServer::Shared {
    explicit Shared(ServerParts serverParts) : parts(serverParts) {}

    ServerParts parts;
    std::atomic<int> connections{0};
};

namespace {

constexpr std::chrono::seconds kLingerTime{2};

// The unread rest of a failed request would be taken for the start of the next one, so the
// connection is not kept. Content-Length is set last, from the finished body.
Response plainProblem(const Problem& problem) {
    Response response = ProblemResponse(problem);
    response.set(http::field::cache_control, "no-store");
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

// What a request that could not be read is answered, if anything: a client that stopped
// sending, or whose time ran out, gets the connection closed.
std::optional<Problem> unreadable(const beast::error_code& error) {
    if (error == http::error::body_limit) {
        return Problem{413, "corpo-grande", "o corpo passa de 16 MiB"};
    }
    if (error == http::error::header_limit) {
        return Problem{431, "cabecalhos-grandes", "os cabecalhos passam de 16 KiB"};
    }
    if (error == beast::error::timeout || error == http::error::end_of_stream ||
        error == http::error::partial_message || error == net::error::eof ||
        error == net::error::connection_reset || error == net::error::operation_aborted) {
        return std::nullopt;
    }
    // Beast's HTTP errors share one category, so whatever is left of it here is a malformed
    // message. The limits and the cut-off cases above belong to the same category and have to be
    // tested first.
    if (error.category() == http::make_error_code(http::error::bad_method).category()) {
        return Problem{400, "http-invalido", "o pedido nao e HTTP/1.1 valido"};
    }
    return std::nullopt;
}

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, std::shared_ptr<HttpServer::Shared> shared)
        : shared_(std::move(shared)), slot_(shared_->connections), stream_(std::move(socket)) {
        beast::error_code ignored;
        const tcp::endpoint local = stream_.socket().local_endpoint(ignored);
        local_ = {local.address().to_string(), local.port()};
    }

    // Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
    // session.
    void Start() { readHeader(); }

  private:
    void readHeader() {
        // A Beast parser serves one message, so each request gets a new one. buffer_ stays, as it
        // may already hold the start of the next request. On a kept connection the deadline below
        // starts when the previous answer has gone out, so it also limits idling.
        parser_.emplace();
        LimitParser(*parser_);
        stream_.expires_after(kRequestDeadline); // for the whole request, not each byte
        http::async_read_header(
            stream_, buffer_, *parser_,
            beast::bind_front_handler(&HttpSession::onHeader, shared_from_this()));
    }

    void onHeader(beast::error_code error, std::size_t) {
        if (error) {
            return fail(error);
        }
        // Such a client holds its body back until it gets the interim answer; without it both
        // sides would wait. The 11 is HTTP/1.1, and the handler keeps the message alive during the
        // write.
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            auto interim =
                std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(
                stream_, *interim,
                [self = shared_from_this(), interim](beast::error_code failed, std::size_t) {
                    if (failed) {
                        return self->fail(failed);
                    }
                    self->readBody();
                });
            return;
        }
        readBody();
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&HttpSession::onRequest, shared_from_this()));
    }

    void fail(const beast::error_code& error) {
        if (const std::optional<Problem> problem = unreadable(error)) {
            return write(plainProblem(*problem));
        }
        close();
    }

    void onRequest(beast::error_code error, std::size_t) {
        if (error) {
            return fail(error);
        }
        auto request = std::make_shared<Request>(parser_->release());
        stream_.expires_never(); // while the API works: a printer may take seconds to answer
        if (beast::websocket::is_upgrade(*request)) {
            return upgrade(request);
        }
        // No further read is started until the answer is written, so answers leave in the order of
        // the requests even when a client sends several at once.
        net::post(shared_->parts.handlers, [self = shared_from_this(), request] {
            Response response = self->shared_->parts.api.Handle(*request, self->local_);
            net::post(self->stream_.get_executor(),
                      [self, response = std::move(response)]() mutable {
                          self->write(std::move(response));
                      });
        });
    }

    void upgrade(const std::shared_ptr<Request>& request) {
        net::post(shared_->parts.handlers, [self = shared_from_this(), request] {
            std::optional<Response> refused =
                self->shared_->parts.api.RefuseUpgrade(*request, self->local_);
            net::post(self->stream_.get_executor(), [self, request,
                                                     refused = std::move(refused)]() mutable {
                if (refused) {
                    // A client refused its upgrade gets the answer and then the close, through
                    // linger.
                    refused->keep_alive(false);
                    return self->write(std::move(*refused));
                }
                // The event session takes a slot of its own before this one is destroyed, so the
                // connection counts twice for a moment but is never missing from the count. After
                // the move this session must not touch its stream again.
                StartEventSession(std::move(self->stream_), std::move(*request),
                                  self->shared_->parts.api, self->shared_->parts.events,
                                  self->shared_->parts.handlers, self->shared_->connections);
            });
        });
    }

    void write(Response response) {
        // async_write only refers to the message, so the member keeps it alive until the handler
        // has run.
        response_ = std::make_shared<Response>(std::move(response));
        stream_.expires_after(kRequestDeadline); // a client that does not read is let go
        http::async_write(stream_, *response_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) {
                                  return self->close();
                              }
                              if (!self->response_->keep_alive()) {
                                  return self->linger();
                              }
                              self->readHeader();
                          });
    }

    // The answer is sent and the sending side shut; what the client still sends (the rest of
    // a body too large) is read and dropped for a moment, so that closing does not reset the
    // connection before the client has read the answer.
    void linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once and not renewed by drain, so a client that keeps sending is still cut off after
        // 2 s.
        stream_.expires_after(kLingerTime);
        drain();
    }

    // Ends through an error: the client closing its side, a broken connection or the linger time
    // running out. The bytes go over each other in scratch_.
    void drain() {
        stream_.async_read_some(net::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (error) {
                                        return self->close();
                                    }
                                    self->drain();
                                });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    // Declared before slot_, which refers to the counter inside it: members are destroyed in
    // reverse, so the slot is given back while the counter still exists.
    std::shared_ptr<HttpServer::Shared> shared_;
    ConnectionSlot slot_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    std::shared_ptr<Response> response_;
    std::array<char, 4096> scratch_{};
    LocalEnd local_;
};

// Each completed accept starts the next, so one is pending for each acceptor until it is closed.
// Other errors, such as a client that left before it was accepted, do not end the loop.
void accept(const std::shared_ptr<tcp::acceptor>& acceptor,
            const std::shared_ptr<HttpServer::Shared>& shared) {
    acceptor->async_accept(
        net::make_strand(shared->parts.io),
        [acceptor, shared](beast::error_code error, tcp::socket socket) {
            if (error == net::error::operation_aborted || !acceptor->is_open()) {
                return;
            }
            if (!error) {
                // The cap is read anew for each connection, and event sessions count towards it.
                // With a cap of 100, a connection that finds 99 open is served and one that finds
                // 100 is closed without an answer.
                if (shared->connections.load() >= shared->parts.settings.Get()->connections) {
                    beast::error_code ignored;
                    socket.close(ignored); // over the cap: closed at once
                } else {
                    std::make_shared<HttpSession>(std::move(socket), shared)->Start();
                }
            }
            accept(acceptor, shared);
        });
}

} // namespace

// Splits at the last colon: "[::1]:8080" gives the host ::1 and port 8080, while "::1:8080" is
// refused for its missing brackets. Names other than localhost are not resolved, and an empty host
// fails as an address. Port 0 is accepted here.
std::optional<tcp::endpoint> ParseListenAddress(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return std::nullopt;
    }
    std::string host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return std::nullopt; // an IPv6 address goes between brackets
    }
    // The order protects stoi, which throws on text without digits or out of range: by then the
    // port has one to five digits, at most 99999, and only the comparison with 65535 is left.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535) {
        return std::nullopt;
    }
    beast::error_code error;
    const net::ip::address address =
        net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, error);
    if (error) {
        return std::nullopt;
    }
    return tcp::endpoint(address, static_cast<unsigned short>(std::stoi(port)));
}

// The inverse of ParseListenAddress, which needs the brackets to read an IPv6 address back.
std::string EndpointText(const tcp::endpoint& endpoint) {
    const std::string address = endpoint.address().to_string();
    return (endpoint.address().is_v6() ? "[" + address + "]" : address) + ":" +
           std::to_string(endpoint.port());
}

HttpServer::HttpServer(ServerParts parts) : shared_(std::make_shared<Shared>(parts)) {}

HttpServer::~HttpServer() {
    Stop();
}

// The first step that fails skips the rest and its error is the one reported; the acceptor is then
// dropped unlisted. acceptors_ has no lock, so Listen and Stop must not run at the same time.
Result<tcp::endpoint> HttpServer::Listen(const tcp::endpoint& endpoint) {
    auto acceptor = std::make_shared<tcp::acceptor>(shared_->parts.io);
    beast::error_code error;
    acceptor->open(endpoint.protocol(), error);
    if (!error && endpoint.address().is_v6()) {
        acceptor->set_option(net::ip::v6_only(true), error);
    }
    if (!error) {
        // Lets a restarted service bind its port while connections of the previous run are still
        // in TIME_WAIT.
        acceptor->set_option(net::socket_base::reuse_address(true), error);
    }
    if (!error) {
        acceptor->bind(endpoint, error);
    }
    if (!error) {
        acceptor->listen(net::socket_base::max_listen_connections, error);
    }
    if (error) {
        return Unreachable("escuta",
                           "cannot listen on " + EndpointText(endpoint) + ": " + error.message());
    }
    // Differs from the requested endpoint when port 0 was asked for: the system has then chosen
    // the port.
    const tcp::endpoint bound = acceptor->local_endpoint();
    acceptors_.push_back(acceptor);
    accept(acceptor, shared_);
    return bound;
}

// Ends the accept loops only; sessions already open go on. Closing is posted because an acceptor
// may not be used from two threads at once, so it happens when the io context runs it, perhaps
// after this returns. A second call finds the list empty, which lets the destructor follow an
// explicit Stop.
void HttpServer::Stop() {
    for (const auto& acceptor : acceptors_) {
        net::post(acceptor->get_executor(), [acceptor] {
            beast::error_code ignored;
            acceptor->close(ignored);
        });
    }
    acceptors_.clear();
}

} // namespace vaskor::service
