// SPDX-License-Identifier: MIT
#pragma once
// The library's settings as plain values: every key of VASKOR.INI read at once (the file
// is read again only when it changes, see SettingsFile).

#include "framework/base/Result.h"
#include "framework/ports/PortTarget.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/settings/PrinterProfile.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

struct LibrarySettings {
    std::string portName = "COM1";                       // [Sistema] Porta
    Result<PortTarget> port = DefaultPortTarget("COM1"); // its [Portas] entry, else COMn
    Result<SerialSettings> serial = SerialSettings{};    // [Serial]; refused by serial lines only
    std::chrono::milliseconds responseTimeout{500};      // [Impressora] TempoResposta
    std::chrono::milliseconds writeTimeout{5000};        // TempoEscrita: a write without progress
    std::chrono::milliseconds keepOpen{2000}; // TempoPortaAberta: the port kept for the next call
    bool drawerInverted = false;              // GavetaInvertida: sensor polarity
    PaperGeometry paper;                      // Colunas and PontosLinha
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
    // The lines of the file no key was read from, as the reply of a call that printed says
    // them (see IgnoredLinesNote); empty when there are none.
    std::string ignoredLines;

    // The port as the operator knows it, for every reply: "COM1 (/dev/ttyUSB0)", or just
    // "/dev/ttyUSB0" when the port was named by its value.
    std::string PortLabel() const;
    // What opening the port needs for that use.
    PortOptions PortOptionsFor(PortUse use) const;
};

// Every key of the file; a missing file, section or key gives the defaults.
LibrarySettings ReadLibrarySettings(const std::string& iniPath);
// The same for the port named here (a key of [Portas], or COMn) instead of [Sistema] Porta.
LibrarySettings ReadLibrarySettings(const std::string& iniPath, const std::string& portName);

} // namespace vaskor
