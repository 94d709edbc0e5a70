// SPDX-License-Identifier: MIT
#pragma once
// A connection to the CUPS server that holds a queue, for one call: IPP requests on the
// queue, each answered or failed by a deadline, with failures told as the operator's reply
// (naming the server, the queue and what to check). libcups never asks anyone for a
// password, and writes nothing to the terminal.

#include "framework/base/Result.h"
#include "framework/ports/Deadline.h"
#include "framework/ports/PortTarget.h"

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace vaskor {

struct IppDelete {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

class CupsConnection {
  public:
    // cups://HOST:PORT/QUEUE, or cups:QUEUE on the server libcups is set to (CUPS_SERVER,
    // client.conf, else the local one). Connecting takes at most connectTimeout.
    static Result<std::unique_ptr<CupsConnection>> Open(const PortTarget& target,
                                                        std::chrono::milliseconds connectTimeout);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Every request from now on ends within budget, however long libcups would wait (it
    // waits a fixed second for a server's go-ahead whatever the deadline): the connection is
    // shut down at the deadline.
    void StartClock(std::chrono::milliseconds budget);

    // An operation on the queue, with its printer-uri and requesting-user-name.
    Ipp NewRequest(ipp_op_t operation) const;
    // The request and the document that follows it; the server's answer when it succeeded.
    Result<Ipp> Exchange(ipp_t* request, std::string_view document = {});

    // The queue's name as replies give it, shortened when long.
    const std::string& Queue() const { return queue_; }
    // "CUPS 127.0.0.1:631", "CUPS local (/run/cups/cups.sock)".
    const std::string& ServerName() const { return serverName_; }
    Failure RefusingJobs() const;

  private:
    CupsConnection(http_t* http, std::string serverName, std::string queue);
    static int inTime(http_t* http, void* self);
    Result<Ipp> exchange(ipp_t* request, std::string_view document);
    Failure passwordWanted() const;
    Failure sendFailed(http_status_t status) const;
    Failure answerFailed() const;

    http_t* http_;
    std::string serverName_;
    std::string queue_; // as replies give it
    std::string uri_;
    std::string resource_;
    std::chrono::milliseconds budget_{0};
    Clock::time_point deadline_{};
    bool timedOut_ = false;
};

} // namespace vaskor
