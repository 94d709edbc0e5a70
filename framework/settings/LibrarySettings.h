// SPDX-License-Identifier: MIT
#pragma once
// The library's settings as plain values: every key of VASKOR.INI read at once (the file
// is read again only when it changes, see SettingsFile).

#include "PaperGeometry.h"
#include "PrinterProfile.h"
#include "Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

enum class FlowControl { None, RtsCts, XonXoff };

// Where the bytes of a port go.
struct PortTarget {
    enum class Kind { Device, Tcp, File, Cups };
    Kind kind = Kind::Device;
    std::string path;        // Device and File; the queue's name for Cups
    std::string host;        // Tcp; for Cups the server, empty for the local one
    uint16_t tcpPort = 9100; // Tcp, and the port of a Cups server named by host
    std::string text;        // as the operator wrote it, for reply texts
    // The option a program was given the value in ("--port"); empty when it came from
    // VASKOR.INI. Advice points there.
    std::string givenIn;

    // What to check when the port fails, where it was written: "a porta em VASKOR.INI",
    // or "o valor de --port" for the part of VASKOR.INI that names it.
    std::string PlaceToCheck(std::string_view part) const;
};

// A port value as [Portas] holds it: a device path, "tcp://HOST[:PORT]", "arquivo:PATH",
// "cups:QUEUE" (a queue of the local CUPS server) or "cups://HOST[:PORT]/QUEUE".
// Relative file paths are taken from baseFolder (the settings file's folder), not from the
// working folder.
Result<PortTarget> ParsePortValue(std::string_view value, const std::string& baseFolder);

// "COMn" with n >= 1 stands for /dev/ttyS(n-1) when [Portas] does not name it.
Result<PortTarget> DefaultPortTarget(std::string_view portName);

// The two ways of that default: COMn (any case) to its serial line, and a serial line
// /dev/ttySk to the name COM(k+1); nothing for any other name or path.
std::optional<std::string> SerialLineOfComName(std::string_view portName);
std::optional<std::string> ComNameOfSerialLine(std::string_view path);

struct SerialSettings {
    int32_t baudRate = 9600;
    FlowControl flowControl = FlowControl::None;
};

struct LibrarySettings {
    std::string portName = "COM1";                       // [Sistema] Porta
    Result<PortTarget> port = DefaultPortTarget("COM1"); // its [Portas] entry, else COMn
    Result<SerialSettings> serial = SerialSettings{};    // [Serial]; refused by serial lines only
    std::chrono::milliseconds responseTimeout{500};      // [Impressora] TempoResposta
    std::chrono::milliseconds writeTimeout{5000};        // TempoEscrita: a write without progress
    bool drawerInverted = false;                         // GavetaInvertida: sensor polarity
    PaperGeometry paper;                                 // Colunas and PontosLinha
    // Perfil, its section and its keys (see ProfileSettings.h); refused, every call that
    // prints is refused with its reason.
    Result<PrinterProfile> printer = PrinterProfile{};
    // ViasContingencia: copies of a DANFE NFC-e pending authorisation in contingency. The
    // manual asks for 2 (the consumer's and the establishment's); 1 where the state waives it.
    int contingencyCopies = 2;
    // Logotipo: the PNG or JPEG printed atop every fiscal receipt, relative to the settings
    // file's folder; empty for none.
    std::string logo;
    // ReceiptLineComandos: whether a ReceiptLine document's {command:} bytes are sent. Off,
    // since raw bytes from a document of outside can open the drawer or reconfigure the
    // printer.
    bool receiptLineCommands = false;

    // The port as the operator knows it, for every reply: "COM1 (/dev/ttyUSB0)", or just
    // "/dev/ttyUSB0" when the port was named by its value.
    std::string PortLabel() const;
};

// Every key of the file; a missing file, section or key gives the defaults.
LibrarySettings ReadLibrarySettings(const std::string& iniPath);
// The same for the port named here (a key of [Portas], or COMn) instead of [Sistema] Porta.
LibrarySettings ReadLibrarySettings(const std::string& iniPath, const std::string& portName);

} // namespace vaskor
