// SPDX-License-Identifier: MIT
#include "tools/service/ServiceSettings.h"

#include "support/IniFile.h"
#include "support/IntegerText.h"

#include <algorithm>
#include <cctype>

namespace vaskor::service {

namespace {

// Turns the INI file into one ServiceSettings, with a default for what is absent. A value that
// does not fit does not stop the reading: a number falls back to its default, an origin line is
// left out, and either adds a warning to the same result for the caller to print. Origins go
// through NormalizeOrigin before they become map keys, so different spellings of one origin meet
// in one entry.
constexpr std::string_view kSection = "Servico";

std::string lowered(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Splits at commas, trims blanks and drops empty names; duplicates stay. "COM1, ,COM2" gives COM1
// and COM2: the last part has no comma, so comma becomes the size, 11, and start = 12 ends the
// loop.
std::vector<std::string> listed(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string name = text.substr(start, comma - start);
        name.erase(0, name.find_first_not_of(" \t"));
        // For a name that is all blanks, npos + 1 wraps to 0 and the erase leaves it empty.
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) {
            names.push_back(name);
        }
        start = comma + 1;
    }
    return names;
}

// A number of the section within its range, else the default and a warning.
int number(const IniFile& ini, const char* key, int fallback, int least, int most,
           std::vector<std::string>& warnings) {
    const std::string text = ini.ReadString(std::string(kSection), key, "");
    if (text.empty()) {
        return fallback;
    }
    // Text that is no number becomes least - 1, just outside the range, and so takes the same path
    // as a number too small: Porta=abc gives 0, a warning and 9191. A missing or empty value has
    // already returned the default without a warning.
    const int value = StrToIntDef(text, least - 1);
    if (value < least || value > most) {
        warnings.push_back("[Servico] " + std::string(key) + "=" + text + " fora de " +
                           std::to_string(least) + " a " + std::to_string(most) + "; usado " +
                           std::to_string(fallback));
        return fallback;
    }
    return value;
}

// Each key is an origin and its value the scopes. When two keys normalise to the same origin, the
// one read later replaces the other.
void readOrigins(const IniFile& ini, ServiceSettings& settings) {
    for (const std::string& key : ini.ReadSection("Origens")) {
        const std::optional<std::string> origin = NormalizeOrigin(key);
        const Result<Scopes> scopes = Scopes::Parse(ini.ReadString("Origens", key, ""));
        if (!origin) {
            settings.warnings.push_back("[Origens] " + key +
                                        " nao e uma origem (https://host[:porta])");
        } else if (!scopes || scopes->Empty()) {
            settings.warnings.push_back("[Origens] " + key + ": " +
                                        (scopes ? "sem escopos" : scopes.Reason()));
        } else {
            settings.origins[*origin] = scopes.Value();
        }
    }
}

} // namespace

std::optional<std::string> NormalizeOrigin(std::string_view text) {
    std::string origin = lowered(text);
    while (origin.ends_with('/')) {
        origin.pop_back();
    }
    std::string_view defaultPort;
    std::size_t hostStart = 0;
    if (origin.starts_with("https://")) {
        hostStart = 8;
        defaultPort = ":443";
    } else if (origin.starts_with("http://")) {
        hostStart = 7;
        defaultPort = ":80";
    } else {
        return std::nullopt;
    }
    // A view into origin, valid only until origin is shortened below.
    const std::string_view host = std::string_view(origin).substr(hostStart);
    // The allowed characters leave out '/', '@' and '*', so a path, a user name or a wildcard
    // makes the text no origin. Brackets and colons are there for IPv6 addresses.
    const bool plain = std::ranges::all_of(host, [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
    if (host.empty() || host.front() == ':' || !plain) {
        return std::nullopt;
    }
    if (origin.ends_with(defaultPort)) {
        origin.resize(origin.size() - defaultPort.size());
    }
    return origin;
}

ServiceSettings ReadServiceSettings(const std::string& iniPath) {
    const IniFile ini(iniPath);
    ServiceSettings settings;
    const std::string section(kSection);
    // The range 1 to 65535 is what lets the cast to uint16_t keep the value.
    settings.port = static_cast<uint16_t>(number(ini, "Porta", 9191, 1, 65535, settings.warnings));
    settings.queueLimit = static_cast<std::size_t>(
        number(ini, "TrabalhosNaFila", 10000, 1, 1000000, settings.warnings));
    settings.keepDays = number(ini, "DiasGuardados", 7, 1, 3650, settings.warnings);
    settings.requestsPerMinute =
        number(ini, "PedidosPorMinuto", 600, 1, 1000000, settings.warnings);
    settings.drawerPulsesPerMinute = number(ini, "GavetaPorMinuto", 6, 1, 600, settings.warnings);
    settings.connections = number(ini, "Conexoes", 64, 4, 4096, settings.warnings);
    const std::string offered = ini.ReadString(section, "Impressoras", "");
    // Only an empty Impressoras falls back to [Portas]. One holding nothing but commas lists no
    // name and goes on to the single printer below.
    settings.printers = offered.empty() ? ini.ReadSection("Portas") : listed(offered);
    if (settings.printers.empty()) { // a till with one printer, as the library prints
        settings.printers.push_back(ini.ReadString("Sistema", "Porta", "COM1"));
    }
    readOrigins(ini, settings);
    return settings;
}

} // namespace vaskor::service
