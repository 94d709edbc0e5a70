// SPDX-License-Identifier: MIT
// A preview of a job: the paper the printer would print it on, printed nowhere.

#include "Api.h"
#include "ApiCall.h"
#include "JobRequest.h"
#include "PaperPicture.h"

namespace vaskor::service {

Response Api::render(Call& call) {
    Checked<JsonObject> body = JsonBody(call.request);
    if (const Problem* problem = ProblemOf(body)) {
        return ProblemResponse(*problem);
    }
    JsonObject& fields = std::get<JsonObject>(body);
    const auto named = fields.find("printer");
    if (named == fields.end() || !named->is_string()) {
        return ProblemResponse(
            {422, "pedido-invalido", "o campo 'printer' deve dar o nome da impressora"});
    }
    const std::optional<std::string> printer = parts_.printers.Named(named->get<std::string>());
    const std::optional<PrinterInfo> info =
        printer ? parts_.gateway.Describe(*printer) : std::nullopt;
    if (!info) {
        return ProblemResponse({404, "impressora-desconhecida",
                                "o servico nao oferece a impressora '" +
                                    named->get<std::string>().substr(0, 60) + "'"});
    }
    fields.erase("printer");
    const Checked<JobRequest> decoded = DecodeJobRequest(Dump(fields));
    if (const Problem* problem = ProblemOf(decoded)) {
        return ProblemResponse(*problem);
    }
    const JobContent& job = std::get<JobRequest>(decoded).content;
    if (!call.caller->scopes.Has(ScopeFor(job.kind)) && !call.caller->scopes.Has(Scope::Admin)) {
        return ProblemResponse({403, "escopo-insuficiente",
                                "ver um trabalho " + std::string(KindName(job.kind)) +
                                    " pede o escopo " + std::string(ScopeName(ScopeFor(job.kind)))});
    }
    const CapturedJob captured = parts_.gateway.Capture(*printer, job);
    if (captured.refusal) {
        return ProblemResponse({422, "dados-recusados", *captured.refusal});
    }
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, "image/png");
    response.body() = PaperPng(captured.bytes, *info);
    return response;
}

} // namespace vaskor::service
