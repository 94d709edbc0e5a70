// SPDX-License-Identifier: MIT
#pragma once
// The printer's profile as VASKOR.INI chooses it. [Impressora] Perfil names a profile of the
// data file built into the library (support/printer-profiles.ini) or a [Perfil:NAME] section
// of VASKOR.INI (names in any case); a section named after a built-in profile adjusts it, and
// a profile's key written in [Impressora] wins over both. Without Perfil the profile is
// epson. A key a profile leaves out keeps the epson value.

#include "framework/base/Result.h"
#include "framework/settings/PrinterProfile.h"
#include "support/IniFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace vaskor {

// The profile [Impressora] Perfil names, with the keys [Impressora] sets. Refused, with a
// reply that names the key and the values allowed, for an unknown profile, an unknown key
// in a profile section, a value out of those allowed, or keys that contradict each other.
// PontosLinha and Colunas in [Impressora] are left to the paper, which takes any value out
// of range as missing, as it did before profiles.
Result<PrinterProfile> ReadPrinterProfile(const IniFile& ini, const std::string& portName = {});

// [Impressora:NOME]: the printer of the port NOME of [Portas], whose keys are taken over
// those of [Impressora] (one till's kitchen printer and counter printer differ).
std::string PrinterSection(const std::string& portName);

// A key of the printer of that port: its own section's, else [Impressora]'s, else the
// default.
std::string ReadPrinterKey(const IniFile& ini, const std::string& portName, const std::string& key,
                           const std::string& defaultValue);

// The named profile alone: the built-in one adjusted by its section of ini, or the section.
Result<PrinterProfile> ReadNamedProfile(const IniFile& ini, std::string_view name);

// The keys a profile takes, in the order VASKOR.INI(5) tells them.
std::vector<std::string_view> ProfileKeyNames();

} // namespace vaskor
