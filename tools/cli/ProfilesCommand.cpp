// SPDX-License-Identifier: MIT
// profiles: the printer profiles the library knows, built in and of the settings file, each
// with its keys and where each value comes from, and the one in use.

#include "framework/settings/ProfileSettings.h"
#include "support/PrinterProfileData.h"
#include "tools/cli/Commands.h"

#include <algorithm>
#include <ostream>

namespace vaskor::cli {

namespace {

// Lists printer profiles with their keys, and says for each whether the library can read it.
// RunProfiles gathers the names from the built-in data and the settings file, listed() builds one
// entry for each name, and show() prints it. The keys are laid over one another in the order in
// which sources override each other, while the verdict comes from the library's own reading of the
// profile, not from the keys gathered for display. The exit status depends only on the profile in
// use, except under --data, which prints the built-in text and stops.
constexpr std::size_t kKeyColumn = 28;

struct KeyValue {
    std::string key;
    std::string value;
    std::string origin; // empty for the data file, which the heading names
};

// The keys of a section over those already gathered: a later one takes the earlier's place.
void gather(std::vector<KeyValue>& keys, const IniFile& file, const std::string& section,
            const std::string& origin, bool profileKeysOnly) {
    const std::vector<std::string_view> known = ProfileKeyNames();
    for (const std::string& key : file.ReadSection(section)) {
        // [Impressora] can hold keys that have nothing to do with a profile, so for that section
        // only the known profile keys pass. A profile's own section is shown with whatever it
        // holds.
        if (profileKeysOnly &&
            std::ranges::none_of(known, [&](std::string_view k) { return SameIniName(k, key); })) {
            continue;
        }
        KeyValue entry{key, file.ReadString(section, key, ""), origin};
        const auto same = std::ranges::find_if(
            keys, [&](const KeyValue& earlier) { return SameIniName(earlier.key, key); });
        // A replaced entry keeps its place in the list but takes the new spelling, value and
        // origin: A=1, B=2 followed by B=3 from another section shows A=1, B=3, with the second
        // section named beside B.
        if (same == keys.end()) {
            keys.push_back(std::move(entry));
        } else {
            *same = std::move(entry);
        }
    }
}

// One profile ready to show: the keys are what the files say, and read is what the library made of
// them, or the reason it refused.
struct Listed {
    std::string name;
    std::string kind; // "built in", ...
    std::vector<KeyValue> keys;
    Result<PrinterProfile> read = PrinterProfile{};
};

// A profile as the library reads it: the data file's section, its own in the settings
// file, and for the one in use the keys of [Impressora].
Listed listed(const IniFile& ini, const std::string& name, bool inUse) {
    Listed profile{name, {}, {}, PrinterProfile{}};
    const std::optional<std::string> builtIn = ProfileSection(BuiltInProfiles(), name);
    const std::optional<std::string> own = ProfileSection(ini, name);
    // The order of the three gather calls is the precedence: data file, then the profile's own
    // section, then [Impressora]. Swapping them would show values that a later source overrides.
    if (builtIn) {
        gather(profile.keys, BuiltInProfiles(), *builtIn, {}, false);
    }
    if (own) {
        gather(profile.keys, ini, *own, "[" + *own + "] of VASKOR.INI", false);
    }
    // The names come from the two files' profile lists, so one without a built-in section is taken
    // to be from the settings file.
    profile.kind = builtIn && own ? "built in, adjusted in VASKOR.INI"
                   : builtIn      ? "built in"
                                  : "from VASKOR.INI";
    if (inUse) {
        gather(profile.keys, ini, "Impressora", "[Impressora] of VASKOR.INI", true);
        profile.kind += "; in use";
    }
    // The profile in use is read with the keys of [Impressora] applied; the others are read by
    // name, without them.
    profile.read = inUse ? ReadPrinterProfile(ini) : ReadNamedProfile(ini, name);
    return profile;
}

// The kind starts at column 13, or two spaces after a longer name: a name of 5 letters gets 8
// spaces, one of 12 gets 2.
void show(std::ostream& out, const Listed& profile) {
    out << '\n'
        << profile.name
        << std::string(std::max<std::size_t>(13, profile.name.size() + 2) - profile.name.size(),
                       ' ')
        << profile.kind << '\n';
    // A pass of its own puts the description right under the heading, wherever its key stands in
    // the list; the next loop leaves it out.
    for (const KeyValue& entry : profile.keys) {
        if (SameIniName(entry.key, "Descricao")) {
            out << "  " << entry.value << '\n';
        }
    }
    for (const KeyValue& entry : profile.keys) {
        if (SameIniName(entry.key, "Descricao")) {
            continue;
        }
        std::string line = "  " + entry.key + "=" + entry.value;
        if (!entry.origin.empty()) {
            // Origins line up at kKeyColumn: a line of 20 characters gets 8 spaces, and one of 28
            // or more gets a single space so that the value and the origin stay apart.
            line.append(line.size() < kKeyColumn ? kKeyColumn - line.size() : 1, ' ');
            line += entry.origin;
        }
        out << line << '\n';
    }
    if (!profile.read) {
        out << "  cannot be used: " << profile.read.Reason() << '\n';
    }
}

} // namespace

int RunProfiles(Invocation& run) {
    if (run.Arguments().Has("data")) {
        run.Out() << BuiltInProfilesText();
        return kDone;
    }
    const ChosenSettings& chosen = run.Chosen();
    const IniFile ini(chosen.iniFound ? chosen.iniPath : std::string());
    const std::string asked = ini.ReadString("Impressora", "Perfil", "");
    // With no Perfil set, the name of a default PrinterProfile is the one marked as in use.
    const std::string inUse = asked.empty() ? PrinterProfile{}.name : asked;

    std::vector<std::string> names = ProfileNames(BuiltInProfiles());
    for (const std::string& own : ProfileNames(ini)) {
        // A built-in profile that the settings file adjusts is already in the list, so it appears
        // once, at its built-in place; new names follow after.
        if (std::ranges::none_of(names,
                                 [&](const std::string& n) { return SameIniName(n, own); })) {
            names.push_back(own);
        }
    }
    std::ostream& out = run.Out();
    out << "Printer profiles: those built into the library (" << kProfileDataName
        << ", where each number's source is noted), and the [Perfil:NAME] sections of "
        << (chosen.iniFound ? chosen.iniPath : std::string("VASKOR.INI (none was found)")) << ".\n";
    bool found = false;
    for (const std::string& name : names) {
        const bool used = SameIniName(name, inUse);
        found = found || used;
        show(out, listed(ini, name, used));
    }
    const Result<PrinterProfile>& printer = run.Settings().printer;
    out << "\nIn use: " << (printer ? printer->name : inUse)
        << (asked.empty() ? " (no [Impressora] Perfil)" : " ([Impressora] Perfil)") << '\n';
    // When the name in use matched a listed profile, show() has already given any reason against
    // it. A name found in neither file has no entry, so its reason is given here.
    if (!found) {
        out << "  cannot be used: " << printer.Reason() << '\n';
    }
    out << "vaskor selftest --tables prints a line under each ESC t number of these profiles;\n"
           "VASKOR.INI(5) tells every key.\n";
    // The list is printed in full even when the profile in use cannot be read; only the status
    // tells a script so.
    return printer ? kDone : ExitStatusOf(printer.Error());
}

} // namespace vaskor::cli
