// SPDX-License-Identifier: MIT
#include "tools/service/Scopes.h"

#include "tools/service/Names.h"

#include <array>
#include <utility>

namespace vaskor::service {

namespace {

// Converts a set of scopes to comma-separated names and back through this one table. Its order is
// the order Text writes, whatever order Parse read: "estado, imprimir," sets bits 2 and 1 and
// comes out as "imprimir,estado". A new scope needs a row here and a larger count.
constexpr NameTable<Scope, 5> kNames{{
    {Scope::Print, "imprimir"},
    {Scope::Status, "estado"},
    {Scope::Raw, "bruto"},
    {Scope::Drawer, "gaveta"},
    {Scope::Admin, "admin"},
}};

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string_view ScopeName(Scope scope) {
    return NameIn(kNames, scope);
}

std::string Scopes::Text() const {
    std::string text;
    for (const auto& [scope, name] : kNames) {
        if (Has(scope)) {
            text += (text.empty() ? "" : ",") + std::string(name);
        }
    }
    return text;
}

Result<Scopes> Scopes::Parse(std::string_view text) {
    Scopes scopes;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        // Moved past the item before the checks, so that skipping an empty item still advances;
        // without a further comma the text becomes empty and the loop ends.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) {
            continue;
        }
        const std::optional<Scope> scope = ValueNamed(kNames, item);
        if (!scope) {
            return Refused("escopo", "escopo desconhecido '" + std::string(item) +
                                         "'; use imprimir, estado, bruto, gaveta ou admin");
        }
        // A repeated name sets the same bit again, and empty text gives no scopes.
        scopes.bits_ |= static_cast<uint8_t>(*scope);
    }
    return scopes;
}

} // namespace vaskor::service
