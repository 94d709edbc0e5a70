// SPDX-License-Identifier: MIT
#include "LibrarySettings.h"

#include "Digits.h"
#include "GlobalTools.h"
#include "ProfileFile.h"
#include "ProfileSettings.h"
#include "ReplyText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <filesystem>
#include <optional>

namespace vaskor {

namespace {

constexpr std::string_view kSerialLine = "/dev/ttyS";

constexpr std::array<int32_t, 9> kSpeeds = {1200,  2400,  4800,   9600,  19200,
                                            38400, 57600, 115200, 230400};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct HostAndPort {
    std::string_view host;
    std::string_view port;
    bool hasPort = false;
};

// "HOST", "HOST:PORT", "[V6]" or "[V6]:PORT".
HostAndPort splitHostAndPort(std::string_view text) {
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

struct Server {
    std::string host;
    uint16_t port = 0;
};

// "HOST[:PORT]" with a port from 1 to 65535; nothing when it is not one.
std::optional<Server> parseServer(std::string_view text, uint16_t defaultPort) {
    const HostAndPort parts = splitHostAndPort(text);
    const int32_t port = !parts.hasPort          ? defaultPort
                         : AllDigits(parts.port) ? StrToIntDef(parts.port, -1)
                                                 : -1;
    if (parts.host.empty() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return Server{std::string(parts.host), static_cast<uint16_t>(port)};
}

Result<PortTarget> parseTcp(std::string_view value) {
    const std::optional<Server> server = parseServer(value.substr(6), 9100); // after "tcp://"
    if (!server) {
        return Unreachable("Endereco de rede invalido: " + ShortenForReply(value) +
                           "; use tcp://HOST:PORTA");
    }
    return PortTarget{PortTarget::Kind::Tcp, {}, server->host, server->port,
                      std::string(value),    {}};
}

// What lpadmin takes as a queue's name: up to 127 printable characters, but not space, tab,
// "/", "\", "'", '"' or "#".
bool isQueueName(std::string_view name) {
    constexpr std::string_view kForbidden = "/\\'\"#";
    return !name.empty() && name.size() <= 127 && std::ranges::none_of(name, [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
    });
}

// "cups:QUEUE" on the local server, "cups://HOST[:PORT]/QUEUE" (631 by default) on another.
Result<PortTarget> parseCups(std::string_view value) {
    PortTarget target{PortTarget::Kind::Cups, {}, {}, 0, std::string(value), {}};
    std::string_view queue = value.substr(5); // after "cups:"
    if (queue.starts_with("//")) {
        const std::string_view rest = queue.substr(2);
        const auto slash = rest.find('/');
        const std::optional<Server> server = slash == std::string_view::npos
                                                 ? std::nullopt
                                                 : parseServer(rest.substr(0, slash), 631);
        if (!server) {
            queue = {};
        } else {
            target.host = server->host;
            target.tcpPort = server->port;
            queue = rest.substr(slash + 1);
        }
    }
    if (!isQueueName(queue)) {
        return Unreachable("Fila CUPS invalida: " + ShortenForReply(value) +
                           "; use cups:FILA ou cups://SERVIDOR[:PORTA]/FILA");
    }
    target.path = std::string(queue);
    return target;
}

// A file named in the settings file is where it says from the settings file's folder, not
// from whatever folder the program runs in.
std::string besideSettings(std::string_view value, const std::string& baseFolder) {
    const std::filesystem::path path{std::string(value)};
    return (path.is_absolute() ? path : baseFolder / path).string();
}

Result<PortTarget> parseFile(std::string_view value, const std::string& baseFolder) {
    const std::string text(value);
    const std::string_view path = value.substr(8); // after "arquivo:"
    if (path.empty()) {
        return Unreachable("Arquivo nao informado em " + ShortenForReply(text) +
                           "; use arquivo:CAMINHO");
    }
    return PortTarget{PortTarget::Kind::File, besideSettings(path, baseFolder), {}, 0, text, {}};
}

std::string acceptedSpeeds() {
    std::string list;
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        list += (i == 0                    ? ""
                 : i + 1 == kSpeeds.size() ? " ou "
                                           : ", ") +
                std::to_string(kSpeeds[i]);
    }
    return list;
}

Result<SerialSettings> readSerial(const ProfileFile& ini) {
    SerialSettings serial;
    const std::string speedText = ini.ReadString("Serial", "Velocidade", "9600");
    serial.baudRate = StrToIntDef(speedText, -1);
    if (std::ranges::find(kSpeeds, serial.baudRate) == kSpeeds.end()) {
        return Unreachable("Velocidade '" + ShortenForReply(speedText) +
                           "' de [Serial] nao suportada; use " + acceptedSpeeds());
    }
    const std::string flow = lowered(ini.ReadString("Serial", "ControleFluxo", "nenhum"));
    if (flow == "rtscts") {
        serial.flowControl = FlowControl::RtsCts;
    } else if (flow == "xonxoff") {
        serial.flowControl = FlowControl::XonXoff;
    } else if (flow != "nenhum" && !flow.empty()) {
        return Unreachable("ControleFluxo '" + ShortenForReply(flow) +
                           "' de [Serial] desconhecido; use nenhum, rtscts ou xonxoff");
    }
    return serial;
}

// Milliseconds from the file; nonsense (zero, negative, not a number) gives the default.
std::chrono::milliseconds readMilliseconds(const ProfileFile& ini, const char* key,
                                           int32_t defaultValue, int32_t most) {
    const int32_t value = StrToIntDef(ini.ReadString("Impressora", key, ""), defaultValue);
    return std::chrono::milliseconds(value > 0 ? std::min(value, most) : defaultValue);
}

// [Impressora] Colunas and PontosLinha, where they hold a value allowed, else the printer
// profile's; Colunas is then 48, and the dots follow the columns.
PaperGeometry readPaper(const ProfileFile& ini, const Result<PrinterProfile>& printer) {
    const int32_t read = StrToIntDef(ini.ReadString("Impressora", "Colunas", ""), 0);
    const int columns = read == 48 || read == 42 || read == 32 ? read
                        : printer                              ? printer->columns.value_or(48)
                                                               : 48;
    const int32_t dots = StrToIntDef(ini.ReadString("Impressora", "PontosLinha", ""), 0);
    if (dots >= PaperGeometry::kNarrowestDots && dots <= PaperGeometry::kWidestDots) {
        return PaperGeometry(columns, dots);
    }
    return PaperGeometry(columns, printer && printer->dots
                                      ? *printer->dots
                                      : PaperGeometry::DotsForColumns(columns));
}

LibrarySettings readSettings(const ProfileFile& ini, const std::string& portName) {
    LibrarySettings settings;
    settings.portName = portName;
    const std::string mapped = ini.ReadString("Portas", portName, "");
    const std::string folder = std::filesystem::path(ini.path()).parent_path();
    settings.port = mapped.empty() ? DefaultPortTarget(portName) : ParsePortValue(mapped, folder);
    settings.serial = readSerial(ini);
    settings.responseTimeout = readMilliseconds(ini, "TempoResposta", 500, 60000);
    settings.writeTimeout = readMilliseconds(ini, "TempoEscrita", 5000, 600000);
    settings.drawerInverted =
        StrToIntDef(ini.ReadString("Impressora", "GavetaInvertida", ""), 0) != 0;
    settings.printer = ReadPrinterProfile(ini);
    settings.paper = readPaper(ini, settings.printer);
    // Anything but 1 is the manual's 2: a copy that is due is never dropped by a slip.
    settings.contingencyCopies =
        StrToIntDef(ini.ReadString("Impressora", "ViasContingencia", ""), 2) == 1 ? 1 : 2;
    const std::string commands = lowered(ini.ReadString("Impressora", "ReceiptLineComandos", ""));
    settings.receiptLineCommands = commands == "sim" || commands == "1";
    if (const std::string logo = ini.ReadString("Impressora", "Logotipo", ""); !logo.empty()) {
        settings.logo = besideSettings(logo, folder);
    }
    return settings;
}

} // namespace

Result<PortTarget> ParsePortValue(std::string_view value, const std::string& baseFolder) {
    if (lowered(value.substr(0, 6)) == "tcp://") {
        return parseTcp(value);
    }
    if (lowered(value.substr(0, 8)) == "arquivo:") {
        return parseFile(value, baseFolder);
    }
    if (lowered(value.substr(0, 5)) == "cups:") {
        return parseCups(value);
    }
    if (!value.starts_with('/')) {
        return Unreachable("Porta invalida: " + ShortenForReply(value) +
                           "; use um dispositivo (/dev/...), tcp://HOST:PORTA, arquivo:CAMINHO ou "
                           "cups:FILA");
    }
    return PortTarget{PortTarget::Kind::Device, std::string(value), {}, 0, std::string(value), {}};
}

Result<PortTarget> DefaultPortTarget(std::string_view portName) {
    const std::optional<std::string> path = SerialLineOfComName(portName);
    if (!path) {
        return Unreachable("A porta '" + ShortenForReply(portName) +
                           "' nao existe; defina-a em [Portas] de VASKOR.INI");
    }
    return PortTarget{PortTarget::Kind::Device, *path, {}, 0, *path, {}};
}

std::optional<std::string> SerialLineOfComName(std::string_view portName) {
    const std::string_view number = portName.size() > 3 ? portName.substr(3) : std::string_view{};
    const int32_t n = AllDigits(number) ? StrToIntDef(number, 0) : 0;
    if (lowered(portName.substr(0, 3)) != "com" || n < 1) {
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

std::string LibrarySettings::PortLabel() const {
    return port && port->text != portName ? portName + " (" + port->text + ")" : portName;
}

LibrarySettings ReadLibrarySettings(const std::string& iniPath) {
    const ProfileFile ini(iniPath);
    return readSettings(ini, ini.ReadString("Sistema", "Porta", "COM1"));
}

LibrarySettings ReadLibrarySettings(const std::string& iniPath, const std::string& portName) {
    return readSettings(ProfileFile(iniPath), portName);
}

} // namespace vaskor
