// SPDX-License-Identifier: MIT
#pragma once
// A page asks to be paired; the operator compares the six digits it shows with those the
// till shows, and approves or refuses them; the page then collects its token, once.

#include "tools/service/Database.h"
#include "tools/service/Scopes.h"
#include "tools/service/TokenStore.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct Pairing {
    std::string id;
    std::string code;
    std::string origin;
    std::string name;
    std::string state; // pending, approved, refused, delivered, expired
    Scopes scopes;     // granted on approval
    int64_t createdAt = 0;
    int64_t expiresAt = 0;
};

struct PairingPoll {
    enum class Outcome { Pending, Token, Refused, Gone, Unknown };
    Outcome outcome = Outcome::Unknown;
    int64_t expiresIn = 0; // seconds, while pending
    IssuedToken token;     // once approved
};

class Pairings {
  public:
    static constexpr std::chrono::seconds kLifetime{300};
    // Waiting at once: from one origin, and from all.
    static constexpr int kPendingPerOrigin = 3;
    static constexpr int kPendingInAll = 20;

    explicit Pairings(Database& database) : database_(database) {}

    // Nothing when too many wait already.
    std::optional<Pairing> Ask(const std::string& origin, const std::string& name);
    // Only the origin that asked may collect.
    PairingPoll Poll(const std::string& id, const std::string& origin);
    // A pending pairing by its code (the till's commands) or its id (the API).
    bool Approve(const std::string& codeOrId, Scopes scopes);
    bool Refuse(const std::string& codeOrId);
    std::vector<Pairing> Pending();

  private:
    bool decide(const std::string& codeOrId, const std::string& state, Scopes scopes);

    Database& database_;
};

} // namespace vaskor::service
