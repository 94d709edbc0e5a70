// SPDX-License-Identifier: MIT
#pragma once
// The HTTP API, version 1: each request checked in a fixed order (its Host, its origin, the
// preflight, the route, its body's type, its token, the token's rate and scope) before its
// handler runs, and every refusal answered as application/problem+json.

#include "tools/service/Access.h"
#include "tools/service/ApiJson.h"
#include "tools/service/Http.h"
#include "tools/service/JobQueue.h"
#include "tools/service/Pairings.h"
#include "tools/service/PrinterPool.h"
#include "tools/service/RateLimiter.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct ServiceParts {
    CurrentSettings& settings;
    Access& access;
    TokenStore& tokens;
    Pairings& pairings;
    JobQueue& queue;
    PrinterPool& printers;
    PrinterGateway& gateway;
    RateLimiter& limiter;
};

class Api {
  public:
    explicit Api(ServiceParts parts) : parts_(parts) {}

    Response Handle(const Request& request, const LocalEnd& local);
    // For a WebSocket upgrade of GET /v1/events: its refusal, or nothing when it may go on.
    std::optional<Response> RefuseUpgrade(const Request& request, const LocalEnd& local);
    // The request's Origin normalised; empty when it sent none.
    static std::string OriginOf(const Request& request);
    // Whom the first message's token names, from the upgrade's origin.
    Checked<Caller> Listener(const std::string& token, const std::string& origin);

    struct Call; // a request on its way through

  private:
    struct Route;
    using Handler = Response (Api::*)(Call&);
    static const std::vector<Route>& routes();

    std::optional<Response> refusedBeforeRoute(Call& call, const LocalEnd& local);
    std::optional<Response> refusedCaller(Call& call, const Route& route);
    Response respond(Call& call, Response response);

    Response hello(Call& call);
    Response pair(Call& call);
    Response pairPoll(Call& call);
    Response printersList(Call& call);
    Response printerStatus(Call& call);
    Response submitJob(Call& call);
    Response jobsList(Call& call);
    Response jobGet(Call& call);
    Response jobCancel(Call& call);
    Response jobReprint(Call& call);
    Response pairingsList(Call& call);
    Response pairingApprove(Call& call);
    Response pairingRefuse(Call& call);
    Response tokensList(Call& call);
    Response tokenRemove(Call& call);
    Response eventsWithoutUpgrade(Call& call);
    Response render(Call& call);   // ApiPreview.cpp
    Response jobPaper(Call& call); // ApiPreview.cpp

    // The job as queued, or the problem: the data checked by the printer's gateway, the
    // drawer's rate, the queue's room.
    Response enqueue(Call& call, const std::string& printer, const NewJob& job);
    std::optional<Job> ownJob(Call& call, bool content = false);

    ServiceParts parts_;
};

} // namespace vaskor::service
