// SPDX-License-Identifier: MIT
// cups:QUEUE and cups://HOST[:PORT]/QUEUE: a queue of a CUPS server, usually a raw queue
// that shares one receipt printer between several tills. Each call becomes one raw job,
// whose bytes the server passes on to the printer untouched and in order.

#include "framework/base/EntryPointName.h"
#include "framework/base/ReplyText.h"
#include "framework/ports/CupsConnection.h"
#include "framework/ports/CupsState.h"
#include "framework/ports/NetworkAddress.h"
#include "framework/ports/Ports.h"

#include <algorithm>

namespace vaskor {

namespace {

const char* jobName() {
    const char* entryPoint = CurrentEntryPoint();
    return entryPoint != nullptr ? entryPoint : "Vaskor_Framework";
}

// What lpadmin takes as a queue's name: up to 127 printable characters, but not space, tab,
// "/", "\\", "'", '"' or "#".
bool isQueueName(std::string_view name) {
    constexpr std::string_view kForbidden = "/\\'\"#";
    return !name.empty() && name.size() <= 127 && std::ranges::none_of(name, [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
    });
}

QueueState stateOf(ipp_t* response) {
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

class CupsQueue final : public Transport {
  public:
    CupsQueue(std::unique_ptr<CupsConnection> connection, std::chrono::milliseconds writeTimeout)
        : connection_(std::move(connection)), writeTimeout_(writeTimeout) {}

    // One job, spooled by the server: the call ends when the server holds every byte.
    Result<> Write(std::string_view bytes) override {
        connection_->StartClock(writeTimeout_);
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
            return connection_->RefusingJobs();
        }
        return bytes.empty() ? Result<>(Done{}) : submit(bytes);
    }

    std::optional<Result<bool>> KnownStatus(StatusQuery query,
                                            std::chrono::milliseconds timeout) override {
        if (query == StatusQuery::Drawer) {
            return StatusFromQueue(query, QueueState{});
        }
        connection_->StartClock(timeout);
        const Result<QueueState> state = readState();
        if (!state) {
            return state.Error();
        }
        return StatusFromQueue(query, state.Value());
    }

  private:
    Result<QueueState> readState() {
        static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                              "printer-is-accepting-jobs", "printer-state-message"};
        const Ipp request = connection_->NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(std::size(kWanted)), nullptr, kWanted);
        const Result<Ipp> response = connection_->Exchange(request.get());
        if (!response) {
            return response.Error();
        }
        return stateOf(response->get());
    }

    // Print-Job, the job and its bytes in one request: the server creates the job only once
    // every byte has come, so a transfer cut short leaves nothing half printed.
    Result<> submit(std::string_view bytes) {
        const Ipp request = connection_->NewRequest(IPP_OP_PRINT_JOB);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     jobName());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_RAW);
        const Result<Ipp> response = connection_->Exchange(request.get(), bytes);
        if (!response) {
            return response.Error();
        }
        return Done{};
    }

    Failure stopped(const QueueState& state) const {
        const std::string& queue = connection_->Queue();
        const std::string why = state.message.empty() ? "" : " (" + state.message + ")";
        return NotReady("impressora.parada",
                        "a fila " + queue + " esta parada no " + connection_->ServerName() +
                            "; verifique a impressora e use cupsenable " + queue + why);
    }

    std::unique_ptr<CupsConnection> connection_;
    std::chrono::milliseconds writeTimeout_;
};

} // namespace

bool IsCupsValue(std::string_view value) {
    return HasPrefix(value, "cups:");
}

// "cups:QUEUE" on the local server, "cups://HOST[:PORT]/QUEUE" (631 by default) on another.
Result<PortTarget> ParseCupsValue(std::string_view value, const std::string& /*baseFolder*/) {
    PortTarget target{kCupsScheme, {}, {}, 0, std::string(value), {}};
    std::string_view queue = value.substr(5); // after "cups:"
    if (queue.starts_with("//")) {
        const std::string_view rest = queue.substr(2);
        const auto slash = rest.find('/');
        const std::optional<Server> server = slash == std::string_view::npos
                                                 ? std::nullopt
                                                 : ParseServer(rest.substr(0, slash), 631);
        if (!server) {
            queue = {};
        } else {
            target.host = server->host;
            target.tcpPort = server->port;
            queue = rest.substr(slash + 1);
        }
    }
    if (!isQueueName(queue)) {
        return SettingsWrong("porta.valor", "Fila CUPS invalida: ", Quoted{std::string(value)},
                             "; use cups:FILA ou cups://SERVIDOR[:PORTA]/FILA");
    }
    target.path = std::string(queue);
    return target;
}

OpenedPort OpenCupsPort(const PortTarget& target, const PortOptions& options) {
    Result<std::unique_ptr<CupsConnection>> connection =
        CupsConnection::Open(target, options.responseTimeout);
    if (!connection) {
        return connection.Error();
    }
    return OpenedPort(
        std::make_unique<CupsQueue>(std::move(connection).Value(), options.writeTimeout));
}

} // namespace vaskor
