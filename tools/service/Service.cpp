// SPDX-License-Identifier: MIT
#include "tools/service/Service.h"

#include "tools/service/AdminCommands.h"
#include "tools/service/HttpServer.h"
#include "tools/service/LibraryGateway.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <systemd/sd-daemon.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <thread>

namespace vaskor::service {

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// The API waits on disks and printers; enough threads that 32 clients at once are one commit.
constexpr int kHandlerThreads = 32;
// The main thread is one of these: RunService starts kNetworkThreads - 1 = 1 extra thread and then
// runs the io_context itself.
constexpr int kNetworkThreads = 2;
constexpr std::chrono::hours kHousekeeping{1};

std::vector<tcp::endpoint> defaultEndpoints(uint16_t port) {
    return {tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
            tcp::endpoint(net::ip::make_address("::1"), port)};
}

// One malformed --listen refuses the whole list, so the service does not start on part of what was
// asked. The port argument counts only when no --listen was given; otherwise each text brings its
// own.
Result<std::vector<tcp::endpoint>> endpointsOf(const Options& options, uint16_t port) {
    if (options.listen.empty()) {
        return defaultEndpoints(port);
    }
    std::vector<tcp::endpoint> endpoints;
    for (const std::string& text : options.listen) {
        const std::optional<tcp::endpoint> endpoint = ParseListenAddress(text);
        if (!endpoint) {
            return Refused("opcao",
                           "--listen " + text + " is no ADDRESS:PORT (e.g. 127.0.0.1:9191)");
        }
        endpoints.push_back(*endpoint);
    }
    return endpoints;
}

void warn(std::ostream& err, const ServiceSettings& settings) {
    for (const std::string& warning : settings.warnings) {
        err << "vaskor-service: " << warning << '\n';
    }
}

// Everything that lives while the service runs, in the order it is built.
struct Parts {
    explicit Parts(const std::string& iniPath, const std::string& state)
        : settings(ReadServiceSettings(iniPath)), database(DatabasePath(state)), queue(database),
          tokens(database), pairings(database), access(tokens, settings), gateway(iniPath),
          printers(queue, gateway, events),
          api({settings, access, tokens, pairings, queue, printers, gateway, limiter}) {}

    // Members are built in this order, whatever the initialiser list says, and each is handed only
    // members above it. Destruction runs backwards: api goes first, then printers, while the
    // queue, gateway and events the printers were given still exist. Moving a line here changes
    // both.
    CurrentSettings settings;
    Database database;
    JobQueue queue;
    TokenStore tokens;
    Pairings pairings;
    Access access;
    LibraryGateway gateway;
    RateLimiter limiter;
    EventHub events;
    PrinterPool printers;
    Api api;
};

// Purges at once, then arms the timer to call itself an hour later, whether or not the purge
// succeeded. keepDays is fetched each round, so a reload counts from the next one.
void housekeep(net::steady_timer& timer, Parts& parts) {
    // Widened before multiplying: 7 days are 604,800,000 ms, but 3650 days are 315,360,000,000,
    // too many for a 32-bit int.
    const int64_t keep = int64_t(parts.settings.Get()->keepDays) * 24 * 3600 * 1000;
    try {
        parts.queue.Purge(NowMs() - keep);
    } catch (const StorageError&) {
        // tried again at the next round
    }
    timer.expires_after(kHousekeeping);
    timer.async_wait([&timer, &parts](const boost::system::error_code& error) {
        // A cancelled wait arrives with an error and ends the chain.
        if (!error) {
            housekeep(timer, parts);
        }
    });
}

// Runs on a network thread, from the SIGHUP handler. It binds no socket, so a new Porta waits for
// a restart. systemd takes the service to be reloading from RELOADING=1 until READY=1.
void reload(Parts& parts, const std::string& iniPath, std::ostream& err) {
    sd_notify(0, "RELOADING=1");
    ServiceSettings settings = ReadServiceSettings(iniPath);
    warn(err, settings);
    // Before Set, which moves the settings away: afterwards the printer list could no longer be
    // relied on.
    parts.printers.Offer(settings.printers);
    parts.settings.Set(std::move(settings));
    err << "vaskor-service: settings read again from " << iniPath << '\n';
    sd_notify(0, "READY=1");
}

} // namespace

// Builds Parts, binds the sockets, offers the printers, arms the signals and the hourly purge,
// says it is ready, and then blocks in io.run() until a stop signal. What can refuse the start
// comes before the printers are offered, so those early returns have no printing to wind up.
int RunService(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string iniPath = SettingsPath(options);
    const std::string state = StateFolder(options);
    std::error_code error;
    std::filesystem::create_directories(state, error);
    // Writing to a socket whose client has gone would otherwise end the process; ignored, the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<Parts> parts;
    try {
        parts = std::make_unique<Parts>(iniPath, state);
    } catch (const StorageError& failure) {
        err << "vaskor-service: " << failure.what() << '\n';
        return 1;
    }
    warn(err, *parts->settings.Get());
    // Done before any printer is offered, so a job found as being sent can only be left from the
    // last run.
    const std::vector<std::string> interrupted = parts->queue.MarkInterrupted();
    if (!interrupted.empty()) {
        err << "vaskor-service: " << interrupted.size()
            << " job(s) were being sent when the service stopped: marked interrupted\n";
    }
    const Result<std::vector<tcp::endpoint>> endpoints =
        endpointsOf(options, parts->settings.Get()->port);
    if (!endpoints) {
        err << "vaskor-service: " << endpoints.Reason() << '\n';
        return 1;
    }

    net::io_context io;
    net::thread_pool handlers(kHandlerThreads);
    HttpServer server({io, handlers, parts->api, parts->events, parts->settings});
    std::vector<std::string> listening;
    for (const tcp::endpoint& endpoint : endpoints.Value()) {
        const Result<tcp::endpoint> bound = server.Listen(endpoint);
        if (bound) {
            listening.push_back(EndpointText(bound.Value()));
            continue;
        }
        err << "vaskor-service: " << bound.Reason() << '\n';
        // [::1] is absent where IPv6 is off; every other address was asked for, and pages
        // call 127.0.0.1.
        if (!options.listen.empty() || endpoint.address().is_v4()) {
            return 1;
        }
    }
    parts->printers.Offer(parts->settings.Get()->printers);

    // io.stop() is needed because the hourly timer and the SIGHUP wait are always pending; without
    // it io.run() would not return.
    net::signal_set stops(io, SIGTERM, SIGINT);
    stops.async_wait([&](const boost::system::error_code&, int) {
        sd_notify(0, "STOPPING=1");
        server.Stop();
        io.stop();
    });
    net::signal_set hangups(io, SIGHUP);
    // async_wait serves one signal, so the handler arms the next wait through this function
    // object, which it holds by reference. Arming only after reload() keeps two reloads from
    // overlapping.
    std::function<void()> awaitHangup = [&] {
        hangups.async_wait([&](const boost::system::error_code& failed, int) {
            if (!failed) {
                reload(*parts, iniPath, err);
                awaitHangup();
            }
        });
    };
    awaitHangup();
    net::steady_timer housekeeping(io);
    housekeep(housekeeping, *parts);

    for (const std::string& address : listening) {
        out << "listening http " << address << '\n';
    }
    // Flushed, so that a program reading the output through a pipe sees the line at once.
    out << "ready" << std::endl;
    sd_notifyf(0, "READY=1\nSTATUS=listening on %s", listening.front().c_str());

    std::vector<std::thread> network;
    for (int i = 1; i < kNetworkThreads; ++i) {
        network.emplace_back([&io] { io.run(); });
    }
    io.run();
    for (std::thread& thread : network) {
        thread.join();
    }
    // Must come before parts is reset, because the requests in this pool use parts->api.
    handlers.join(); // requests under way finish their commits
    parts.reset();   // each printer finishes the job it is sending
    err << "vaskor-service: stopped\n";
    return 0;
}

} // namespace vaskor::service
