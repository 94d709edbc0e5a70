// SPDX-License-Identifier: MIT
#pragma once
// The tokens that open the API, kept as their SHA-256 only: a program's, made on the till by
// the administrator, and a page's, bound to the origin it was paired from or listed for.

#include "tools/service/Database.h"
#include "tools/service/Scopes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct TokenInfo {
    int64_t id = 0;
    std::string name;
    std::string origin; // empty for a program's
    Scopes scopes;
    // Made for an origin of [Origens]: its scopes are that line's, while it is there.
    bool listed = false;
    int64_t createdAt = 0;
};

struct IssuedToken {
    std::string token; // shown once, never kept
    TokenInfo info;
};

class TokenStore {
  public:
    explicit TokenStore(Database& database) : database_(database) {}

    IssuedToken Add(const std::string& name, const std::string& origin, Scopes scopes,
                    bool listed = false);
    // Within a write under way.
    static IssuedToken AddIn(Connection& db, const std::string& name, const std::string& origin,
                             Scopes scopes, bool listed);
    std::optional<TokenInfo> Verify(const std::string& token);
    std::vector<TokenInfo> List();
    bool ProgramNamed(const std::string& name);
    // How many went.
    int RemoveNamed(const std::string& name);
    bool Remove(int64_t id);
    int RemoveOrigin(const std::string& origin);
    bool OriginPaired(const std::string& origin);

  private:
    Database& database_;
};

} // namespace vaskor::service
