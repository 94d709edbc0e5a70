// SPDX-License-Identifier: MIT
#include "framework/ports/CupsConnection.h"

#include "framework/base/ReplyText.h"
#include "framework/ports/SigpipeHold.h"
#include "framework/ports/SocketWatchdog.h"
#include "support/UniqueFd.h"

#include <array>
#include <csignal>
#include <mutex>

namespace vaskor {

namespace {

// How often libcups, while it waits for the server, asks whether the deadline has passed.
constexpr double kDeadlineCheckSeconds = 0.05;

// A reply may name the port, then the server and the queue, the queue twice: the server's
// host and the queue each take half the room of a value, so the advice still fits.
std::string shown(std::string_view value) {
    return ShortenForReply(value, kValueInReply / 2);
}

// libcups' own callback would ask for a password on the terminal of whatever program
// links the library; a queue that wants one gets a reply that says so instead.
const char* declinePassword(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/,
                            const char* /*resource*/, void* /*data*/) {
    return nullptr;
}

// The first time it is used, libcups sets SIGPIPE to be ignored in the whole process; the
// host program's choice is given back, and the library holds the signal back itself while
// it talks to the server.
void initializeKeepingSigpipe() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction before {};
        sigaction(SIGPIPE, nullptr, &before);
        httpInitialize();
        sigaction(SIGPIPE, &before, nullptr);
    });
}

struct Server {
    std::string host; // or the path of a local socket
    int port = 0;
    std::string name;
};

Server serverOf(const PortTarget& target) {
    if (!target.host.empty()) {
        const bool ipv6 = target.host.find(':') != std::string::npos;
        const std::string host = ipv6 ? "[" + shown(target.host) + "]" : shown(target.host);
        return {target.host, target.tcpPort, "CUPS " + host + ":" + std::to_string(target.tcpPort)};
    }
    const std::string host = cupsServer();
    const int port = ippPort();
    return {host, port,
            host.starts_with('/') ? "CUPS local (" + shown(host) + ")"
                                  : "CUPS " + shown(host) + ":" + std::to_string(port)};
}

bool succeeded(ipp_status_t status) {
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

bool needsPassword(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_FORBIDDEN ||
           status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
           status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

std::string text(const char* maybe) {
    return maybe != nullptr ? maybe : "motivo desconhecido";
}

Failure noAnswer(const std::string& serverName, std::chrono::milliseconds waited) {
    return Unreachable("porta.cups", "o " + serverName + " nao respondeu em " +
                                         std::to_string(waited.count()) +
                                         " ms; verifique a rede e se o cupsd esta ativo");
}

} // namespace

Result<std::unique_ptr<CupsConnection>>
CupsConnection::Open(const PortTarget& target, std::chrono::milliseconds connectTimeout) {
    initializeKeepingSigpipe();
    cupsSetPasswordCB2(&declinePassword, nullptr); // per thread, as libcups keeps it
    const Server server = serverOf(target);
    const auto started = Clock::now();
    http_t* http =
        httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     static_cast<int>(connectTimeout.count()), nullptr);
    if (http != nullptr) {
        return std::unique_ptr<CupsConnection>(new CupsConnection(http, server.name, target.path));
    }
    if (Clock::now() - started >= connectTimeout) {
        return noAnswer(server.name, connectTimeout);
    }
    if (cupsLastError() == IPP_STATUS_ERROR_INTERNAL) { // the name did not resolve
        return Unreachable("porta.cups", "o endereco do " + server.name + " nao foi encontrado (" +
                                             text(cupsLastErrorString()) + "); verifique " +
                                             target.PlaceToCheck("o nome"));
    }
    return Unreachable("porta.cups", "sem conexao com o " + server.name +
                                         "; verifique o endereco e se o cupsd esta ativo");
}

// The queue's URI in the form libcups' own calls give it, with its name encoded, and the
// path the requests go to.
CupsConnection::CupsConnection(http_t* http, std::string serverName, std::string queue)
    : http_(http), serverName_(std::move(serverName)), queue_(shown(queue)) {
    httpSetTimeout(http_, kDeadlineCheckSeconds, &CupsConnection::inTime, this);
    std::array<char, HTTP_MAX_URI> uri{};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                     "localhost", ippPort(), "/printers/%s", queue.c_str());
    uri_ = uri.data();
    resource_ = uri_.substr(uri_.find("/printers/"));
}

CupsConnection::~CupsConnection() {
    httpClose(http_);
}

int CupsConnection::inTime(http_t* /*http*/, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    connection->timedOut_ = Clock::now() >= connection->deadline_;
    return connection->timedOut_ ? 0 : 1;
}

void CupsConnection::StartClock(std::chrono::milliseconds budget) {
    budget_ = budget;
    deadline_ = Clock::now() + budget;
    timedOut_ = false;
}

Ipp CupsConnection::NewRequest(ipp_op_t operation) const {
    Ipp request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uri_.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// A server that asks for credentials gets those libcups finds without asking anyone (a
// local server's own), once.
Result<Ipp> CupsConnection::Exchange(ipp_t* request, std::string_view document) {
    const SigpipeHold hold;
    const SocketWatchdog watchdog(httpGetFd(http_), deadline_);
    Result<Ipp> answer = exchange(request, document);
    timedOut_ = timedOut_ || watchdog.Fired();
    if (!answer && timedOut_) {
        return noAnswer(serverName_, budget_);
    }
    return answer;
}

Result<Ipp> CupsConnection::exchange(ipp_t* request, std::string_view document) {
    const char* path = resource_.c_str();
    for (int attempt = 0;; ++attempt) {
        http_status_t sent =
            cupsSendRequest(http_, request, path, ippLength(request) + document.size());
        if (sent == HTTP_STATUS_CONTINUE && !document.empty()) {
            sent = cupsWriteRequestData(http_, document.data(), document.size());
        }
        Ipp response(sent == HTTP_STATUS_CONTINUE ? cupsGetResponse(http_, path) : nullptr);
        const http_status_t status = sent == HTTP_STATUS_CONTINUE ? httpGetStatus(http_) : sent;
        if (status == HTTP_STATUS_UNAUTHORIZED && attempt == 0 &&
            cupsDoAuthentication(http_, "POST", path) == 0) {
            continue;
        }
        if (sent != HTTP_STATUS_CONTINUE) {
            return sendFailed(sent);
        }
        if (!response || !succeeded(cupsLastError())) {
            return answerFailed();
        }
        return response;
    }
}

Failure CupsConnection::RefusingJobs() const {
    return NotReady("impressora.parada", "a fila " + queue_ + " recusa trabalhos no " +
                                             serverName_ + "; use cupsaccept " + queue_);
}

Failure CupsConnection::passwordWanted() const {
    return Unreachable("porta.cups", "o " + serverName_ + " pede senha para a fila " + queue_ +
                                         "; permita imprimir nela sem senha");
}

Failure CupsConnection::sendFailed(http_status_t sent) const {
    if (timedOut_) {
        return noAnswer(serverName_, budget_);
    }
    // The server may have answered before it took every byte (a job over its size limit).
    const http_status_t answered =
        httpGetStatus(http_) >= HTTP_STATUS_BAD_REQUEST ? httpGetStatus(http_) : sent;
    if (answered == HTTP_STATUS_UNAUTHORIZED || answered == HTTP_STATUS_FORBIDDEN ||
        answered == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED) {
        return passwordWanted();
    }
    const int error = httpError(http_);
    const std::string why = answered != HTTP_STATUS_ERROR ? text(httpStatus(answered))
                            : error != 0                  ? SystemReason(error)
                                                          : "conexao interrompida";
    return Unreachable("porta.cups", "o " + serverName_ + " nao aceitou o trabalho para a fila " +
                                         queue_ + " (" + why + "); verifique o servidor e a fila");
}

Failure CupsConnection::answerFailed() const {
    if (timedOut_) {
        return noAnswer(serverName_, budget_);
    }
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        return Unreachable("porta.cups", "a fila " + queue_ + " nao existe no " + serverName_ +
                                             "; confira o nome com lpstat -p");
    }
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        return RefusingJobs();
    }
    if (needsPassword(status)) {
        return passwordWanted();
    }
    return Unreachable("porta.cups", "o " + serverName_ + " recusou o trabalho para a fila " +
                                         queue_ + " (" + text(cupsLastErrorString()) +
                                         "); verifique a fila");
}

} // namespace vaskor
