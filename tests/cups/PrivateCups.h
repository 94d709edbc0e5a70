// SPDX-License-Identifier: MIT
#pragma once
// A CUPS server of the test's own: cupsd on a free loopback port, with its configuration,
// spool, state and logs in a temporary folder, started and stopped by its pid. The system's
// CUPS, if any, is never touched.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <string>

namespace vaskor::cups::test {

// A TCP socket bound to a free port of 127.0.0.1, for a server that is not there (closed
// again, or never listening) or never answers (listening, never accepting).
struct LoopbackSocket {
    int fd = -1;
    uint16_t port = 0;
};
LoopbackSocket BindLoopback();

class PrivateCups {
  public:
    // Why cupsd cannot run on this machine at all (not installed); nothing when it can.
    static std::optional<std::string> Unavailable();

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Running() const { return process_.state() == QProcess::Running && port_ != 0; }
    uint16_t Port() const { return port_; }
    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    // What went wrong: the server's error log.
    std::string Log();

    // A CUPS command run against this server (-h is added): cupsdisable, cupsreject, ...
    // Its output when it failed, nothing when it worked.
    std::optional<std::string> Admin(const QString& program, QStringList arguments);
    // A raw queue, enabled and accepting jobs: lpadmin -p NAME -E -v URI -m raw.
    std::optional<std::string> AddRawQueue(const std::string& name, const std::string& deviceUri);

  private:
    bool writeConfiguration() const;
    bool waitUntilListening();

    QTemporaryDir folder_;
    QProcess process_;
    uint16_t port_ = 0;
};

// A queue that only a user with a password may use, for the tests of what the library does
// when asked for one.
inline constexpr const char* kQueueWithPassword = "com-senha";

// The largest request the server takes (its MaxRequestSize): a larger job is cut off.
inline constexpr int kMaxRequestSize = 1 << 20;

} // namespace vaskor::cups::test
