// SPDX-License-Identifier: MIT
#pragma once
// Values of an enumeration and the names the API and the settings give them, both ways.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace vaskor::service {

template <typename Value, std::size_t N>
using NameTable = std::array<std::pair<Value, std::string_view>, N>;

template <typename Value, std::size_t N>
constexpr std::string_view NameIn(const NameTable<Value, N>& table, Value value) {
    for (const auto& [each, name] : table) {
        if (each == value) {
            return name;
        }
    }
    return {};
}

template <typename Value, std::size_t N>
constexpr std::optional<Value> ValueNamed(const NameTable<Value, N>& table, std::string_view name) {
    for (const auto& [value, each] : table) {
        if (each == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace vaskor::service
