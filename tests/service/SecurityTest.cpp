// SPDX-License-Identifier: MIT
// The door: every rule as a request and the answer it must get, against the real service,
// and nothing printed for any request it refused.

#include "support/Base64.h"
#include "tests/service/ServiceHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vaskor::service::test {
namespace {

// Holds the service to its access rules by sending requests written as rows of a table, each with
// the status, problem type and CORS header that must come back. The Door fixture configures two
// listed origins and low rates, and check sends the rows in order. Tokens come from the admin
// command for programs and from pairing for pages, and the rows combine them with wrong origins,
// scopes, methods and bodies. After the table, the job list, the printer's folder and the log must
// show no effect of the refused rows. The other tests look at the headers that browsers obey and
// at the rate limits.
const std::string kListed = "https://pdv.exemplo.com.br";
const std::string kOtherListed = "https://loja.exemplo.com.br";
const std::string kStranger = "https://anuncio.exemplo.net";
const std::string kJson = "application/json";

// A row that leaves cors out expects no Access-Control-Allow-Origin at all: "a stranger's request"
// must get 403, origem-recusada and no such header, so the page cannot even read the refusal.
struct Rule {
    std::string what;
    std::string method;
    std::string target;
    Headers headers;
    std::string body;
    int status;
    std::string problem; // the end of its type; empty for an answer that is no problem
    bool cors = false;   // whether the answer lets the page read it
};

// Each test gets its own Shop, so the tokens, jobs and used-up rates of one do not reach the next.
class Door : public testing::Test {
  protected:
    // The settings land at the end of the ini, so they open their own sections. The two origins
    // differ in scopes: only the first may use the drawer, which a row about the missing gaveta
    // relies on. The whole table has fewer than 100 rows, so the general rate does not get in its
    // way, while two drawer pulses a minute are quickly used up.
    Door()
        : shop_({{"CAIXA", {}}}, "",
                "[Servico]\nPedidosPorMinuto=100\nGavetaPorMinuto=2\n[Origens]\n" + kListed +
                    "=imprimir,estado,gaveta\n" + kOtherListed + "=imprimir\n") {}

    Answer send(const Rule& rule) {
        return Send(shop_.Port(), rule.method, rule.target, rule.headers, rule.body);
    }
    // Uses EXPECT throughout, so one wrong row does not hide those after it; what names the row in
    // the message.
    void check(const std::vector<Rule>& rules) {
        for (const Rule& rule : rules) {
            const Answer answer = send(rule);
            EXPECT_EQ(answer.status, rule.status) << rule.what << ": " << answer.body;
            if (!rule.problem.empty()) {
                EXPECT_EQ(answer.Header("Content-Type"), "application/problem+json") << rule.what;
                const Json problem = answer.JsonBody();
                // value with a default turns a missing member into a failed expectation instead of
                // an exception.
                EXPECT_EQ(problem.value("type", ""), "urn:vaskor:problema:" + rule.problem)
                    << rule.what << ": " << answer.body;
                // The status is in the answer twice, in the HTTP status line and in the body, and
                // the two must agree.
                EXPECT_EQ(problem.value("status", 0), rule.status) << rule.what;
                EXPECT_FALSE(problem.value("title", "").empty()) << rule.what;
                EXPECT_FALSE(problem.value("detail", "").empty()) << rule.what;
            }
            // Works both ways: a header that is missing fails, and so does one that a row did not
            // announce.
            EXPECT_EQ(!answer.Header("Access-Control-Allow-Origin").empty(), rule.cors)
                << rule.what;
        }
    }
    std::string port() const { return std::to_string(shop_.Port()); }

    Shop shop_;
};

TEST_F(Door, EveryRuleAnswersAsItMustAndNothingRefusedPrints) {
    // Each token lacks something a row asks for. program has neither gaveta, bruto nor admin,
    // statusOnly may not print, and other may not read the status. The two page tokens are bound
    // to the origin that paired them.
    const std::string program = shop_.Token("programa", "imprimir,estado");
    const std::string statusOnly = shop_.Token("painel", "estado");
    const std::string other = shop_.Token("outro", "imprimir");
    const std::string page = shop_.PageToken(kListed);
    const std::string otherPage = shop_.PageToken(kOtherListed);
    // PageToken returns an empty string when pairing fails, and the rows would then be refused for
    // the wrong reason.
    ASSERT_FALSE(page.empty());
    const std::string text = Json{{"kind", "text"}, {"text", "nao deve imprimir"}}.dump();
    const std::string jobs = "/v1/printers/CAIXA/jobs";
    const auto as = [](const std::string& token, Headers more = {}) {
        return Bearer(token, std::move(more));
    };
    // A job of another token, to be hidden from this one.
    shop_.Printer().Control("offline");
    // With the printer offline this job stays queued and prints nothing, so a file found in the
    // folder at the end could only come from a row that should have been refused.
    const std::string hidden = shop_.Submit(other, Json::parse(text)).JsonBody().value("id", "");

    // Some rows break two rules to fix which is answered first. A foreign Host or Origin wins over
    // a valid token, and GET on the reprint of a hidden job gives 405, not 404, so the method is
    // judged before the job's owner. Refusals to a listed origin still carry the CORS header, so
    // that page can read why; hello and pair carry it for a stranger too. The large body is (16 <<
    // 20) + 1 = 16777217 bytes, one above the limit.
    check({
        {"a rebound name",
         "GET",
         "/v1/hello",
         {{"Host", "attacker.example:" + port()}},
         "",
         403,
         "host-recusado"},
        {"another port", "GET", "/v1/hello", {{"Host", "127.0.0.1:1"}}, "", 403, "host-recusado"},
        {"no port", "GET", "/v1/hello", {{"Host", "localhost"}}, "", 403, "host-recusado"},
        {"a rebound name before the token is looked at", "POST", jobs,
         as(program, {{"Host", "attacker.example:" + port()}, {"Content-Type", kJson}}), text, 403,
         "host-recusado"},
        {"localhost", "GET", "/v1/hello", {{"Host", "localhost:" + port()}}, "", 200, ""},
        {"[::1]", "GET", "/v1/hello", {{"Host", "[::1]:" + port()}}, "", 200, ""},
        {"hello to any page", "GET", "/v1/hello", {{"Origin", kStranger}}, "", 200, "", true},
        {"a stranger's preflight",
         "OPTIONS",
         jobs,
         {{"Origin", kStranger}, {"Access-Control-Request-Method", "POST"}},
         "",
         403,
         "origem-recusada"},
        {"a listed origin's preflight",
         "OPTIONS",
         jobs,
         {{"Origin", kListed},
          {"Access-Control-Request-Method", "POST"},
          {"Access-Control-Request-Headers", "authorization,content-type"}},
         "",
         204,
         "",
         true},
        {"a stranger's request",
         "GET",
         "/v1/printers",
         {{"Origin", kStranger}},
         "",
         403,
         "origem-recusada"},
        {"a stranger's request with a valid token", "POST", jobs,
         as(page, {{"Origin", kStranger}, {"Content-Type", kJson}}), text, 403, "origem-recusada"},
        {"a null origin", "GET", "/v1/printers", as(page, {{"Origin", "null"}}), "", 403,
         "origem-recusada"},
        {"no token", "POST", jobs, {{"Content-Type", kJson}}, text, 401, "token-ausente"},
        {"an unknown token", "POST", jobs, as("vsk_nothing", {{"Content-Type", kJson}}), text, 401,
         "token-invalido"},
        {"a token in the URL",
         "GET",
         "/v1/printers?token=" + program,
         {},
         "",
         401,
         "token-ausente"},
        {"a form's body", "POST", jobs,
         as(program, {{"Content-Type", "application/x-www-form-urlencoded"}}), "kind=text&text=x",
         415, "tipo-de-conteudo"},
        {"a no-cors text body", "POST", jobs, as(program, {{"Content-Type", "text/plain"}}), text,
         415, "tipo-de-conteudo"},
        {"no body type", "POST", jobs, as(program), text, 415, "tipo-de-conteudo"},
        {"a form asking to pair",
         "POST",
         "/v1/pair",
         {{"Origin", kStranger}, {"Content-Type", "text/plain"}},
         R"({"name":"x"})",
         415,
         "tipo-de-conteudo",
         true},
        {"a program's token from a page", "POST", jobs,
         as(program, {{"Origin", kListed}, {"Content-Type", kJson}}), text, 403,
         "token-de-programa", true},
        {"a page's token from another page", "POST", jobs,
         as(page, {{"Origin", kOtherListed}, {"Content-Type", kJson}}), text, 403,
         "token-de-outra-origem", true},
        {"a page's token from no page", "POST", jobs, as(page, {{"Content-Type", kJson}}), text,
         403, "token-de-outra-origem"},
        {"printing without imprimir", "POST", jobs, as(statusOnly, {{"Content-Type", kJson}}), text,
         403, "escopo-insuficiente"},
        {"raw bytes without bruto", "POST", jobs, as(program, {{"Content-Type", kJson}}),
         Json{{"kind", "raw"}, {"data", EncodeBase64("\x1Bp\x00\x19\xFA")}}.dump(), 403,
         "escopo-insuficiente"},
        {"the drawer without gaveta", "POST", jobs,
         as(otherPage, {{"Origin", kOtherListed}, {"Content-Type", kJson}}), R"({"kind":"drawer"})",
         403, "escopo-insuficiente", true},
        {"status without estado", "GET", "/v1/printers/CAIXA/status", as(other), "", 403,
         "escopo-insuficiente"},
        {"the tokens without admin", "GET", "/v1/tokens", as(program), "", 403,
         "escopo-insuficiente"},
        {"approving without admin", "POST", "/v1/pairings/x/approve",
         as(page, {{"Origin", kListed}, {"Content-Type", kJson}}), "{}", 403, "escopo-insuficiente",
         true},
        {"a GET does not print", "GET", jobs, as(program), "", 405, "metodo-nao-permitido"},
        {"a GET does not reprint", "GET", "/v1/jobs/" + hidden + "/reprint", as(program), "", 405,
         "metodo-nao-permitido"},
        {"another token's job", "GET", "/v1/jobs/" + hidden, as(program), "", 404,
         "trabalho-desconhecido"},
        {"canceling another token's job", "DELETE", "/v1/jobs/" + hidden, as(program), "", 404,
         "trabalho-desconhecido"},
        {"reprinting another token's job", "POST", "/v1/jobs/" + hidden + "/reprint",
         as(program, {{"Content-Type", kJson}}), "", 404, "trabalho-desconhecido"},
        {"an unknown printer", "POST", "/v1/printers/COZINHA/jobs",
         as(program, {{"Content-Type", kJson}}), text, 404, "impressora-desconhecida"},
        {"no such route", "GET", "/v1/secrets", as(program), "", 404, "rota-desconhecida"},
        {"malformed JSON", "POST", jobs, as(program, {{"Content-Type", kJson}}), "{\"kind\":", 400,
         "json-invalido"},
        {"an unknown kind", "POST", jobs, as(program, {{"Content-Type", kJson}}),
         R"({"kind":"fax"})", 422, "pedido-invalido"},
        {"a missing field", "POST", jobs, as(program, {{"Content-Type", kJson}}),
         R"({"kind":"nfce"})", 422, "pedido-invalido"},
        {"a bad XML", "POST", jobs, as(program, {{"Content-Type", kJson}}),
         R"({"kind":"nfce","xml":"<nfeProc><NFe>"})", 422, "dados-recusados"},
        {"a bad key", "POST", jobs,
         as(program, {{"Content-Type", kJson}, {"Idempotency-Key", "com espaco"}}), text, 400,
         "chave-invalida"},
        {"a body above 16 MiB", "POST", jobs, as(program, {{"Content-Type", kJson}}),
         std::string((16 << 20) + 1, ' '), 413, "corpo-grande"},
        {"pairing without an origin",
         "POST",
         "/v1/pair",
         {{"Content-Type", kJson}},
         R"({"name":"x"})",
         403,
         "pareamento-sem-origem"},
        {"pairing without a name",
         "POST",
         "/v1/pair",
         {{"Origin", kStranger}, {"Content-Type", kJson}},
         "{}",
         422,
         "pedido-invalido",
         true},
        {"events without the upgrade", "GET", "/v1/events", as(program), "", 426, "websocket"},
    });

    // Nothing of all that was queued: only the hidden job is there, and nothing printed.
    const std::string admin = shop_.Token("admin", "admin");
    // The admin token also sees the jobs of other tokens, so a single entry means that no refused
    // row left a job in the queue.
    const Json all = shop_.Get(admin, "/v1/jobs").JsonBody();
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(all.size(), 1u) << all.dump();
    EXPECT_EQ(all[0].value("id", ""), hidden);
    const std::string tokens = shop_.Get(admin, "/v1/tokens").body;
    for (const std::string& token : {program, page, otherPage, statusOnly, other}) {
        EXPECT_EQ(tokens.find(token), std::string::npos); // only ever shown once
    }
    // Ends the printer before its folder is read, so nothing can be written after the look.
    shop_.Printer().Stop();
    EXPECT_TRUE(std::filesystem::is_empty(shop_.Printer().OutputFolder().toStdString()));
    // Tokens never reach the log, even those sent where they do not belong.
    const std::string log = shop_.Service().Errors();
    // Errors returns all that the service has logged since it started, which includes the time
    // when the row with the token in the URL was handled.
    for (const std::string& token : {program, page, otherPage, statusOnly, other}) {
        EXPECT_EQ(log.find(token), std::string::npos) << log;
    }
}

TEST_F(Door, PreflightsAndAnswersLetOnlyTheShopsPagesRead) {
    // A browser may ask for Private-Network before it lets a page from a public site reach a local
    // address, and it blocks the request unless the answer allows it.
    const Answer preflight = Send(shop_.Port(), "OPTIONS", "/v1/printers/CAIXA/jobs",
                                  {{"Origin", kListed},
                                   {"Access-Control-Request-Method", "POST"},
                                   {"Access-Control-Request-Private-Network", "true"}});
    // The origin itself and not a star, so other pages stay shut out. Since the answer then
    // differs by origin, Vary has to tell caches so.
    EXPECT_EQ(preflight.Header("Access-Control-Allow-Origin"), kListed);
    EXPECT_EQ(preflight.Header("Vary"), "Origin");
    EXPECT_NE(preflight.Header("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    // Authorization must be named: browsers do not count it as covered by a star. Idempotency-Key
    // needs naming too, as it is not among the headers a page may send without asking.
    EXPECT_NE(preflight.Header("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    EXPECT_NE(preflight.Header("Access-Control-Allow-Headers").find("Idempotency-Key"),
              std::string::npos);
    EXPECT_EQ(preflight.Header("Access-Control-Allow-Private-Network"), "true");
    const std::string page = shop_.PageToken(kListed);
    const Answer answer =
        Send(shop_.Port(), "GET", "/v1/printers", Bearer(page, {{"Origin", kListed}}));
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.Header("Access-Control-Allow-Origin"), kListed);
    // Keeps the browser and any proxy from storing an answer that was given to one token.
    EXPECT_EQ(answer.Header("Cache-Control"), "no-store");
    const Json hello = Send(shop_.Port(), "GET", "/v1/hello", {{"Origin", kListed}}).JsonBody();
    // Compares the whole object, so a field added to hello fails here. Any page may read this
    // answer, so whatever is added is shown to strangers too.
    EXPECT_EQ(hello,
              (Json{{"service", "vaskor"}, {"version", VASKOR_VERSION_TEXT}, {"paired", true}}));
    // The default is true, so a missing field fails as well as a wrong one.
    EXPECT_EQ(Send(shop_.Port(), "GET", "/v1/hello", {{"Origin", kStranger}})
                  .JsonBody()
                  .value("paired", true),
              false);
}

TEST_F(Door, EachTokenHasItsRateAndTheDrawerItsOwn) {
    const std::string busy = shop_.Token("apressado", "estado");
    std::vector<int> statuses;
    std::string retryAfter;
    // Five more than the 100 a minute allowed. Tokens refill while the loop runs, one every 60 /
    // 100 = 0.6 s, so some of the last five may pass: the first 100 must all succeed, but only one
    // 429 is asked for.
    for (int i = 0; i < 105; ++i) {
        const Answer answer = shop_.Get(busy, "/v1/jobs");
        statuses.push_back(answer.status);
        // Keeps the header of the latest 429 and leaves it alone on other answers.
        retryAfter = answer.status == 429 ? answer.Header("Retry-After") : retryAfter;
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 100, 200), 100);
    EXPECT_GE(std::count(statuses.begin(), statuses.end(), 429), 1);
    EXPECT_FALSE(retryAfter.empty());
    EXPECT_EQ(shop_.Get(shop_.Token("calmo", "estado"), "/v1/jobs").status, 200); // others go on

    // kListed is given gaveta in the settings, so its token may pulse the drawer. The name chosen
    // here is what the log line below must show.
    const std::string page = shop_.PageToken(kListed, "PDV caixa 3");
    const Headers fromPage = Bearer(page, {{"Origin", kListed}, {"Content-Type", kJson}});
    statuses.clear();
    for (int i = 0; i < 3; ++i) {
        statuses.push_back(
            Send(shop_.Port(), "POST", "/v1/printers/CAIXA/jobs", fromPage, R"({"kind":"drawer"})")
                .status);
    }
    // GavetaPorMinuto=2 lets two pulses through, and the next would come back after 30 s. Three
    // requests are far from the general 100, so this 429 is the drawer's own.
    EXPECT_EQ(statuses, (std::vector<int>{202, 202, 429}));
    const std::string log = shop_.Service().Errors();
    // The log names the origin and the token's name, so a pulse can be traced to the page that
    // asked for it. A refused pulse is logged too.
    EXPECT_NE(log.find("cash drawer pulse on CAIXA queued by " + kListed + " (token PDV caixa 3)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("cash drawer pulse on CAIXA refused (rate limit) by " + kListed),
              std::string::npos);
}

} // namespace
} // namespace vaskor::service::test
