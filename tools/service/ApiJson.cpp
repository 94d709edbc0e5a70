// SPDX-License-Identifier: MIT
#include "tools/service/ApiJson.h"

#include "tools/service/JobRequest.h"

namespace vaskor::service {

namespace {

// Turns printer status and jobs into JSON, and JSON into text. An optional value that is missing
// becomes null instead of being left out, so the keys are the same in each reply.
JsonObject optional(const std::optional<bool>& value) {
    return value ? JsonObject(*value) : JsonObject(nullptr);
}

} // namespace

JsonObject StatusJson(const PrinterStatus& status) {
    return {{"reachable", status.reachable},
            {"online", optional(status.online)},
            {"paperEnd", optional(status.paperEnd)},
            {"paperLow", optional(status.paperLow)},
            {"drawerOpen", optional(status.drawerOpen)},
            {"detail", status.detail}};
}

JsonObject JobJson(const Job& job) {
    // Keys are written in the order given here, as ordered_json keeps insertion order.
    // "printerStatus" starts as null to hold its place and is overwritten below when the job has
    // one. The job's content is not included.
    JsonObject json = {{"id", job.id},
                       {"printer", job.printer},
                       {"kind", KindName(job.content.kind)},
                       {"state", StateName(job.state)},
                       {"createdAt", Rfc3339(job.createdAt)},
                       {"updatedAt", Rfc3339(job.updatedAt)},
                       {"attempts", job.attempts},
                       {"detail", job.detail},
                       {"printerStatus", nullptr},
                       {"copies", job.copies},
                       {"copiesPrinted", job.copiesDone},
                       {"interrupted", job.interrupted},
                       {"position", job.position},
                       {"expiresAt", job.expiresAt ? JsonObject(Rfc3339(*job.expiresAt)) : nullptr},
                       {"reprintOf", job.reprintOf ? JsonObject(*job.reprintOf) : nullptr},
                       {"origin", job.origin}};
    if (job.printerStatus) {
        // The status is stored as JSON text, so it is parsed to nest as a value instead of
        // appearing as a quoted string. The last argument turns parse exceptions off.
        json["printerStatus"] = JsonObject::parse(*job.printerStatus, nullptr, false);
    }
    return json;
}

std::string Dump(const JsonObject& value) {
    // With the default handler dump throws on invalid UTF-8; replace puts U+FFFD there instead.
    // The -1 gives compact output on one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vaskor::service
