// SPDX-License-Identifier: MIT
#pragma once
// vaskor-service run by a test as the administrator runs it: its own settings file and state
// folder, an ephemeral loopback port announced on its ready line, virtual printers behind
// it; and the clients that talk to it over real sockets (HTTP and WebSocket).

#include "tests/common/TestFiles.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vaskor::service::test {

using Json = nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    int status = 0;                             // 0: no answer came (the connection was closed)
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // The body as JSON; an empty object when it is none, so that a test reads on and fails.
    Json JsonBody() const {
        Json json = Json::parse(body, nullptr, false);
        return json.is_discarded() || json.is_null() ? Json::object() : json;
    }
    std::string Header(const std::string& name) const;
};

// One request on a connection of its own. Host is 127.0.0.1:port unless headers name one.
Answer Send(uint16_t port, const std::string& method, const std::string& target,
            const Headers& headers = {}, const std::string& body = {});
// Bytes as they are (then the sending side shut), and whatever comes back until the service
// closes or the time is up.
std::string SendRaw(uint16_t port, const std::string& bytes,
                    std::chrono::milliseconds wait = std::chrono::seconds(5));

class ServiceProcess {
  public:
    ServiceProcess(std::string iniPath, std::string stateFolder);
    ~ServiceProcess();

    // Started, and its ready line read; false when it did not get there.
    bool Start(const QStringList& extra = {});
    void Kill();     // SIGKILL, as a crash would
    int Terminate(); // SIGTERM; the exit status
    void Hangup();   // SIGHUP
    bool Running() const { return process_.state() == QProcess::Running; }
    uint16_t Port() const { return port_; }
    std::string Errors(); // standard error so far
    qint64 Pid() const { return process_.processId(); }

    // vaskor-service COMMAND on the same state folder: its exit status and standard output.
    std::pair<int, std::string> Admin(const QStringList& command) const;

  private:
    std::string iniPath_;
    std::string stateFolder_;
    QProcess process_;
    std::string errors_;
    uint16_t port_ = 0;
};

// A shop: virtual printers, a settings file naming them, the service and a token.
class Shop {
  public:
    // Printers by name, each with its virtual printer's options; more ports of [Portas] as
    // they are written there; more settings, such as [Servico] and [Origens].
    explicit Shop(const std::vector<std::pair<std::string, QStringList>>& printers = {{"CAIXA",
                                                                                       {}}},
                  const std::string& morePorts = "", const std::string& moreSettings = "");

    vp::test::PrinterProcess& Printer(const std::string& name = "CAIXA") {
        return *printers_.at(name);
    }
    ServiceProcess& Service() { return *service_; }
    uint16_t Port() const { return service_->Port(); }
    const vaskor::test::TemporaryFolder& Folder() const { return folder_; }
    std::string IniPath() const { return folder_.File("VASKOR.INI"); }

    // A program's token made with vaskor-service token add.
    std::string Token(const std::string& name, const std::string& scopes = "imprimir,estado");
    // A page's token from POST /v1/pair of a listed origin.
    std::string PageToken(const std::string& origin, const std::string& name = "PDV");

    // POST /v1/printers/PRINTER/jobs with the token.
    Answer Submit(const std::string& token, const Json& job, const std::string& printer = "CAIXA",
                  Headers headers = {});
    Answer Get(const std::string& token, const std::string& target, Headers headers = {});
    // The job once it is in one of the states, or as it was when the time ran out.
    Json WaitForState(const std::string& token, const std::string& id,
                      const std::vector<std::string>& states,
                      std::chrono::milliseconds most = std::chrono::seconds(30));

  private:
    vaskor::test::TemporaryFolder folder_;
    std::map<std::string, std::unique_ptr<vp::test::PrinterProcess>> printers_;
    std::unique_ptr<ServiceProcess> service_;
};

// The bearer header.
Headers Bearer(const std::string& token, Headers more = {});

// A WebSocket client of GET /v1/events.
class EventsClient {
  public:
    EventsClient(uint16_t port, const std::string& origin);
    ~EventsClient();
    // The upgrade was accepted.
    bool Connected() const { return connected_; }
    void SendText(const std::string& text);
    // The next message; nothing when none came in time or the service closed.
    std::optional<Json> Next(std::chrono::milliseconds most = std::chrono::seconds(10));
    bool ClosedByService(std::chrono::milliseconds most = std::chrono::seconds(15));

  private:
    struct State;
    std::unique_ptr<State> state_;
    bool connected_ = false;
};

} // namespace vaskor::service::test
