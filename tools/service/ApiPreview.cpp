// SPDX-License-Identifier: MIT
// Previews: the paper a job would be printed on, or was, drawn and printed nowhere.

#include "tools/service/Api.h"
#include "tools/service/ApiCall.h"
#include "tools/service/JobRequest.h"
#include "tools/virtual-printer/paper/PaperPreview.h"

namespace vaskor::service {

namespace {

// Answers with a PNG of the paper a job produces, either for a job described in the request or for
// one already in the queue. Both handlers settle the printer and the job's content, then call
// paper, which has the gateway capture the bytes for that printer and draws them at its width and
// profile. Nothing is put on the queue along the way.
Problem unknownPrinter(const std::string& name) {
    return {404, "impressora-desconhecida",
            "o servico nao oferece a impressora '" + name.substr(0, 60) + "'"};
}

Response paper(PrinterGateway& gateway, const PrinterInfo& printer, const JobContent& job) {
    const CapturedJob captured = gateway.Capture(printer.name, job);
    if (captured.refusal) {
        return ProblemResponse({422, "dados-recusados", *captured.refusal});
    }
    // 11 is how Beast writes HTTP version 1.1.
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, "image/png");
    // A preview takes a core while it draws: the renderer draws one at a time.
    response.body() = vp::PreviewPng(captured.bytes, printer.dots, printer.profile);
    return response;
}

} // namespace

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
    // Empty both when the name is not offered and when the gateway cannot describe the printer, so
    // one test covers the two.
    if (!info) {
        return ProblemResponse(unknownPrinter(named->get<std::string>()));
    }
    // A submitted job names its printer in the path, not the body, so the field is taken out
    // before the rest is decoded as a job. Erasing invalidates the iterator named, which must not
    // be used after this line.
    fields.erase("printer");
    // The remaining fields are written back to text so that a preview goes through the same
    // decoder as submitJob.
    const Checked<JobRequest> decoded = DecodeJobRequest(Dump(fields));
    if (const Problem* problem = ProblemOf(decoded)) {
        return ProblemResponse(*problem);
    }
    const JobContent& job = std::get<JobRequest>(decoded).content;
    // Previewing asks for the scope that printing this kind would, though the admin scope is
    // accepted in its place.
    if (!call.caller->scopes.Has(ScopeFor(job.kind)) && !call.caller->scopes.Has(Scope::Admin)) {
        return ProblemResponse({403, "escopo-insuficiente",
                                "ver um trabalho " + std::string(KindName(job.kind)) +
                                    " pede o escopo " +
                                    std::string(ScopeName(ScopeFor(job.kind)))});
    }
    return paper(parts_.gateway, *info, job);
}

Response Api::jobPaper(Call& call) {
    // The stored content is needed to draw the paper, hence true; another token's job gives the
    // same 404 as one that does not exist.
    const std::optional<Job> job = ownJob(call, true);
    if (!job) {
        return ProblemResponse({404, "trabalho-desconhecido", "nao ha trabalho com este id"});
    }
    const std::optional<PrinterInfo> info = parts_.gateway.Describe(job->printer);
    // The job may outlive its printer: without the printer's width and profile there is nothing to
    // draw with, so the answer is 404.
    if (!parts_.printers.Named(job->printer) || !info) {
        return ProblemResponse(unknownPrinter(job->printer));
    }
    return paper(parts_.gateway, *info, job->content);
}

} // namespace vaskor::service
