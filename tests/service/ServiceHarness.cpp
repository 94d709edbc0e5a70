// SPDX-License-Identifier: MIT
#include "tests/service/ServiceHarness.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <QDeadlineTimer>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace vaskor::service::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Runs the real service program and plays its clients over the loopback address. A Shop starts the
// printer processes, writes their ports into an ini and only then starts the service on it, so
// that order has to stay. ServiceProcess learns the service's port from its output, and Send,
// SendRaw and EventsClient connect to it. Admin commands run as separate processes that share the
// ini and the state folder with the service. EventsClient reads on a thread of its own and passes
// messages to the test through a queue guarded by a mutex.
constexpr int kStartMs = 30000;

// Reads and writes that block give up after this, so a service that hangs fails the test
// instead of holding it.
void boundBlocking(tcp::socket& socket, std::chrono::seconds most) {
    timeval time{static_cast<time_t>(most.count()), 0};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
}

std::string lowered(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can have.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string hostOf(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

// A connection to the service; false when it was refused.
bool connect(tcp::socket& socket, uint16_t port, std::chrono::seconds most) {
    beast::error_code error;
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), error);
    if (!error) {
        boundBlocking(socket, most);
    }
    return !error;
}

} // namespace

// Send stores the names in lower case, so any spelling finds them. A header that is missing and
// one that is empty both give an empty string.
std::string Answer::Header(const std::string& name) const {
    const auto found = headers.find(lowered(name));
    return found == headers.end() ? std::string() : found->second;
}

// Makes a new connection for each request. When the connection is refused or ends before the
// response header is complete, it returns a default Answer instead of throwing, which is how tests
// see a closed connection.
Answer Send(uint16_t port, const std::string& method, const std::string& target,
            const Headers& headers, const std::string& body) {
    net::io_context io;
    tcp::socket socket(io);
    beast::error_code error;
    if (!connect(socket, port, std::chrono::seconds(60))) {
        return {};
    }
    // 11 stands for HTTP/1.1. A method name unknown to Beast makes the request throw, so malformed
    // methods have to go through SendRaw.
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, hostOf(port));
    for (const auto& [name, value] : headers) {
        // set replaces a field of the same name, so a test can override the Host filled in above.
        // For a name given twice, the last value is sent.
        request.set(name, value);
    }
    request.body() = body;
    // For a POST without a body this adds Content-Length: 0; a GET without one is sent with no
    // length at all.
    if (!body.empty() || method == "POST") {
        request.prepare_payload();
    }
    request.keep_alive(false);
    // An error here is not examined: the service may refuse a large body and close before all of
    // it is written, and its answer can still be read below.
    http::write(socket, request, error);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // 64 MiB, since Beast's default limit for a response is 8 MiB and a larger body would make the
    // read fail.
    parser.body_limit(64 << 20);
    http::read(socket, buffer, parser, error);
    // Once the header is complete the status is worth reporting, even if the body broke off.
    if (error && !parser.is_header_done()) {
        return {};
    }
    Answer answer;
    answer.status = static_cast<int>(parser.get().result_int());
    for (const auto& field : parser.get()) {
        answer.headers[lowered(std::string(field.name_string()))] = std::string(field.value());
    }
    answer.body = parser.get().body();
    return answer;
}

std::string SendRaw(uint16_t port, const std::string& bytes, std::chrono::milliseconds wait) {
    net::io_context io;
    tcp::socket socket(io);
    beast::error_code error;
    if (!connect(socket, port, std::chrono::seconds(60))) {
        return {};
    }
    // Splits milliseconds into whole seconds and the remaining microseconds: 1500 ms becomes 1 s
    // and 500000 us.
    timeval time{static_cast<time_t>(wait.count() / 1000),
                 static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
    net::write(socket, net::buffer(bytes), error);
    socket.shutdown(tcp::socket::shutdown_send, error); // all is said: the service need not wait
    std::string reply;
    std::array<char, 4096> chunk{};
    // Ends at the first error, be it the orderly end or a reset, and keeps what came before. An
    // empty reply means the service said nothing.
    for (;;) {
        const std::size_t got = socket.read_some(net::buffer(chunk), error);
        if (error) {
            break;
        }
        reply.append(chunk.data(), got);
    }
    return reply;
}

ServiceProcess::ServiceProcess(std::string iniPath, std::string stateFolder)
    : iniPath_(std::move(iniPath)), stateFolder_(std::move(stateFolder)) {}

ServiceProcess::~ServiceProcess() {
    if (Running()) {
        Terminate();
    }
}

bool ServiceProcess::Start(const QStringList& extra) {
    process_.setProgram(QStringLiteral(VASKOR_SERVICE));
    // Port 0 lets the system pick a free port, so services of several tests do not collide.
    process_.setArguments(QStringList{"--ini", QString::fromStdString(iniPath_), "--state",
                                      QString::fromStdString(stateFolder_), "--listen",
                                      "127.0.0.1:0"} +
                          extra);
    process_.start();
    if (!process_.waitForStarted(kStartMs)) {
        return false;
    }
    vp::test::ProcessLines lines(process_);
    // One deadline for all the lines together, so a service that keeps printing without getting
    // ready still runs out of time.
    const QDeadlineTimer deadline(kStartMs);
    while (const std::optional<QString> line = lines.Next(deadline)) {
        if (line->startsWith("listening http ")) {
            port_ = static_cast<uint16_t>(line->section(':', -1).toUInt());
        }
        if (*line == "ready") {
            return port_ != 0;
        }
    }
    return false;
}

void ServiceProcess::Kill() {
    process_.kill(); // SIGKILL to this process's pid only
    process_.waitForFinished(kStartMs);
    // Moves what the killed process had written into errors_, so that a later call of Errors
    // returns it together with the output of a next run.
    Errors();
}

// Gives the exit code after SIGTERM. -1 stands for a service that crashed or that did not end
// within kStartMs and had to be killed.
int ServiceProcess::Terminate() {
    process_.terminate();
    if (!process_.waitForFinished(kStartMs)) {
        process_.kill();
        process_.waitForFinished(kStartMs);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// The service must be running: without a process the id is 0, and kill would then signal the
// test's whole process group.
void ServiceProcess::Hangup() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGHUP);
}

// waitForReadyRead watches the current channel only, so it is switched to standard error and then
// back for the reading of lines in Start. It gathers until 100 ms pass without output and returns
// everything since the first start, not just what is new.
std::string ServiceProcess::Errors() {
    process_.setReadChannel(QProcess::StandardError);
    while (process_.waitForReadyRead(100)) {
    }
    process_.setReadChannel(QProcess::StandardOutput);
    errors_ += process_.readAllStandardError().toStdString();
    return errors_;
}

// Returns the exit code and standard output, or -1 and no text when the command did not end in
// time. The service's port is not passed on, so a command that needs it must get --listen from the
// caller.
std::pair<int, std::string> ServiceProcess::Admin(const QStringList& command) const {
    QProcess admin;
    admin.start(QStringLiteral(VASKOR_SERVICE),
                QStringList{"--ini", QString::fromStdString(iniPath_), "--state",
                            QString::fromStdString(stateFolder_)} +
                    command);
    if (!admin.waitForFinished(kStartMs)) {
        admin.kill();
        admin.waitForFinished();
        return {-1, {}};
    }
    return {admin.exitCode(), admin.readAllStandardOutput().toStdString()};
}

Headers Bearer(const std::string& token, Headers more) {
    more.emplace_back("Authorization", "Bearer " + token);
    return more;
}

Shop::Shop(const std::vector<std::pair<std::string, QStringList>>& printers,
           const std::string& morePorts, const std::string& moreSettings) {
    std::string ini = "[Portas]\n";
    for (const auto& [name, options] : printers) {
        auto printer = std::make_unique<vp::test::PrinterProcess>(options);
        ini += name + "=" + printer->PortValue(false).toStdString() + "\n";
        printers_[name] = std::move(printer);
    }
    // morePorts follows the printers directly and so still belongs to [Portas]. moreSettings comes
    // last and may continue [Impressora] or open sections of its own.
    ini += morePorts + "[Impressora]\nTempoResposta=300\nTempoEscrita=2000\n" + moreSettings;
    vaskor::test::WriteFile(IniPath(), ini);
    service_ = std::make_unique<ServiceProcess>(IniPath(), folder_.File("state"));
    service_->Start();
}

// The command prints the token on its first line. A failed command gives an empty string.
std::string Shop::Token(const std::string& name, const std::string& scopes) {
    const auto [status, out] = service_->Admin({"token", "add", QString::fromStdString(name),
                                                "--escopos", QString::fromStdString(scopes)});
    return status == 0 ? out.substr(0, out.find('\n')) : std::string();
}

// Pairs as a page of that origin would. Anything but 200 gives an empty string, so callers should
// check before using the token.
std::string Shop::PageToken(const std::string& origin, const std::string& name) {
    const Answer answer =
        Send(Port(), "POST", "/v1/pair", {{"Origin", origin}, {"Content-Type", "application/json"}},
             Json{{"name", name}}.dump());
    return answer.status == 200 ? answer.JsonBody().value("token", "") : std::string();
}

Answer Shop::Submit(const std::string& token, const Json& job, const std::string& printer,
                    Headers headers) {
    headers.emplace_back("Content-Type", "application/json");
    return Send(Port(), "POST", "/v1/printers/" + printer + "/jobs", Bearer(token, headers),
                job.dump());
}

Answer Shop::Get(const std::string& token, const std::string& target, Headers headers) {
    return Send(Port(), "GET", target, Bearer(token, headers));
}

// Asks every 50 ms, and at least once even when most is zero. An answer without a state, such as a
// problem, counts as not there yet. On a timeout the last answer is returned, so the caller must
// still check its state.
Json Shop::WaitForState(const std::string& token, const std::string& id,
                        const std::vector<std::string>& states, std::chrono::milliseconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    Json job = Json::object();
    do {
        job = Get(token, "/v1/jobs/" + id).JsonBody();
        if (job.is_object() && std::ranges::find(states, job.value("state", "")) != states.end()) {
            return job;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return job;
}

// mutex guards messages and closed, which both threads use. reader and reading are touched by the
// test's thread alone.
struct EventsClient::State {
    net::io_context io;
    websocket::stream<tcp::socket> ws{io};
    std::thread reader;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> messages;
    bool closed = false;
    bool reading = false;

    void read() {
        for (;;) {
            beast::flat_buffer buffer;
            beast::error_code error;
            ws.read(buffer, error);
            // Taken only after the blocking read has returned; held during it, Next could not take
            // messages that had already arrived.
            std::lock_guard lock(mutex);
            if (error) {
                closed = true;
                arrived.notify_all();
                return;
            }
            if (!error) {
                messages.push_back(beast::buffers_to_string(buffer.data()));
                arrived.notify_all();
            }
        }
    }
};

EventsClient::EventsClient(uint16_t port, const std::string& origin)
    : state_(std::make_unique<State>()) {
    beast::error_code error;
    state_->ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), error);
    if (error) {
        return;
    }
    boundBlocking(state_->ws.next_layer(), std::chrono::seconds(20));
    // Has to be set before the handshake, because the decorator runs while the upgrade request is
    // being built.
    state_->ws.set_option(
        websocket::stream_base::decorator([origin](websocket::request_type& request) {
            if (!origin.empty()) {
                request.set(http::field::origin, origin);
            }
        }));
    state_->ws.handshake(hostOf(port), "/v1/events", error);
    connected_ = !error;
    boundBlocking(state_->ws.next_layer(), std::chrono::seconds(0)); // the reader waits for ever
}

// The reader sits in a blocking read, and shutting the socket down makes it return with an error.
// Without that, join would not come back while the service keeps the connection open. The thread
// uses state_ through a plain pointer, so it must end before state_ is destroyed.
EventsClient::~EventsClient() {
    if (state_->reader.joinable()) {
        beast::error_code ignored;
        state_->ws.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        state_->reader.join();
    }
}

void EventsClient::SendText(const std::string& text) {
    beast::error_code ignored;
    state_->ws.text(true);
    state_->ws.write(net::buffer(text), ignored);
}

// Starts the reader at the first call. Gives nothing on a timeout, after the close or without a
// connection; messages that arrived before the close are still handed out first.
std::optional<Json> EventsClient::Next(std::chrono::milliseconds most) {
    if (!connected_) {
        return std::nullopt;
    }
    if (!state_->reading) {
        state_->reading = true;
        state_->reader = std::thread([state = state_.get()] { state->read(); });
    }
    std::unique_lock lock(state_->mutex);
    // The condition is also checked before waiting, so a message that came earlier is not missed.
    state_->arrived.wait_for(lock, most,
                             [this] { return !state_->messages.empty() || state_->closed; });
    if (state_->messages.empty()) {
        return std::nullopt;
    }
    const std::string message = state_->messages.front();
    state_->messages.pop_front();
    // Parses without exceptions: text that is no JSON comes back as a discarded value, not as
    // nullopt.
    return Json::parse(message, nullptr, false);
}

// Takes and drops the messages still queued, so a test should read those it needs first. True
// comes only once the queue is empty and the reader has seen the connection end.
bool EventsClient::ClosedByService(std::chrono::milliseconds most) {
    const auto deadline = std::chrono::steady_clock::now() + most;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Next(std::chrono::milliseconds(200))) {
            std::lock_guard lock(state_->mutex);
            if (state_->closed) {
                return true;
            }
        }
    }
    return false;
}

} // namespace vaskor::service::test
