// SPDX-License-Identifier: MIT
// The small parts: base64, scopes, rate limits, tokens and codes.

#include "tools/service/RateLimiter.h"
#include "tools/service/Scopes.h"
#include "tools/service/Secrets.h"

#include <gtest/gtest.h>

#include <set>

namespace vaskor::service {
namespace {

// Calls the scope parser, the rate limiter and the token, code and hash helpers directly, with no
// service running; the limiter takes its time as an argument, so the refill is tested without
// sleeping.
TEST(Scopes, ReadAndWrittenByTheirPortugueseNames) {
    const Result<Scopes> scopes = Scopes::Parse(" estado , imprimir,gaveta");
    ASSERT_TRUE(scopes);
    // The text comes back in a fixed order with the blanks trimmed, whatever order the input had.
    EXPECT_EQ(scopes->Text(), "imprimir,estado,gaveta");
    EXPECT_TRUE(scopes->Has(Scope::Drawer));
    EXPECT_FALSE(scopes->Has(Scope::Raw));
    const Result<Scopes> bad = Scopes::Parse("imprimir,tudo");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Reason().find("'tudo'"), std::string::npos);
    EXPECT_TRUE(Scopes::Parse("")->Empty());
}

TEST(RateLimiter, AMinutesWorthAtOnceThenAsItRefills) {
    RateLimiter limiter;
    const auto start = RateLimiter::Clock::now();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(limiter.Take("drawer", 6, start), 0);
    }
    EXPECT_EQ(limiter.Take("drawer", 6, start), 10); // one pulse every 10 s
    EXPECT_EQ(limiter.Take("other", 6, start), 0);   // each key on its own
    // Six a minute is one every 60 / 6 = 10 s, so ten seconds give back exactly one: this take
    // uses it and the next, at the same instant, has to wait.
    EXPECT_EQ(limiter.Take("drawer", 6, start + std::chrono::seconds(10)), 0);
    EXPECT_GT(limiter.Take("drawer", 6, start + std::chrono::seconds(10)), 0);
}

TEST(Secrets, TokensAndCodesAreEachTheirOwn) {
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i) {
        const std::string token = NewToken();
        EXPECT_EQ(token.size(), 48u);
        EXPECT_TRUE(token.starts_with("vsk_"));
        tokens.insert(token);
        const std::string code = RandomDigits(6);
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(code.size(), 6u);
    }
    // A set drops duplicates, so 100 entries mean that no two tokens were equal.
    EXPECT_EQ(tokens.size(), 100u);
    // FIPS 180-2's example.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace vaskor::service
