// cups:QUEUE and cups://HOST[:PORT]/QUEUE: a queue of a CUPS server, usually a raw queue
// that shares one receipt printer between several tills. Each call becomes one raw job,
// whose bytes the server passes on to the printer untouched and in order.

#include "CupsState.h"
#include "EntryPointName.h"
#include "Ports.h"
#include "SigpipeHold.h"

#include <cups/cups.h>

#include <array>
#include <memory>

namespace vaskor {

namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// How often libcups, while it waits for the server, asks whether the deadline has passed.
constexpr double kDeadlineCheckSeconds = 0.05;

// libcups' own callback would ask for a password on the terminal of whatever program
// links the library; a queue that wants one gets a reply that says so instead.
const char* declinePassword(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/,
                            const char* /*resource*/, void* /*data*/) {
    return nullptr;
}

// The server as replies name it: "CUPS 127.0.0.1:631", or the local one as libcups finds it
// (CUPS_SERVER, client.conf, else its socket).
struct Server {
    std::string host; // or the path of a local socket
    int port = 0;
    std::string name;
};

Server serverOf(const PortTarget& target) {
    if (!target.host.empty()) {
        const bool ipv6 = target.host.find(':') != std::string::npos;
        const std::string host = ipv6 ? "[" + target.host + "]" : target.host;
        return {target.host, target.tcpPort, "CUPS " + host + ":" + std::to_string(target.tcpPort)};
    }
    const std::string host = cupsServer();
    const int port = ippPort();
    return {host, port,
            host.starts_with('/') ? "CUPS local (" + host + ")"
                                  : "CUPS " + host + ":" + std::to_string(port)};
}

bool succeeded(ipp_status_t status) {
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

bool needsPassword(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_FORBIDDEN ||
           status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
           status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

std::string lastError() {
    const char* text = cupsLastErrorString();
    return text != nullptr ? text : "erro desconhecido";
}

Failure noAnswer(const Server& server, std::chrono::milliseconds waited) {
    return Unreachable("o " + server.name + " nao respondeu em " + std::to_string(waited.count()) +
                       " ms; verifique a rede e se o cupsd esta ativo");
}

const char* jobName() {
    const char* entryPoint = CurrentEntryPoint();
    return entryPoint != nullptr ? entryPoint : "Vaskor_Framework";
}

class CupsQueue final : public Transport {
  public:
    CupsQueue(Http http, Server server, std::string queue, std::chrono::milliseconds writeTimeout)
        : http_(std::move(http)), server_(std::move(server)), queue_(std::move(queue)),
          writeTimeout_(writeTimeout) {
        httpSetTimeout(http_.get(), kDeadlineCheckSeconds, &CupsQueue::inTime, this);
    }

    // One job, spooled by the server: the call ends when the server holds every byte.
    Result<> Write(std::string_view bytes) override {
        const SigpipeHold hold;
        startClock(writeTimeout_);
        const Result<QueueState> state = readState();
        if (!state) {
            return state.Error();
        }
        // A stopped queue would keep the job until someone starts it again, long after the
        // operator was told that it printed.
        if (state->stopped) {
            return stopped(state.Value());
        }
        if (!state->acceptingJobs) {
            return refusingJobs();
        }
        return bytes.empty() ? Result<>(Done{}) : submit(bytes);
    }

    Result<uint8_t> ReadStatus(StatusQuery query, std::chrono::milliseconds timeout) override {
        if (query == StatusQuery::Drawer) {
            return StatusByteFromQueue(query, QueueState{});
        }
        const SigpipeHold hold;
        startClock(timeout);
        const Result<QueueState> state = readState();
        if (!state) {
            return state.Error();
        }
        return StatusByteFromQueue(query, state.Value());
    }

  private:
    static int inTime(http_t* /*http*/, void* self) {
        auto* queue = static_cast<CupsQueue*>(self);
        queue->timedOut_ = Clock::now() >= queue->deadline_;
        return queue->timedOut_ ? 0 : 1;
    }

    void startClock(std::chrono::milliseconds budget) {
        budget_ = budget;
        deadline_ = Clock::now() + budget;
        timedOut_ = false;
    }

    std::string resource() const { return "/printers/" + queue_; }

    // An operation on the queue, in the form libcups' own calls give it.
    ipp_t* newRequest(ipp_op_t operation) const {
        std::array<char, HTTP_MAX_URI> uri{};
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp",
                         nullptr, "localhost", ippPort(), "/printers/%s", queue_.c_str());
        ipp_t* request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        return request;
    }

    Result<QueueState> readState() {
        static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                              "printer-is-accepting-jobs",
                                              "printer-state-message"};
        ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(std::size(kWanted)), nullptr, kWanted);
        // cupsDoRequest frees the request, and answers a demand for credentials itself.
        const Ipp response(cupsDoRequest(http_.get(), request, resource().c_str()));
        if (!response || !succeeded(cupsLastError())) {
            return failure();
        }
        return stateOf(response.get());
    }

    static QueueState stateOf(ipp_t* response) {
        QueueState state;
        if (ipp_attribute_t* found = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
            state.stopped = ippGetInteger(found, 0) == IPP_PSTATE_STOPPED;
        }
        if (ipp_attribute_t* found =
                ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
            state.acceptingJobs = ippGetBoolean(found, 0) != 0;
        }
        if (ipp_attribute_t* found =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(found); ++i) {
                state.reasons.emplace_back(ippGetString(found, i, nullptr));
            }
        }
        if (ipp_attribute_t* found =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
            state.message = ippGetString(found, 0, nullptr);
        }
        return state;
    }

    Failure stopped(const QueueState& state) const {
        const std::string why = state.message.empty() ? "" : " (" + state.message + ")";
        return Unreachable("a fila " + queue_ + " esta parada no " + server_.name +
                           "; verifique a impressora e use cupsenable " + queue_ + why);
    }

    Failure refusingJobs() const {
        return Unreachable("a fila " + queue_ + " recusa trabalhos no " + server_.name +
                           "; use cupsaccept " + queue_);
    }

    // Print-Job, the job and its bytes in one request: the server creates the job only once
    // every byte has come, so a transfer cut short leaves nothing half printed.
    Result<> submit(std::string_view bytes) {
        const std::string path = resource();
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Ipp request(newRequest(IPP_OP_PRINT_JOB));
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                         jobName());
            ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format",
                         nullptr, CUPS_FORMAT_RAW);
            const http_status_t started =
                cupsSendRequest(http_.get(), request.get(), path.c_str(),
                                ippLength(request.get()) + bytes.size());
            // Credentials libcups finds without asking anyone (a local server's own).
            if (started == HTTP_STATUS_UNAUTHORIZED && attempt == 0 &&
                cupsDoAuthentication(http_.get(), "POST", path.c_str()) == 0) {
                continue;
            }
            if (started != HTTP_STATUS_CONTINUE ||
                cupsWriteRequestData(http_.get(), bytes.data(), bytes.size()) !=
                    HTTP_STATUS_CONTINUE) {
                break;
            }
            const Ipp response(cupsGetResponse(http_.get(), path.c_str()));
            if (response && succeeded(cupsLastError())) {
                return Done{};
            }
            break;
        }
        return failure();
    }

    Failure failure() const {
        const ipp_status_t status = cupsLastError();
        if (timedOut_) {
            return noAnswer(server_, budget_);
        }
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            return Unreachable("a fila " + queue_ + " nao existe no " + server_.name +
                               "; confira o nome com lpstat -p");
        }
        if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
            return refusingJobs();
        }
        if (needsPassword(status)) {
            return Unreachable("o " + server_.name + " pede senha para a fila " + queue_ +
                               "; permita imprimir nela sem senha");
        }
        return Unreachable("o " + server_.name + " recusou o trabalho para a fila " + queue_ +
                           "; verifique a fila (" + lastError() + ")");
    }

    Http http_;
    Server server_;
    std::string queue_;
    std::chrono::milliseconds writeTimeout_;
    std::chrono::milliseconds budget_{0};
    Clock::time_point deadline_{};
    bool timedOut_ = false;
};

} // namespace

OpenedPort OpenCupsPort(const PortTarget& target, std::chrono::milliseconds connectTimeout,
                        std::chrono::milliseconds writeTimeout) {
    cupsSetPasswordCB2(&declinePassword, nullptr); // per thread, as libcups keeps it
    const Server server = serverOf(target);
    const auto started = Clock::now();
    Http http(httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cupsEncryption(),
                           1, static_cast<int>(connectTimeout.count()), nullptr));
    if (!http && Clock::now() - started >= connectTimeout) {
        return noAnswer(server, connectTimeout);
    }
    if (!http && cupsLastError() == IPP_STATUS_ERROR_INTERNAL) { // the name did not resolve
        return Unreachable("o endereco do " + server.name + " nao foi encontrado (" + lastError() +
                           "); verifique o nome em VASKOR.INI");
    }
    if (!http) {
        return Unreachable("sem conexao com o " + server.name +
                           "; verifique o endereco e se o cupsd esta ativo");
    }
    return OpenedPort(
        std::make_unique<CupsQueue>(std::move(http), server, target.path, writeTimeout));
}

} // namespace vaskor
