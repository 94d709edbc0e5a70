// SPDX-License-Identifier: MIT
#include "framework/settings/LibrarySettings.h"

#include "framework/base/ReplyText.h"
#include "framework/settings/ProfileSettings.h"
#include "framework/settings/SettingsNote.h"
#include "support/IniFile.h"
#include "support/IntegerText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>

namespace vaskor {

namespace {

// Both the check of Velocidade and the list in its error message come from here, so a speed added
// is accepted and named at once.
constexpr std::array<int32_t, 9> kSpeeds = {1200,  2400,  4800,   9600,  19200,
                                            38400, 57600, 115200, 230400};

// The unsigned char matters: std::tolower is undefined for the negative values a plain char can
// hold, as in accented text.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A file named in the settings file is where it says from the settings file's folder, not
// from whatever folder the program runs in.
std::string besideSettings(std::string_view value, const std::string& baseFolder) {
    // With the settings in /etc/vaskor, "logo.png" becomes /etc/vaskor/logo.png, while an absolute
    // path stays as written.
    const std::filesystem::path path{std::string(value)};
    return (path.is_absolute() ? path : baseFolder / path).string();
}

std::string acceptedSpeeds() {
    std::vector<std::string> speeds;
    for (const int32_t speed : kSpeeds) {
        speeds.push_back(std::to_string(speed));
    }
    return ListInReply(speeds);
}

// A wrong value comes back as a failure kept in the settings, so the rest of the file is still
// read.
Result<SerialSettings> readSerial(const IniFile& ini) {
    SerialSettings serial;
    const std::string speedText = ini.ReadString("Serial", "Velocidade", "9600");
    // The default -1 is in no list of speeds, so text that is not a number is refused below like
    // an unsupported speed.
    serial.baudRate = StrToIntDef(speedText, -1);
    if (std::ranges::find(kSpeeds, serial.baudRate) == kSpeeds.end()) {
        return SettingsWrong("serial", "Velocidade '", Quoted{speedText},
                             "' de [Serial] nao suportada; use " + acceptedSpeeds());
    }
    // Lowered first, so "RTSCTS" and "RtsCts" are the same. An empty value counts as nenhum and
    // keeps the default of SerialSettings.
    const std::string flow = lowered(ini.ReadString("Serial", "ControleFluxo", "nenhum"));
    if (flow == "rtscts") {
        serial.flowControl = FlowControl::RtsCts;
    } else if (flow == "xonxoff") {
        serial.flowControl = FlowControl::XonXoff;
    } else if (flow != "nenhum" && !flow.empty()) {
        return SettingsWrong("serial", "ControleFluxo '", Quoted{flow},
                             "' de [Serial] desconhecido; use nenhum, rtscts ou xonxoff");
    }
    return serial;
}

// The keys of the printer of one port: its [Impressora:NOME] over [Impressora].
struct PrinterKeys {
    // References, not copies: the file and the name must outlive this object, as they do within
    // readSettings.
    const IniFile& ini;
    const std::string& portName;

    // The empty default makes a missing key look like an empty one, and Number then gives its own
    // default.
    std::string Read(const char* key) const { return ReadPrinterKey(ini, portName, key, ""); }
    int32_t Number(const char* key, int32_t defaultValue) const {
        return StrToIntDef(Read(key), defaultValue);
    }
};

// Milliseconds from the file; nonsense (zero, negative, not a number) gives the default.
std::chrono::milliseconds readMilliseconds(const PrinterKeys& keys, const char* key,
                                           int32_t defaultValue, int32_t most) {
    // For TempoEscrita, with default 5000 and most 600000: 900000 gives 600000, and -5 gives 5000.
    const int32_t value = keys.Number(key, defaultValue);
    return std::chrono::milliseconds(value > 0 ? std::min(value, most) : defaultValue);
}

// [Impressora] TempoPortaAberta: 0 closes the port as every call ends; nonsense (negative,
// not a number) gives the default.
std::chrono::milliseconds readKeepOpen(const PrinterKeys& keys) {
    constexpr int32_t kDefault = 2000;
    // Unlike readMilliseconds, 0 is kept as a real choice: 0 stays 0, 90000 becomes 60000, and -1
    // gives 2000.
    const int32_t value = keys.Number("TempoPortaAberta", kDefault);
    return std::chrono::milliseconds(value >= 0 ? std::min(value, 60000) : kDefault);
}

// [Impressora] Colunas and PontosLinha, where they hold a value allowed, else the printer
// profile's; Colunas is then 48, and the dots follow the columns.
PaperGeometry readPaper(const PrinterKeys& keys, const Result<PrinterProfile>& printer) {
    // Only 48, 42 and 32 count: Colunas=40 with a profile of 42 columns gives 42, and without a
    // usable profile 48. A missing key reads as 0 and goes the same way.
    const int32_t read = keys.Number("Colunas", 0);
    const int columns = read == 48 || read == 42 || read == 32 ? read
                        : printer                              ? printer->columns.value_or(48)
                                                               : 48;
    const int32_t dots = keys.Number("PontosLinha", 0);
    if (dots >= PaperGeometry::kNarrowestDots && dots <= PaperGeometry::kWidestDots) {
        return PaperGeometry(columns, dots);
    }
    // Dots named by the profile win even when the file set the columns; they are worked out from
    // the columns only when neither names them.
    return PaperGeometry(columns, printer && printer->dots
                                      ? *printer->dots
                                      : PaperGeometry::DotsForColumns(columns));
}

// Failures of the port, the serial line and the printer are stored in their fields and not raised
// here, so each operation can refuse only what it needs.
LibrarySettings readSettings(const IniFile& ini, const std::string& portName) {
    LibrarySettings settings;
    settings.portName = portName;
    const std::string mapped = ini.ReadString("Portas", portName, "");
    const std::string folder = std::filesystem::path(ini.path()).parent_path();
    // A port without a line in [Portas] is not an error: its target is then worked out from its
    // name.
    settings.port = mapped.empty() ? DefaultPortTarget(portName) : ParsePortValue(mapped, folder);
    settings.serial = readSerial(ini);
    const PrinterKeys keys{ini, portName};
    settings.responseTimeout = readMilliseconds(keys, "TempoResposta", 500, 60000);
    settings.writeTimeout = readMilliseconds(keys, "TempoEscrita", 5000, 600000);
    settings.keepOpen = readKeepOpen(keys);
    settings.drawerInverted = keys.Number("GavetaInvertida", 0) != 0;
    settings.printer = ReadPrinterProfile(ini, portName);
    // Must come after the profile is read, which supplies what the keys leave out.
    settings.paper = readPaper(keys, settings.printer);
    // Anything but 1 is the manual's 2: a copy that is due is never dropped by a slip.
    settings.contingencyCopies = keys.Number("ViasContingencia", 2) == 1 ? 1 : 2;
    // Off unless the file says "sim", in any case, or "1"; a misspelt value leaves the commands
    // unsent.
    const std::string commands = lowered(keys.Read("ReceiptLineComandos"));
    settings.receiptLineCommands = commands == "sim" || commands == "1";
    // Without the key the logo stays empty, which is how withLogo knows there is none to print.
    if (const std::string logo = keys.Read("Logotipo"); !logo.empty()) {
        settings.logo = besideSettings(logo, folder);
    }
    settings.ignoredLines =
        IgnoredLinesNote(ini.IgnoredLines(), std::filesystem::path(ini.path()).filename().string());
    return settings;
}

} // namespace

std::string LibrarySettings::PortLabel() const {
    // Gives "COM1 (/dev/ttyUSB0)", or just the name when the target reads the same or the port
    // could not be understood. The last case matters because failures of the port itself are
    // labelled with this too.
    return port && port->text != portName ? portName + " (" + port->text + ")" : portName;
}

PortOptions LibrarySettings::PortOptionsFor(PortUse use) const {
    return {serial, responseTimeout, writeTimeout, use, keepOpen};
}

LibrarySettings ReadLibrarySettings(const std::string& iniPath) {
    const IniFile ini(iniPath);
    // [Sistema] Porta chooses the port here, COM1 if it is missing; the overload below takes the
    // caller's port and does not read that key.
    return readSettings(ini, ini.ReadString("Sistema", "Porta", "COM1"));
}

LibrarySettings ReadLibrarySettings(const std::string& iniPath, const std::string& portName) {
    return readSettings(IniFile(iniPath), portName);
}

} // namespace vaskor
