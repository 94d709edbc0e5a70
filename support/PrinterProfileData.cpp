// SPDX-License-Identifier: MIT
#include "support/PrinterProfileData.h"

namespace vaskor {

namespace {

// Picks the printer profiles out of an INI file by section name and supplies the built-in set.
// ProfileNameOfSection alone decides what counts as a profile; ProfileNames and ProfileSection
// both ask it about each section, so listing and lookup agree.
constexpr std::string_view kSectionPrefix = "perfil:";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

const IniFile& BuiltInProfiles() {
    static const IniFile data =
        IniFile::FromText(std::string(kProfileDataName), BuiltInProfilesText());
    return data;
}

std::optional<std::string> ProfileNameOfSection(std::string_view section) {
    if (section.size() <= kSectionPrefix.size() ||
        !SameIniName(section.substr(0, kSectionPrefix.size()), kSectionPrefix)) {
        return std::nullopt;
    }
    // "Perfil:" followed only by blanks names no profile.
    const std::string_view name = trimmed(section.substr(kSectionPrefix.size()));
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

std::vector<std::string> ProfileNames(const IniFile& file) {
    std::vector<std::string> names;
    for (const std::string& section : file.Sections()) {
        if (std::optional<std::string> name = ProfileNameOfSection(section)) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

std::optional<std::string> ProfileSection(const IniFile& file, std::string_view name) {
    for (const std::string& section : file.Sections()) {
        const std::optional<std::string> held = ProfileNameOfSection(section);
        if (held && SameIniName(*held, trimmed(name))) {
            return section;
        }
    }
    return std::nullopt;
}

} // namespace vaskor
