// SPDX-License-Identifier: MIT
// The Host a request may name, and what a token is good for from where it is used.

#include "tools/service/Access.h"
#include "tests/common/TestFiles.h"
#include "tools/service/Pairings.h"

#include <gtest/gtest.h>

namespace vaskor::service {
namespace {

using vaskor::test::TemporaryFolder;

// Checks two gates a request passes: HostAllowed compares the Host header with the address and
// port the service listens on, and Access judges a token together with the origin that presents
// it. The Tokens fixture gives each test a fresh SQLite file shared by the token store and, in the
// pairing tests, by Pairings, so a token delivered by a pairing can be checked through Access at
// once. Settings are held apart from that database, which lets a test change the listed origins
// while the stored tokens stay as they are.
TEST(Host, OnlyTheServicesOwnLoopbackNamesAndPort) {
    const LocalEnd loopback{"127.0.0.1", 9191};
    for (const char* host : {"127.0.0.1:9191", "localhost:9191", "LOCALHOST:9191", "[::1]:9191"}) {
        EXPECT_TRUE(HostAllowed(host, loopback)) << host;
    }
    // The port must be present and equal, and the name must match whole:
    // "localhost.evil.example:9191" begins with an accepted name and is still refused.
    for (const char* host :
         {"", "127.0.0.1", "localhost", "127.0.0.1:9192", "evil.example:9191",
          "localhost.evil.example:9191", "127.0.0.2:9191", "0.0.0.0:9191", "192.168.0.5:9191"}) {
        EXPECT_FALSE(HostAllowed(host, loopback)) << host;
    }
    // Listening on an address the administrator chose: that address, written as a number.
    EXPECT_TRUE(HostAllowed("192.168.0.5:9191", {"192.168.0.5", 9191}));
    // An IPv6 address stands in brackets in the Host header but without them in LocalEnd.
    EXPECT_TRUE(HostAllowed("[fd00::5]:9191", {"fd00::5", 9191}));
    EXPECT_FALSE(HostAllowed("caixa.lan:9191", {"192.168.0.5", 9191}));
}

class Tokens : public testing::Test {
  protected:
    // Lists one origin with the print scope alone, narrower than what the tests later store with
    // its token.
    Tokens() {
        ServiceSettings listed;
        listed.origins["https://pdv.exemplo.com.br"] = Scopes{Scope::Print};
        settings_.Set(listed);
    }
    // A result without a problem counts as 200, so one number covers both outcomes.
    static int statusOf(const Checked<Caller>& caller) {
        return ProblemOf(caller) ? ProblemOf(caller)->status : 200;
    }

    // Members are built in this order and destroyed in reverse: the database needs its folder
    // first and is closed before the folder goes.
    TemporaryFolder folder_;
    Database database_{folder_.File("queue.sqlite3")};
    TokenStore tokens_{database_};
    CurrentSettings settings_{ServiceSettings{}};
    Access access_{tokens_, settings_};
};

TEST_F(Tokens, EachKindOfTokenFromWhereItBelongsAndNowhereElse) {
    const std::string program = tokens_.Add("balcao", "", {Scope::Print, Scope::Drawer}).token;
    const std::string page =
        tokens_.Add("PDV 3", "https://caixa.exemplo.com.br", kPageScopes).token;
    const std::string listed =
        tokens_.Add("PDV 1", "https://pdv.exemplo.com.br", kPageScopes, true).token;
    struct Case {
        std::string authorization;
        std::string origin;
        int status;
    };
    // 401 means the token is missing or unknown, 403 that a known token came from the wrong
    // origin. The word Bearer matches in either case.
    const Case cases[] = {
        {"", "", 401},
        {"Basic abc", "", 401},
        {"Bearer vsk_unknown", "", 401},
        {"Bearer " + program, "", 200},
        {"bearer " + program, "", 200},
        {"Bearer " + program, "https://caixa.exemplo.com.br", 403}, // a page with a leaked token
        {"Bearer " + page, "https://caixa.exemplo.com.br", 200},
        {"Bearer " + page, "https://outra.exemplo.com.br", 403},
        {"Bearer " + page, "", 403},
        {"Bearer " + listed, "https://pdv.exemplo.com.br", 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusOf(access_.Authenticate(c.authorization, c.origin)), c.status)
            << c.authorization << " from " << c.origin;
    }
    // A listed origin's token has that line's scopes, and none once the line is gone.
    const Checked<Caller> caller = access_.AuthenticateToken(listed, "https://pdv.exemplo.com.br");
    // The token was stored with kPageScopes, yet only the settings line counts.
    EXPECT_EQ(std::get<Caller>(caller).scopes.Text(), "imprimir");
    // Empty settings take the line away but leave the token stored, hence 403 and not 401.
    settings_.Set(ServiceSettings{});
    EXPECT_EQ(statusOf(access_.AuthenticateToken(listed, "https://pdv.exemplo.com.br")), 403);
    EXPECT_EQ(tokens_.RemoveNamed("balcao"), 1);
    EXPECT_EQ(statusOf(access_.AuthenticateToken(program, "")), 401);
}

TEST_F(Tokens, OriginsAreAllowedOncePairedOrListed) {
    EXPECT_TRUE(access_.OriginAllowed("https://pdv.exemplo.com.br"));
    EXPECT_FALSE(access_.OriginAllowed("https://caixa.exemplo.com.br"));
    tokens_.Add("PDV 3", "https://caixa.exemplo.com.br", kPageScopes);
    EXPECT_TRUE(access_.OriginAllowed("https://caixa.exemplo.com.br"));
    EXPECT_EQ(tokens_.RemoveOrigin("https://caixa.exemplo.com.br"), 1);
    EXPECT_FALSE(access_.OriginAllowed("https://caixa.exemplo.com.br"));
}

TEST_F(Tokens, APairingGivesItsTokenOnceToTheOriginThatAsked) {
    Pairings pairings(database_);
    const std::string origin = "https://caixa.exemplo.com.br";
    const std::optional<Pairing> asked = pairings.Ask(origin, "PDV 3");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->code.size(), 6u);
    EXPECT_EQ(pairings.Poll(asked->id, origin).outcome, PairingPoll::Outcome::Pending);
    EXPECT_EQ(pairings.Poll(asked->id, "https://outra.exemplo.com.br").outcome,
              PairingPoll::Outcome::Unknown);
    // Seven characters can never equal a code of six.
    EXPECT_FALSE(pairings.Approve("000000x", kPageScopes));
    ASSERT_TRUE(pairings.Approve(asked->code, Scopes{Scope::Print, Scope::Drawer}));
    const PairingPoll delivered = pairings.Poll(asked->id, origin);
    ASSERT_EQ(delivered.outcome, PairingPoll::Outcome::Token);
    const Checked<Caller> caller = access_.AuthenticateToken(delivered.token.token, origin);
    EXPECT_EQ(std::get<Caller>(caller).scopes.Text(), "imprimir,gaveta");
    EXPECT_EQ(pairings.Poll(asked->id, origin).outcome, PairingPoll::Outcome::Gone);
}

TEST_F(Tokens, PairingsWaitingAreCappedPerOriginAndRefusedOnesSaySo) {
    Pairings pairings(database_);
    std::vector<Pairing> asked;
    for (int i = 0; i < Pairings::kPendingPerOrigin; ++i) {
        asked.push_back(*pairings.Ask("https://a.exemplo", "PDV"));
    }
    EXPECT_FALSE(pairings.Ask("https://a.exemplo", "PDV"));
    EXPECT_TRUE(pairings.Ask("https://b.exemplo", "PDV"));
    // The total of 4 is the three of a.exemplo plus the one of b.exemplo.
    EXPECT_EQ(pairings.Pending().size(), 4u);
    ASSERT_TRUE(pairings.Refuse(asked[0].id));
    EXPECT_EQ(pairings.Poll(asked[0].id, "https://a.exemplo").outcome,
              PairingPoll::Outcome::Refused);
    // The refusal above freed a place, so the origin may ask again.
    EXPECT_TRUE(pairings.Ask("https://a.exemplo", "PDV"));
}

} // namespace
} // namespace vaskor::service
