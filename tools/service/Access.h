// SPDX-License-Identifier: MIT
#pragma once
// Who may knock: the Host a request names (DNS rebinding stops here), the web origin it
// comes from (one the shop paired or listed), and the token it carries (bound to that
// origin, or a program's, which no page may use).

#include "tools/service/Problem.h"
#include "tools/service/ServiceSettings.h"
#include "tools/service/TokenStore.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor::service {

struct Caller {
    int64_t tokenId = 0;
    std::string name;
    std::string origin; // empty for a program
    Scopes scopes;
};

// The settings in force; replaced whole on SIGHUP.
class CurrentSettings {
  public:
    explicit CurrentSettings(ServiceSettings settings)
        : settings_(std::make_shared<const ServiceSettings>(std::move(settings))) {}
    std::shared_ptr<const ServiceSettings> Get() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void Set(ServiceSettings settings) {
        auto replaced = std::make_shared<const ServiceSettings>(std::move(settings));
        std::lock_guard lock(mutex_);
        settings_ = std::move(replaced);
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ServiceSettings> settings_;
};

// Where a connection came in: the service's own address and port.
struct LocalEnd {
    std::string address; // "127.0.0.1", "::1", or another the administrator listens on
    uint16_t port = 0;
};

// 127.0.0.1:PORT, localhost:PORT or [::1]:PORT of the connection's own port, or the address
// it came in on written as a number (which no DNS name can rebind).
bool HostAllowed(std::string_view host, const LocalEnd& local);

class Access {
  public:
    Access(TokenStore& tokens, const CurrentSettings& settings)
        : tokens_(tokens), settings_(settings) {}

    // Listed in [Origens] or paired; a page of another origin gets nothing but hello and pair.
    bool OriginAllowed(const std::string& origin) const;
    // The scopes [Origens] gives the origin; nothing when it is not listed.
    std::optional<Scopes> ListedScopes(const std::string& origin) const;

    // origin is empty when the request carries none. 401 without a token or with one that is
    // not known; 403 for a token used from the wrong place.
    Checked<Caller> Authenticate(std::string_view authorization, const std::string& origin) const;
    // The token alone (the first message of a WebSocket).
    Checked<Caller> AuthenticateToken(const std::string& token, const std::string& origin) const;

  private:
    TokenStore& tokens_;
    const CurrentSettings& settings_;
};

} // namespace vaskor::service
