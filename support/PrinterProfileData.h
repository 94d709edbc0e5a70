// SPDX-License-Identifier: MIT
#pragma once
// The printer profiles' data file (support/printer-profiles.ini), as the driver library and
// the virtual printer both read it: compiled into each of them from the same file, so that
// neither can run without it or with another copy. Its sections are named "Perfil:NAME",
// as the profile sections of VASKOR.INI are.

#include "support/IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor {

// The name the file is installed under (PREFIX/share/vaskor/), for replies and listings.
inline constexpr std::string_view kProfileDataName = "printer-profiles.ini";

// The data file's text, byte for byte.
std::string_view BuiltInProfilesText();

// The data file read as an INI file; parsed once.
const IniFile& BuiltInProfiles();

// The profile a section holds ("Perfil:epson" holds "epson", blanks around the name
// ignored); nothing for a section of anything else.
std::optional<std::string> ProfileNameOfSection(std::string_view section);

// The names of the profiles a file holds, in its order.
std::vector<std::string> ProfileNames(const IniFile& file);

// The section of the file that holds the named profile, as written there; names are
// compared without regard to case.
std::optional<std::string> ProfileSection(const IniFile& file, std::string_view name);

} // namespace vaskor
