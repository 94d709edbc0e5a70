// SPDX-License-Identifier: MIT
#include "framework/ports/PortTarget.h"

#include "framework/base/Digits.h"
#include "framework/base/ReplyText.h"
#include "framework/ports/PortSchemes.h"
#include "support/IntegerText.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace vaskor {

namespace {

constexpr std::string_view kSerialLine = "/dev/ttyS";

// "um dispositivo (/dev/...), tcp://HOST:PORTA, arquivo:CAMINHO ou cups:FILA"
std::string everyForm() {
    std::vector<std::string> forms;
    for (const PortScheme& scheme : PortSchemes()) {
        forms.emplace_back(scheme.form);
    }
    return ListInReply(forms);
}

} // namespace

bool HasPrefix(std::string_view value, std::string_view prefix) {
    return value.size() >= prefix.size() &&
           std::ranges::equal(
               value.substr(0, prefix.size()), prefix,
               [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

Result<PortTarget> ParsePortValue(std::string_view value, const std::string& baseFolder) {
    for (const PortScheme& scheme : PortSchemes()) {
        if (scheme.matches(value)) {
            return scheme.parse(value, baseFolder);
        }
    }
    return SettingsWrong("porta.valor", "Porta invalida: ", Quoted{std::string(value)},
                         "; use " + everyForm());
}

Result<PortTarget> DefaultPortTarget(std::string_view portName) {
    const std::optional<std::string> path = SerialLineOfComName(portName);
    if (!path) {
        return SettingsWrong(std::string(kUnknownPortName), "A porta '",
                             Quoted{std::string(portName)},
                             "' nao existe; defina-a em [Portas] de VASKOR.INI");
    }
    return ParsePortValue(*path, {});
}

std::optional<std::string> SerialLineOfComName(std::string_view portName) {
    const std::string_view number = portName.size() > 3 ? portName.substr(3) : std::string_view{};
    const int32_t n = AllDigits(number) ? StrToIntDef(number, 0) : 0;
    if (!HasPrefix(portName, "com") || n < 1) {
        return std::nullopt;
    }
    return std::string(kSerialLine) + std::to_string(n - 1);
}

std::optional<std::string> ComNameOfSerialLine(std::string_view path) {
    const std::string_view number =
        path.starts_with(kSerialLine) ? path.substr(kSerialLine.size()) : std::string_view{};
    const int32_t k = AllDigits(number) ? StrToIntDef(number, -1) : -1;
    if (k < 0 || k == INT32_MAX) {
        return std::nullopt;
    }
    return "COM" + std::to_string(k + 1);
}

std::string PortTarget::PlaceToCheck(std::string_view part) const {
    return givenIn.empty() ? std::string(part) + " em VASKOR.INI" : "o valor de " + givenIn;
}

} // namespace vaskor
