// SPDX-License-Identifier: MIT
// What the service serves besides its API: previews of a job, drawn and printed nowhere, the
// client module for any page, and the operator's page, which only its own script may run.

#include "tests/service/ServiceHarness.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vaskor::service::test {
namespace {

// Starts the real service in a Shop and checks over HTTP what it draws and what files it serves.
// Rendered and queued jobs must come back as PNG or as the right refusal, and the served files are
// judged by their status, headers and a phrase from their text. The last two tests run the
// dashboard command as a second process beside the service. That process inherits the environment
// of the test, which is why they change DISPLAY, PATH and the sudo variables before calling Admin.
const Headers kAsJson = {{"Content-Type", "application/json"}};

TEST(Preview, AJobIsDrawnAsPaperAndNothingReachesThePrinter) {
    Shop shop;
    const std::string token = shop.Token("retaguarda", "imprimir");
    const Answer drawn = Send(shop.Port(), "POST", "/v1/render", Bearer(token, kAsJson),
                              R"({"printer":"CAIXA","kind":"text","text":"Previa"})");
    ASSERT_EQ(drawn.status, 200) << drawn.body;
    EXPECT_EQ(drawn.Header("Content-Type"), "image/png");
    // These eight bytes are the signature that opens a PNG file, so the body is checked and not
    // just its declared type.
    EXPECT_EQ(drawn.body.substr(0, 8), "\x89PNG\r\n\x1a\n");

    struct Case {
        const char* body;
        int status;
        const char* type;
    };
    // Token and content type are valid in each of these, so the refusal must come from the body:
    // an unknown printer, a missing one, XML that is not closed, a kind the token's scope does not
    // cover, and a field nobody knows.
    const Case refused[] = {
        {R"({"printer":"COZINHA","kind":"cut"})", 404, "impressora-desconhecida"},
        {R"({"kind":"cut"})", 422, "pedido-invalido"},
        {R"({"printer":"CAIXA","kind":"nfce","xml":"<NFe>"})", 422, "dados-recusados"},
        {R"({"printer":"CAIXA","kind":"raw","data":"G0A="})", 403, "escopo-insuficiente"},
        {R"({"printer":"CAIXA","kind":"text","text":"x","fax":1})", 422, "pedido-invalido"},
    };
    for (const Case& c : refused) {
        const Answer answer =
            Send(shop.Port(), "POST", "/v1/render", Bearer(token, kAsJson), c.body);
        EXPECT_EQ(answer.status, c.status) << c.body << answer.body;
        EXPECT_EQ(answer.JsonBody().value("type", ""), std::string("urn:vaskor:problema:") + c.type)
            << c.body;
    }
    EXPECT_EQ(
        Send(shop.Port(), "POST", "/v1/render", kAsJson, R"({"printer":"CAIXA","kind":"cut"})")
            .status,
        401);
    // Looked at last, so it covers the job that was drawn with 200 as well as the refused ones.
    EXPECT_EQ(QDir(shop.Printer().OutputFolder()).entryList(QDir::Files).size(), 0);
}

TEST(Preview, AQueuedJobIsDrawnForItsOwnerOnly) {
    Shop shop;
    const std::string owner = shop.Token("dono");
    const std::string other = shop.Token("outro");
    const Answer queued = shop.Submit(owner, {{"kind", "text"}, {"text", "Recibo 7"}});
    ASSERT_EQ(queued.status, 202) << queued.body;
    // The ASSERT above has to come first: with no id in the answer, this conversion to a string
    // would throw.
    const std::string id = queued.JsonBody()["id"];
    const Answer paper = shop.Get(owner, "/v1/jobs/" + id + "/paper");
    EXPECT_EQ(paper.status, 200) << paper.body;
    EXPECT_EQ(paper.Header("Content-Type"), "image/png");
    // 404 and not 403, so the answer does not tell the other token that the job exists.
    EXPECT_EQ(shop.Get(other, "/v1/jobs/" + id + "/paper").status, 404);
}

TEST(ServedFiles, TheClientIsAnyPagesAndTheOperatorsPageRunsOnlyItsOwnScript) {
    Shop shop;
    // A module script from another origin is fetched under CORS, so a page could not import the
    // client without the star checked below.
    const Answer client =
        Send(shop.Port(), "GET", "/v1/client.js", {{"Origin", "https://anuncio.exemplo.net"}});
    EXPECT_EQ(client.status, 200);
    EXPECT_EQ(client.Header("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(client.body.find("export class VaskorService"), std::string::npos);

    const Answer page = Send(shop.Port(), "GET", "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("painel do operador"), std::string::npos);
    const std::string policy = page.Header("Content-Security-Policy");
    // default-src 'none' forbids whatever no other directive allows, and script-src 'self' then
    // admits scripts from the service's own origin but no inline ones. Each directive is searched
    // for alone, so their order is free.
    for (const char* rule : {"script-src 'self'", "frame-ancestors 'none'", "default-src 'none'"}) {
        EXPECT_NE(policy.find(rule), std::string::npos) << policy;
    }
    EXPECT_EQ(Send(shop.Port(), "GET", "/painel.js").status, 200);
    EXPECT_EQ(Send(shop.Port(), "GET", "/", {{"Host", "vaskor.exemplo.net"}}).status, 403);
    EXPECT_EQ(Send(shop.Port(), "POST", "/", kAsJson, "{}").status, 404);
}

TEST(ServedFiles, TheDashboardTokenServesItsOwnPageAlone) {
    qunsetenv("DISPLAY"); // the command would open the page in a desktop's browser
    qunsetenv("WAYLAND_DISPLAY");
    Shop shop;
    // Start has the system pick the port, so neither the ini nor the state folder given by Admin
    // is relied on for it: the command is told the port here.
    const auto [status, address] =
        shop.Service().Admin({"--listen", QString("127.0.0.1:%1").arg(shop.Port()), "dashboard"});
    ASSERT_EQ(status, 0) << address;
    const std::string line = address.substr(0, address.find('\n'));
    // "#token=" is seven characters long, hence the 7. The token sits in the URL's fragment, which
    // a browser does not send to the server.
    const std::string token = line.substr(line.find("#token=") + 7);
    const std::string own = "http://127.0.0.1:" + std::to_string(shop.Port());
    // The page's own requests: a GET carries no Origin, only Sec-Fetch-Site; a POST its origin.
    EXPECT_EQ(
        Send(shop.Port(), "GET", "/v1/pairings", Bearer(token, {{"Sec-Fetch-Site", "same-origin"}}))
            .status,
        200);
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/tokens", Bearer(token, {{"Origin", own}})).status, 200);
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/tokens",
                   Bearer(token, {{"Origin", "https://anuncio.exemplo.net"}}))
                  .status,
              403);
    // The token is valid but neither header ties the request to the page, so it gets 403. Below,
    // the replaced token gets 401, because it is no longer known at all.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/tokens", Bearer(token)).status, 403);
    // A second address replaces the first.
    shop.Service().Admin({"--listen", QString("127.0.0.1:%1").arg(shop.Port()), "dashboard"});
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/tokens", Bearer(token, {{"Origin", own}})).status, 401);
}

// With a desktop, xdg-open gets the address, as the user who ran sudo, never as root.
TEST(ServedFiles, TheDashboardOpensInTheDesktopsBrowserAsTheUserOfSudo) {
    // Started before the environment changes below, so the service itself runs with the old PATH
    // and only the dashboard command meets the fake xdg-open.
    Shop shop;
    const std::string folder = shop.Folder().File("bin");
    std::filesystem::create_directory(folder);
    // The user of sudo runs the script from there and writes beside it.
    std::filesystem::permissions(std::filesystem::path(folder).parent_path(),
                                 std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // The script writes to "new" and then renames it, so the loop that waits for "opened" cannot
    // find a half-written file.
    vaskor::test::WriteFile(
        folder + "/xdg-open",
        "#!/bin/sh\ncd \"$(dirname \"$0\")\" && echo \"$(id -u) $1\" >new && mv new opened\n");
    std::filesystem::permissions(folder + "/xdg-open", std::filesystem::perms::all);
    qputenv("DISPLAY", ":99");
    // Put in front of the existing PATH, so this xdg-open is found before an installed one.
    qputenv("PATH", QByteArray::fromStdString(folder) + ":" + qgetenv("PATH"));
    qputenv("SUDO_UID", "65534");
    qputenv("SUDO_GID", "65534");
    const auto [status, address] =
        shop.Service().Admin({"--listen", QString("127.0.0.1:%1").arg(shop.Port()), "dashboard"});
    ASSERT_EQ(status, 0);
    // Only root can switch to the user in SUDO_UID; run by anyone else, the script keeps the uid
    // of the test.
    const std::string user = ::geteuid() == 0 ? "65534" : std::to_string(::geteuid());
    std::string opened;
    // Waits at most 100 times 50 ms, 5 s, since the browser may still be starting when the command
    // has ended.
    for (int wait = 0; wait < 100 && !std::filesystem::exists(folder + "/opened"); ++wait) {
        ::usleep(50000);
    }
    opened = vaskor::test::ReadFile(folder + "/opened");
    // address is the command's whole output, not its first line as in the test before, so anything
    // printed beside the address would fail here.
    EXPECT_EQ(opened, user + " " + address);
}

} // namespace
} // namespace vaskor::service::test
