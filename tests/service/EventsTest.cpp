// SPDX-License-Identifier: MIT
// GET /v1/events: the token in the first message, then the token's job events in order and
// the printers' status changes; other tokens' jobs never.

#include "tests/service/ServiceHarness.h"

#include <gtest/gtest.h>

namespace vaskor::service::test {
namespace {

// Drives the event stream of a running service as a client would: connect with an origin, send the
// token as JSON, wait for "ready", then read events while jobs and printer changes are caused
// through the same Shop. The first test follows one job and one paper change; the second tries
// origins and tokens that must be turned away, either at the handshake or by closing the
// connection afterwards.
const std::string kListed = "https://pdv.exemplo.com.br";

class Events : public testing::Test {
  protected:
    // The settings list kListed with print and status scopes, so its token can both submit the job
    // and hear of the printer.
    Events() : shop_({{"CAIXA", {}}}, "", "[Origens]\n" + kListed + "=imprimir,estado\n") {}

    // The next event of the type, passing over others.
    static std::optional<Json> next(EventsClient& events, const std::string& type) {
        // Events passed over are gone for good; a test that needs two types must ask for them in
        // the order they arrive.
        while (std::optional<Json> event = events.Next()) {
            if (event->value("type", "") == type) {
                return event;
            }
        }
        return std::nullopt;
    }

    Shop shop_;
};

TEST_F(Events, AListenerSeesItsJobsGoThroughTheirStatesAndThePrinterChange) {
    const std::string page = shop_.PageToken(kListed, "PDV 1");
    const std::string other = shop_.Token("outro", "imprimir");
    EventsClient events(shop_.Port(), kListed);
    ASSERT_TRUE(events.Connected());
    events.SendText(Json{{"token", page}}.dump());
    // The job is submitted only after "ready", since the list expected below begins with "queued".
    const std::optional<Json> ready = events.Next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->value("type", ""), "ready");

    // This job goes into the queue first, so if its events leaked to the listener the id check
    // below would fail.
    shop_.Submit(other, {{"kind", "cut"}}); // not this listener's
    const Answer mine =
        Send(shop_.Port(), "POST", "/v1/printers/CAIXA/jobs",
             Bearer(page, {{"Origin", kListed}, {"Content-Type", "application/json"}}),
             R"({"kind":"cut"})");
    ASSERT_EQ(mine.status, 202);
    const std::string id = mine.JsonBody()["id"];
    std::vector<std::string> states;
    while (states.empty() || states.back() != "printed") {
        const std::optional<Json> event = next(events, "job");
        ASSERT_TRUE(event) << "states so far: " << Json(states).dump();
        EXPECT_EQ(event->value("id", ""), id);
        states.push_back(event->value("state", ""));
    }
    EXPECT_EQ(states, (std::vector<std::string>{"queued", "printing", "printed"}));

    shop_.Printer().Control("paper-end on");
    std::optional<Json> change;
    // Other status changes may come before the one with the paper out; the loop also ends when no
    // event comes.
    do {
        change = next(events, "printer");
    } while (change && (*change)["status"].value("paperEnd", false) != true);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->value("name", ""), "CAIXA");
}

TEST_F(Events, TheDoorOfTheEventsIsTheDoorOfTheAPI) {
    EXPECT_FALSE(EventsClient(shop_.Port(), "https://anuncio.exemplo.net").Connected());
    // The same handshake sent as a plain request, to read the status and problem type behind the
    // failed connection.
    const Answer refused = Send(shop_.Port(), "GET", "/v1/events",
                                {{"Connection", "Upgrade"},
                                 {"Upgrade", "websocket"},
                                 {"Sec-WebSocket-Version", "13"},
                                 {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                 {"Origin", "https://anuncio.exemplo.net"}});
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.JsonBody().value("type", ""), "urn:vaskor:problema:origem-recusada");

    // The origin is listed, so the connection opens; the unknown token is found only when the
    // message arrives.
    EventsClient wrongToken(shop_.Port(), kListed);
    ASSERT_TRUE(wrongToken.Connected());
    wrongToken.SendText(R"({"token":"vsk_nothing"})");
    EXPECT_TRUE(wrongToken.ClosedByService());

    // This token was made without an origin, so it does not serve a page.
    EventsClient programFromPage(shop_.Port(), kListed);
    programFromPage.SendText(Json{{"token", shop_.Token("programa")}}.dump());
    EXPECT_TRUE(programFromPage.ClosedByService());

    EventsClient silent(shop_.Port(), kListed); // no token within its time
    EXPECT_TRUE(silent.ClosedByService(std::chrono::seconds(20)));

    EventsClient program(shop_.Port(), "");
    program.SendText(Json{{"token", shop_.Token("programa2")}}.dump());
    const std::optional<Json> ready = program.Next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->value("type", ""), "ready");
}

} // namespace
} // namespace vaskor::service::test
