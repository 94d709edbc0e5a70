// SPDX-License-Identifier: MIT
// A page paired by the operator with the till's commands, and the administrator's tokens and
// origins.

#include "tests/service/ServiceHarness.h"

#include <gtest/gtest.h>

namespace vaskor::service::test {
namespace {

const std::string kPage = "https://caixa.exemplo.com.br";
// The default for from(); requests without a body pass {} instead.
const Headers kAsJson = {{"Content-Type", "application/json"}};

// Takes the headers by value, so adding the origin leaves kAsJson as it was. The result can be
// passed on to Bearer to send a token and an origin together.
Headers from(const std::string& origin, Headers more = kAsJson) {
    more.emplace_back("Origin", origin);
    return more;
}

TEST(Pairing, TheOperatorApprovesTheCodeAndThePageCollectsItsTokenOnce) {
    Shop shop;
    const Answer asked =
        Send(shop.Port(), "POST", "/v1/pair", from(kPage), R"({"name":"PDV caixa 3"})");
    ASSERT_EQ(asked.status, 202) << asked.body;
    // The two values go separate ways: the page polls with the id, while the operator approves
    // with the code.
    const std::string id = asked.JsonBody()["id"];
    const std::string code = asked.JsonBody()["code"];
    EXPECT_EQ(asked.JsonBody().value("expiresIn", 0), 300);
    EXPECT_EQ(asked.Header("Access-Control-Allow-Origin"), kPage);

    // The request belongs to the origin that made it. Its own page sees 202 while it waits;
    // another page with the right id gets 404.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/pair/" + id, from(kPage, {})).status, 202);
    EXPECT_EQ(
        Send(shop.Port(), "GET", "/v1/pair/" + id, from("https://outra.exemplo.com.br", {})).status,
        404);
    // Not yet paired: nothing but hello and pair for this page.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/printers", from(kPage, {})).status, 403);

    const auto [listed, pending] = shop.Service().Admin({"pairing", "list"});
    EXPECT_EQ(listed, 0);
    EXPECT_NE(pending.find(code), std::string::npos) << pending;
    EXPECT_NE(pending.find("PDV caixa 3"), std::string::npos);
    EXPECT_NE(shop.Service().Errors().find("code " + code), std::string::npos);
    // A wrong code ends with 1 and must leave the request waiting, as the right code is accepted
    // just after.
    EXPECT_EQ(shop.Service().Admin({"pairing", "approve", "1234567"}).first, 1);
    EXPECT_EQ(shop.Service().Admin({"pairing", "approve", QString::fromStdString(code)}).first, 0);

    // The first poll after approval hands over the token and the next one gets 410, so the token
    // has to be kept from this answer.
    const Answer collected = Send(shop.Port(), "GET", "/v1/pair/" + id, from(kPage, {}));
    ASSERT_EQ(collected.status, 200) << collected.body;
    // What a page gets when the approval names no scopes.
    EXPECT_EQ(collected.JsonBody()["scopes"], (Json{"imprimir", "estado"}));
    const std::string token = collected.JsonBody()["token"];
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/pair/" + id, from(kPage, {})).status, 410);

    const Answer printers =
        Send(shop.Port(), "GET", "/v1/printers", Bearer(token, from(kPage, {})));
    EXPECT_EQ(printers.status, 200) << printers.body;
    EXPECT_EQ(printers.Header("Access-Control-Allow-Origin"), kPage);
    // No token is sent here: hello knows the page by its origin alone.
    EXPECT_EQ(
        Send(shop.Port(), "GET", "/v1/hello", from(kPage, {})).JsonBody().value("paired", false),
        true);

    const auto [origins, list] = shop.Service().Admin({"origins", "list"});
    EXPECT_NE(list.find(kPage), std::string::npos) << list;
    // The token itself is not removed, yet it stops working from this page: a request with an
    // origin needs that origin to be allowed as well.
    EXPECT_EQ(shop.Service().Admin({"origins", "remove", QString::fromStdString(kPage)}).first, 0);
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/printers", Bearer(token, from(kPage, {}))).status, 403);
}

TEST(Pairing, ARefusedPageIsToldSoAndStrangersAreHeldBack) {
    Shop shop;
    const Json asked =
        Send(shop.Port(), "POST", "/v1/pair", from(kPage), R"({"name":"PDV"})").JsonBody();
    const std::string id = asked.value("id", "");
    EXPECT_EQ(shop.Service()
                  .Admin({"pairing", "refuse", QString::fromStdString(asked.value("code", ""))})
                  .first,
              0);
    // A refusal has its own status, 403, apart from 202 for waiting and 404 for another page's
    // request.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/pair/" + id, from(kPage, {})).status, 403);

    // Collected first and compared as a whole, so a failure shows the full sequence.
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses.push_back(Send(shop.Port(), "POST", "/v1/pair", from("https://spam.exemplo.net"),
                                R"({"name":"x"})")
                               .status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{202, 202, 202, 429})); // three may wait at once
}

TEST(Pairing, ProgramTokensAreMadeListedAndRemovedOnTheTill) {
    Shop shop;
    const std::string token = shop.Token("retaguarda", "imprimir,gaveta");
    ASSERT_TRUE(token.starts_with("vsk_"));
    // The exit codes differ: 2 for arguments that cannot be used, such as a taken name or an
    // unknown scope, and 1 below for removing a name that is no longer there.
    EXPECT_EQ(shop.Service().Admin({"token", "add", "retaguarda"}).first, 2); // the name is taken
    EXPECT_EQ(shop.Service().Admin({"token", "add", "x", "--escopos", "tudo"}).first, 2);
    const std::string listed = shop.Service().Admin({"token", "list"}).second;
    EXPECT_NE(listed.find("retaguarda"), std::string::npos);
    EXPECT_NE(listed.find("imprimir,gaveta"), std::string::npos);
    // The listing shows the name and the scopes but must not give away the token.
    EXPECT_EQ(listed.find(token), std::string::npos);
    EXPECT_EQ(shop.Get(token, "/v1/jobs").status, 200);
    EXPECT_EQ(shop.Service().Admin({"token", "remove", "retaguarda"}).first, 0);
    EXPECT_EQ(shop.Get(token, "/v1/jobs").status, 401); // the running service knows at once
    EXPECT_EQ(shop.Service().Admin({"token", "remove", "retaguarda"}).first, 1);
}

TEST(Pairing, AnAdministratorApprovesAndListsOverTheAPI) {
    Shop shop;
    const std::string admin = shop.Token("operador", "admin");
    // Only the id is kept: approval over the API goes by id, where the till's command takes the
    // code.
    const std::string id =
        Send(shop.Port(), "POST", "/v1/pair", from(kPage), R"({"name":"PDV"})").JsonBody()["id"];
    const Json pending = shop.Get(admin, "/v1/pairings").JsonBody();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].value("origin", ""), kPage);
    const Answer approved = Send(shop.Port(), "POST", "/v1/pairings/" + id + "/approve",
                                 Bearer(admin, kAsJson), R"({"scopes":["imprimir","gaveta"]})");
    EXPECT_EQ(approved.status, 200) << approved.body;
    const Answer collected = Send(shop.Port(), "GET", "/v1/pair/" + id, from(kPage, {}));
    // The scopes named in the approval replace the default pair: gaveta is in and estado is not.
    EXPECT_EQ(collected.JsonBody()["scopes"], (Json{"imprimir", "gaveta"}));
    const Json tokens = shop.Get(admin, "/v1/tokens").JsonBody();
    // The administrator's own token and the page's. The test takes the second entry for the
    // page's, so it relies on the listing following the order of creation.
    ASSERT_EQ(tokens.size(), 2u);
    const Answer removed =
        Send(shop.Port(), "DELETE", "/v1/tokens/" + std::to_string(tokens[1].value("id", 0)),
             Bearer(admin));
    EXPECT_EQ(removed.status, 200);
    // 403 and not the 401 a removed program token gets: this request carries an origin, and that
    // is what is refused.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/printers",
                   Bearer(collected.JsonBody()["token"], from(kPage, {})))
                  .status,
              403); // the origin has no token left
}

} // namespace
} // namespace vaskor::service::test
