/*
 * Turns the text of the settings file into typed values and port targets. ResolvePort looks the
 * port name up in [Portas] and hands a mapped value to ParsePortTarget, which sorts it by prefix
 * into network, file or device; an unmapped name goes to DefaultPortTarget. Nothing here opens a
 * port: bad port or serial text comes back as an error string for the caller to report, while bad
 * numbers elsewhere fall back to defaults.
 */
#include "LibrarySettings.h"

#include "Digits.h"
#include "GlobalTools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace vaskor {

namespace {

constexpr std::array<int32_t, 9> kSpeeds = {1200,  2400,  4800,   9600,  19200,
                                            38400, 57600, 115200, 230400};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// accented bytes would give where char is signed.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

PortResolution resolved(PortTarget target) {
    return {true, std::move(target), {}};
}

PortResolution unresolved(std::string erro) {
    return {false, {}, std::move(erro)};
}

// hasPort tells "host", which takes the default port, from "host:", where a port was begun but
// left empty.
struct HostAndPort {
    std::string_view host;
    std::string_view port;
    bool hasPort = false;
};

// "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT".
HostAndPort splitHostAndPort(std::string_view text) {
    // Brackets keep an IPv6 address's own colons apart from the port's: "[::1]:9100" gives host
    // "::1" and port "9100". Malformed brackets return an empty host, which parseTcp refuses.
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        const std::string_view after = text.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            return {};
        }
        return {text.substr(1, close - 1), after.empty() ? after : after.substr(1), !after.empty()};
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return {text, {}, false};
    }
    return {text.substr(0, colon), text.substr(colon + 1), true};
}

PortResolution parseTcp(std::string_view value) {
    const HostAndPort parts = splitHostAndPort(value.substr(6)); // after "tcp://"
    // Text that is not all digits becomes -1 and fails the range check below. That check must come
    // before the cast to uint16_t, where 70000 would wrap to 4464.
    const int32_t port = !parts.hasPort          ? 9100
                         : AllDigits(parts.port) ? StrToIntDef(parts.port, -1)
                                                 : -1;
    if (parts.host.empty() || port < 1 || port > 65535) {
        return unresolved("Endereco de rede invalido: " + std::string(value) +
                          "; use tcp://HOST:PORTA");
    }
    return resolved({PortTarget::Kind::Tcp,
                     {},
                     std::string(parts.host),
                     static_cast<uint16_t>(port),
                     std::string(value)});
}

PortResolution parseFile(std::string_view value, const std::string& baseFolder) {
    const std::string text(value);
    const std::filesystem::path path(std::string(value.substr(8))); // after "arquivo:"
    if (path.empty()) {
        return unresolved("Arquivo nao informado em " + text + "; use arquivo:CAMINHO");
    }
    // With the settings file in /etc/app, "arquivo:out/a.bin" becomes /etc/app/out/a.bin; an
    // absolute path is kept as written.
    const std::filesystem::path full = path.is_absolute() ? path : baseFolder / path;
    return resolved({PortTarget::Kind::File, full.string(), {}, 0, text});
}

// Milliseconds from the file; nonsense (zero, negative, not a number) gives the default.
std::chrono::milliseconds readMilliseconds(const ProfileFile& ini, const char* key,
                                           int32_t defaultValue, int32_t most) {
    // For TempoResposta (default 500, most 60000), 90000 is cut to 60000, while 0 or -5 gives 500.
    const int32_t value = StrToIntDef(ini.ReadString("Impressora", key, ""), defaultValue);
    return std::chrono::milliseconds(value > 0 ? std::min(value, most) : defaultValue);
}

} // namespace

PortResolution ParsePortTarget(std::string_view value, const std::string& baseFolder) {
    if (lowered(value.substr(0, 6)) == "tcp://") {
        return parseTcp(value);
    }
    if (lowered(value.substr(0, 8)) == "arquivo:") {
        return parseFile(value, baseFolder);
    }
    if (!value.starts_with('/')) {
        return unresolved("Porta invalida: " + std::string(value) +
                          "; use um dispositivo (/dev/...), tcp://HOST:PORTA ou arquivo:CAMINHO");
    }
    return resolved({PortTarget::Kind::Device, std::string(value), {}, 0, std::string(value)});
}

PortResolution DefaultPortTarget(std::string_view portName) {
    // The size test guards substr(3), which throws on a name shorter than three characters. "COM3"
    // gives n = 3 and /dev/ttyS2; "COM0" and "COM" end with n below 1 and are refused.
    const std::string_view number = portName.size() > 3 ? portName.substr(3) : std::string_view{};
    const int32_t n = AllDigits(number) ? StrToIntDef(number, 0) : 0;
    if (lowered(portName.substr(0, 3)) != "com" || n < 1) {
        return unresolved("A porta '" + std::string(portName) +
                          "' nao existe; defina-a em [Portas] de VASKOR.INI");
    }
    const std::string path = "/dev/ttyS" + std::to_string(n - 1);
    return resolved({PortTarget::Kind::Device, path, {}, 0, path});
}

LibrarySettings::LibrarySettings(std::string iniPath) : ini_(std::move(iniPath)) {}

LibrarySettings LibrarySettings::Find() {
    return LibrarySettings(LocalizaArquivoIni());
}

std::string LibrarySettings::PortName() const {
    return ini_.ReadString("Sistema", "Porta", "COM1");
}

PortResolution LibrarySettings::ResolvePort(const std::string& portName) const {
    // A missing key and an empty value look the same here, and both fall back to the COMn rule.
    const std::string mapped = ini_.ReadString("Portas", portName, "");
    if (mapped.empty()) {
        return DefaultPortTarget(portName);
    }
    return ParsePortTarget(mapped, std::filesystem::path(IniPath()).parent_path().string());
}

// Problems are stored in erro instead of stopping the read. A bad speed is reported ahead of a bad
// flow control, since the second check writes only while erro is empty.
SerialSettings LibrarySettings::Serial() const {
    SerialSettings serial;
    const std::string speedText = ini_.ReadString("Serial", "Velocidade", "9600");
    // Text that is not a number becomes -1, which is not in kSpeeds, so it gets the same error as
    // an unsupported speed.
    serial.baudRate = StrToIntDef(speedText, -1);
    if (std::ranges::find(kSpeeds, serial.baudRate) == kSpeeds.end()) {
        serial.erro = "Velocidade '" + speedText +
                      "' de [Serial] nao suportada; use 9600, 19200, 38400, 57600 ou 115200";
    }
    const std::string flow = lowered(ini_.ReadString("Serial", "ControleFluxo", "nenhum"));
    if (flow == "rtscts") {
        serial.flowControl = FlowControl::RtsCts;
    } else if (flow == "xonxoff") {
        serial.flowControl = FlowControl::XonXoff;
    } else if (flow != "nenhum" && !flow.empty() && serial.erro.empty()) {
        serial.erro =
            "ControleFluxo '" + flow + "' de [Serial] desconhecido; use nenhum, rtscts ou xonxoff";
    }
    return serial;
}

std::chrono::milliseconds LibrarySettings::ResponseTimeout() const {
    return readMilliseconds(ini_, "TempoResposta", 500, 60000);
}

std::chrono::milliseconds LibrarySettings::WriteTimeout() const {
    return readMilliseconds(ini_, "TempoEscrita", 5000, 600000);
}

bool LibrarySettings::DrawerInverted() const {
    return StrToIntDef(ini_.ReadString("Impressora", "GavetaInvertida", ""), 0) != 0;
}

// Any value other than 42 or 32, including text, counts as 48, so callers can rely on one of three
// widths.
int LibrarySettings::Columns() const {
    const int32_t columns = StrToIntDef(ini_.ReadString("Impressora", "Colunas", ""), 48);
    return columns == 42 || columns == 32 ? columns : 48;
}

} // namespace vaskor
