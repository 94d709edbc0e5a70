// SPDX-License-Identifier: MIT
// The print service's request decoding: any bytes through Beast's HTTP parser with the
// service's caps, then the parsed request's origin and body as the service reads them. A
// request is parsed within the caps or refused; an origin normalised stays the same when
// normalised again; a job body is a job of a known kind within its limits, or a problem with
// a status of 400 or 422 and a detail, whose JSON document reads back.

#include "fuzz/FuzzSupport.h"
#include "support/Base64.h"
#include "tools/service/Api.h"
#include "tools/service/Http.h"
#include "tools/service/JobRequest.h"
#include "tools/service/ServiceSettings.h"

#include <boost/asio/buffer.hpp>

#include <nlohmann/json.hpp>

namespace {

using vaskor::DecodeBase64;
using vaskor::EncodeBase64;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;
using namespace vaskor::service;

// The parser fed as the network would feed it: in pieces, as far as it takes them.
bool parse(std::string_view bytes, RequestParser& parser) {
    boost::beast::error_code error;
    while (!bytes.empty() && !parser.is_done()) {
        const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
        if (error == http::error::need_more) {
            return false;
        }
        if (error) {
            return false;
        }
        bytes.remove_prefix(used);
        if (used == 0) {
            return false;
        }
    }
    return parser.is_done();
}

void checkOrigin(const Request& request) {
    const std::string origin = Api::OriginOf(request);
    if (const std::optional<std::string> normal = NormalizeOrigin(origin)) {
        Check(NormalizeOrigin(*normal) == normal, "a normalised origin stays as it is",
              [&] { return Escaped(origin); });
    }
}

void checkJob(const std::string& body) {
    const Checked<JobRequest> decoded = DecodeJobRequest(body);
    if (const Problem* problem = ProblemOf(decoded)) {
        Check(problem->status == 400 || problem->status == 422, "a bad job is 400 or 422",
              [&] { return std::to_string(problem->status); });
        Check(!problem->detail.empty(), "a problem says why");
        const nlohmann::json document = nlohmann::json::parse(problem->Json(), nullptr, false);
        Check(document.is_object() && document.value("status", 0) == problem->status,
              "a problem's document reads back", [&] { return problem->Json(); });
        return;
    }
    const JobRequest& job = std::get<JobRequest>(decoded);
    Check(job.copies >= 1 && job.copies <= kMostCopies, "copies within their limits");
    Check(!job.expiresInSeconds ||
              (*job.expiresInSeconds >= 1 && *job.expiresInSeconds <= kLongestExpiry),
          "an expiry within its limits");
    Check(KindNamed(KindName(job.content.kind)) == job.content.kind, "the kind has its name");
    if (job.content.kind == JobKind::Raw || job.content.kind == JobKind::Image) {
        Check(DecodeBase64(EncodeBase64(job.content.data)) == job.content.data,
              "the data's bytes are what base64 carried");
    }
    JobContent options;
    options.kind = job.content.kind;
    ReadOptionsJson(OptionsJson(job.content), options);
    options.data = job.content.data;
    Check(options == job.content, "the options kept by the queue read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RequestParser parser;
    LimitParser(parser);
    parser.eager(true);
    if (!parse(bytes, parser)) {
        return 0;
    }
    const Request request = parser.release();
    Check(request.body().size() <= kMostBodyBytes, "a body within the cap");
    checkOrigin(request);
    checkJob(request.body());
    // The body alone as a job too, so that the fuzzer reaches the decoder without HTTP.
    checkJob(std::string(bytes));
    return 0;
}
