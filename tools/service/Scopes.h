// SPDX-License-Identifier: MIT
#pragma once
// What a token may do. Printing and reading status are what a page needs; raw bytes and the
// cash drawer can do harm a receipt cannot, so they are only ever granted by the
// administrator by name.

#include "framework/base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor::service {

enum class Scope : uint8_t {
    Print = 1 << 0,  // imprimir
    Status = 1 << 1, // estado
    Raw = 1 << 2,    // bruto
    Drawer = 1 << 3, // gaveta
    Admin = 1 << 4,  // admin
};

class Scopes {
  public:
    constexpr Scopes() = default;
    constexpr Scopes(std::initializer_list<Scope> scopes) {
        for (Scope scope : scopes) {
            bits_ |= static_cast<uint8_t>(scope);
        }
    }

    bool Has(Scope scope) const { return (bits_ & static_cast<uint8_t>(scope)) != 0; }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const Scopes&) const = default;

    // "imprimir,estado", in a fixed order.
    std::string Text() const;
    // The same list back; refused with the name that is not a scope.
    static Result<Scopes> Parse(std::string_view text);

  private:
    uint8_t bits_ = 0;
};

// What a page is granted when nobody says otherwise.
inline constexpr Scopes kPageScopes{Scope::Print, Scope::Status};

// The Portuguese name of one scope, as the settings and the API write it.
std::string_view ScopeName(Scope scope);

} // namespace vaskor::service
