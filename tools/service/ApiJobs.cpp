// SPDX-License-Identifier: MIT
// The printers and their jobs.

#include "tools/service/Api.h"
#include "tools/service/ApiCall.h"
#include "tools/service/JobRequest.h"
#include "tools/service/Secrets.h"

#include <cstdio>

namespace vaskor::service {

namespace {

// Lists printers, reads their status, and submits, lists, cancels and reprints jobs for a caller
// identified by the token in call.caller. submitJob and jobReprint each build a NewJob and hand it
// to enqueue, which holds the checks they share before the queue is touched. A newly queued or
// canceled job is followed by a Wake of its printer and a JobChanged. Single jobs are looked up
// through ownJob, which hides other tokens' jobs from callers without the admin scope. Handlers
// dereference call.caller and read call.arguments[0] unchecked, so both must be filled in
// beforehand.
constexpr std::size_t kLongestIdempotencyKey = 200;
constexpr int kMostListed = 500;

JsonObject accepted(const Job& job) {
    return {{"id", job.id}, {"state", StateName(job.state)}, {"position", job.position}};
}

Problem unknownPrinter(const std::string& name) {
    return {404, "impressora-desconhecida",
            "o servico nao oferece a impressora '" + name.substr(0, 60) + "'"};
}

Problem missingScope(JobKind kind) {
    return {403, "escopo-insuficiente",
            "um trabalho " + std::string(KindName(kind)) + " pede o escopo " +
                std::string(ScopeName(ScopeFor(kind)))};
}

bool isAdmin(const Api::Call& call) {
    return call.caller->scopes.Has(Scope::Admin);
}

// Printable ASCII, as the header's definition has it.
bool usableKey(std::string_view key) {
    // The lower bound leaves out the space and control characters. Bytes from 0x80 up fail whether
    // char is signed (they compare below the space) or unsigned (they compare above 0x7F).
    return !key.empty() && key.size() <= kLongestIdempotencyKey &&
           std::ranges::all_of(key, [](char c) { return c > ' ' && c < 0x7F; });
}

void logDrawer(const std::string& printer, const Caller& caller, std::string_view what) {
    std::fprintf(stderr, "vaskor-service: cash drawer pulse on %s %s by %s (token %s)\n",
                 printer.c_str(), std::string(what).c_str(),
                 caller.origin.empty() ? "a program" : caller.origin.c_str(), caller.name.c_str());
}

} // namespace

Response Api::printersList(Call& call) {
    // Without the status or admin scope the caller still gets the list, with each printer's
    // "status" set to null.
    const bool withStatus = call.caller->scopes.Has(Scope::Status) || isAdmin(call);
    JsonObject printers = JsonObject::array();
    for (const std::string& name : parts_.printers.Printers()) {
        const std::optional<PrinterInfo> info = parts_.gateway.Describe(name);
        JsonObject status = nullptr;
        if (withStatus) {
            const std::optional<PrinterStatus> last = parts_.printers.LastStatus(name);
            // The last known status is preferred, so a printer is asked only when none is held
            // yet. printerStatus, by contrast, asks on each request.
            status = StatusJson(last ? *last : parts_.printers.AskStatus(name));
        }
        printers.push_back({{"name", name},
                            {"profile", info ? info->profile : ""},
                            {"columns", info ? info->columns : 0},
                            {"dots", info ? info->dots : 0},
                            {"status", status}});
    }
    return JsonResponse(http::status::ok, printers);
}

Response Api::printerStatus(Call& call) {
    // From here on the name Named returned is used, not the text from the path; only the refusal
    // quotes the path's text.
    const std::optional<std::string> printer = parts_.printers.Named(call.arguments[0]);
    if (!printer) {
        return ProblemResponse(unknownPrinter(call.arguments[0]));
    }
    return JsonResponse(http::status::ok, StatusJson(parts_.printers.AskStatus(*printer)));
}

Response Api::submitJob(Call& call) {
    const std::optional<std::string> printer = parts_.printers.Named(call.arguments[0]);
    if (!printer) {
        return ProblemResponse(unknownPrinter(call.arguments[0]));
    }
    const Checked<JobRequest> decoded = DecodeJobRequest(call.request.body());
    if (const Problem* problem = ProblemOf(decoded)) {
        return ProblemResponse(*problem);
    }
    const JobRequest& request = std::get<JobRequest>(decoded);
    // The scope depends on the job's kind, which is known only once the body is decoded, so this
    // check has to sit here, after DecodeJobRequest.
    if (!call.caller->scopes.Has(ScopeFor(request.content.kind))) {
        return ProblemResponse(missingScope(request.content.kind));
    }
    std::optional<std::string> key;
    // Looking the header up first tells an absent key, which is allowed, from an empty one, which
    // usableKey refuses with 400.
    if (call.request.find("Idempotency-Key") != call.request.end()) {
        key = std::string(call.request["Idempotency-Key"]);
        if (!usableKey(*key)) {
            return ProblemResponse(
                {400, "chave-invalida",
                 "Idempotency-Key deve ter de 1 a 200 caracteres ASCII visiveis"});
        }
    }
    // Values go in by position, so their order must follow NewJob's fields. The expiry becomes an
    // absolute time in milliseconds: a request for 60 seconds gives NowMs() + 60000. The digest
    // covers the printer's name and the raw body, so the same body sent to another printer, or the
    // same JSON with different spacing, gives a different digest.
    NewJob job{*printer,
               request.content,
               request.copies,
               call.caller->tokenId,
               call.caller->origin,
               request.expiresInSeconds
                   ? std::optional<int64_t>(NowMs() + *request.expiresInSeconds * 1000)
                   : std::nullopt,
               key,
               Sha256Hex(*printer + '\n' + call.request.body()),
               std::nullopt};
    return enqueue(call, *printer, job);
}

// The checks run in a fixed order: the gateway's verdict on the data, the raw scope, the drawer's
// rate, then the queue. Each refusal returns before the next step, so data the gateway refuses
// never uses up a drawer pulse or a place in the queue.
Response Api::enqueue(Call& call, const std::string& printer, const NewJob& job) {
    const JobCheck checked = parts_.gateway.Check(printer, job.content);
    if (checked.refused) {
        return ProblemResponse({422, "dados-recusados", *checked.refused});
    }
    // A document of an ordinary kind can carry its own printer commands, so the scope for its kind
    // is not enough; the gateway reports whether such bytes would be sent.
    if (checked.sendsRawBytes && !call.caller->scopes.Has(Scope::Raw)) {
        return ProblemResponse({403, "escopo-insuficiente",
                                "este documento envia comandos proprios (command), o que pede o "
                                "escopo bruto"});
    }
    // One settings snapshot is held for the rest of the call, so the drawer's rate and the queue's
    // limit come from the same settings.
    const std::shared_ptr<const ServiceSettings> settings = parts_.settings.Get();
    if (job.content.kind == JobKind::Drawer) {
        // Take gives 0 when the pulse may go ahead, otherwise the seconds to wait. The key holds
        // only the printer's name, so tokens pulsing the same drawer share one allowance.
        if (const int wait =
                parts_.limiter.Take("drawer:" + printer, settings->drawerPulsesPerMinute)) {
            logDrawer(printer, *call.caller, "refused (rate limit)");
            return ProblemResponse({429, "limite-da-gaveta",
                                    "pulsos de gaveta demais nesta impressora; tente em " +
                                        std::to_string(wait) + " s",
                                    wait});
        }
    }
    const Enqueued enqueued = parts_.queue.Enqueue(job, settings->queueLimit);
    switch (enqueued.outcome) {
    case Enqueued::Outcome::Created: {
        if (job.content.kind == JobKind::Drawer) {
            logDrawer(printer, *call.caller, "queued");
        }
        // Only a newly created job wakes the printer and announces a change; a repeated request
        // just gets the existing job's state back.
        parts_.printers.Wake(printer);
        parts_.printers.JobChanged(enqueued.job.id);
        Response response = JsonResponse(http::status::accepted, accepted(enqueued.job));
        response.set(http::field::location, "/v1/jobs/" + enqueued.job.id);
        return response;
    }
    case Enqueued::Outcome::Repeated:
        // A repeat answers 200 with the job already queued, where a new job answers 202 with a
        // Location header, so a client can tell the two apart.
        return JsonResponse(http::status::ok, accepted(enqueued.job));
    case Enqueued::Outcome::KeyReused:
        return ProblemResponse(
            {409, "chave-reutilizada", "esta Idempotency-Key ja foi usada com outro pedido"});
    // Leaves the switch for the 503 below, whose last value, 5, sits in the same field that
    // carries the wait in the 429 above.
    case Enqueued::Outcome::QueueFull:
        break;
    }
    return ProblemResponse(
        {503, "fila-cheia", "a fila de " + printer + " esta cheia; tente de novo mais tarde", 5});
}

std::optional<Job> Api::ownJob(Call& call, bool content) {
    // Pass content as true when the job's data is needed, as jobReprint does; the default serves
    // handlers that read only its state and details.
    std::optional<Job> job = parts_.queue.Find(call.arguments[0], content);
    if (job && (isAdmin(call) || job->tokenId == call.caller->tokenId)) {
        return job;
    }
    return std::nullopt; // another token's job is as good as none
}

Response Api::jobsList(Call& call) {
    JobFilter filter;
    // An empty tokenId leaves the list unrestricted, for an administrator; other callers are held
    // to their own token's jobs.
    filter.tokenId = isAdmin(call) ? std::nullopt : std::optional<int64_t>(call.caller->tokenId);
    if (const auto printer = call.query.find("printer"); printer != call.query.end()) {
        // A name the service does not offer is kept as typed rather than refused, so jobs of a
        // printer since removed can still be asked for.
        filter.printer = parts_.printers.Named(printer->second).value_or(printer->second);
    }
    if (const auto state = call.query.find("state"); state != call.query.end()) {
        filter.state = StateNamed(state->second);
        if (!filter.state) {
            return ProblemResponse({400, "estado-desconhecido",
                                    "state deve ser queued, printing, waiting, printed, failed, "
                                    "expired, canceled ou interrupted"});
        }
    }
    if (const auto limit = call.query.find("limit"); limit != call.query.end()) {
        const int value = std::atoi(limit->second.c_str());
        // Text that does not start with a number reads as 0 and fails the lower bound. The length
        // test also turns away padded values: "0500" reads as 500 but has four characters, so it
        // is refused.
        if (value < 1 || value > kMostListed || limit->second.size() > 3) {
            return ProblemResponse({400, "limite-invalido", "limit deve ir de 1 a 500"});
        }
        filter.limit = value;
    }
    JsonObject jobs = JsonObject::array();
    for (const Job& job : parts_.queue.List(filter)) {
        jobs.push_back(JobJson(job));
    }
    return JsonResponse(http::status::ok, jobs);
}

Response Api::jobGet(Call& call) {
    const std::optional<Job> job = ownJob(call);
    if (!job) {
        return ProblemResponse({404, "trabalho-desconhecido", "nao ha trabalho com este id"});
    }
    return JsonResponse(http::status::ok, JobJson(*job));
}

Response Api::jobCancel(Call& call) {
    const std::optional<Job> job = ownJob(call);
    if (!job) {
        return ProblemResponse({404, "trabalho-desconhecido", "nao ha trabalho com este id"});
    }
    // The queue decides whether the job can still be canceled; a false result becomes a 409 that
    // names the state read above.
    if (!parts_.queue.Cancel(job->id)) {
        return ProblemResponse({409, "estado-do-trabalho",
                                "um trabalho " + std::string(StateName(job->state)) +
                                    " nao pode ser cancelado; so queued ou waiting"});
    }
    parts_.printers.Wake(job->printer);
    parts_.printers.JobChanged(job->id);
    // Read again because the copy fetched earlier still holds the state from before the
    // cancellation.
    return JsonResponse(http::status::ok, JobJson(*parts_.queue.Find(job->id)));
}

Response Api::jobReprint(Call& call) {
    const std::optional<Job> job = ownJob(call, true);
    if (!job) {
        return ProblemResponse({404, "trabalho-desconhecido", "nao ha trabalho com este id"});
    }
    // Being allowed to see the job is not enough: the caller must hold the scope for its kind now,
    // as for a new submission.
    if (!call.caller->scopes.Has(ScopeFor(job->content.kind))) {
        return ProblemResponse(missingScope(job->content.kind));
    }
    if (!parts_.printers.Named(job->printer)) {
        return ProblemResponse({409, "impressora-desconhecida",
                                "o servico nao oferece mais a impressora " + job->printer});
    }
    // The reprint belongs to the caller, not to the original job's token, which matters when an
    // administrator reprints someone else's job. It carries no expiry, no idempotency key and an
    // empty digest, so each request is a new job, linked to the first by the last field.
    NewJob again{job->printer,
                 job->content,
                 job->copies,
                 call.caller->tokenId,
                 call.caller->origin,
                 std::nullopt,
                 std::nullopt,
                 {},
                 job->id};
    return enqueue(call, job->printer, again);
}

} // namespace vaskor::service
