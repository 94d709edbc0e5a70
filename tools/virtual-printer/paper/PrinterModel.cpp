// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/PrinterModel.h"

#include "support/PrinterProfileData.h"
#include "tools/virtual-printer/paper/CodePageDecoder.h"

#include <algorithm>
#include <sstream>

namespace vaskor::vp {
namespace {

// The profile that gives every key another profile leaves out, as the data file says.
constexpr std::string_view kBaseProfile = "epson";

// ReadTables looks up the first of each pair in the profile and stores the second under the number
// found there. A profile can therefore bring in these three tables and no others; the further ones
// in Default() never reach a profile's model.
const std::pair<const char*, const char*> kTableKeys[] = {
    {"TabelaPC437", "IBM437"},
    {"TabelaPC850", "IBM850"},
    {"TabelaPC860", "IBM860"},
};

// A key of the profile's section, else of the base profile's.
class ProfileKeys {
  public:
    ProfileKeys(std::string section, std::string base)
        : section_(std::move(section)), base_(std::move(base)) {}

    // A key listed in the profile's own section wins even with nothing after it, so an empty entry
    // there hides the base's value instead of falling back to it. A key in neither section comes
    // back as an empty string, which each reader below takes as its "not given" case.
    std::string Value(const std::string& key) const {
        const IniFile& data = BuiltInProfiles();
        const auto has = [&](const std::string& section) {
            const std::vector<std::string> keys = data.ReadSection(section);
            return std::ranges::any_of(keys,
                                       [&](const std::string& k) { return SameIniName(k, key); });
        };
        return data.ReadString(has(section_) ? section_ : base_, key, "");
    }

  private:
    std::string section_;
    std::string base_;
};

// Commas become spaces before the stream splits the text, so "qrcode, raster" and "qrcode raster"
// both give two words, and doubled separators give no empty ones.
std::vector<std::string> Words(const std::string& list) {
    std::string spaced = list;
    std::ranges::replace(spaced, ',', ' ');
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A value of the profile this printer cannot play.
Failure Unplayable(std::string reason) {
    return SettingsWrong("profile", std::move(reason));
}

Result<> ReadTables(const ProfileKeys& keys, PrinterModel& model) {
    for (const auto& [key, iconvName] : kTableKeys) {
        const std::string value = keys.Value(key);
        if (value.empty()) {
            continue; // the family lacks the table
        }
        // The length limit comes before the conversion so that std::stoi never meets a number too
        // big for an int, and the digit test refuses signs and blanks. "16" passes as 16, "256"
        // passes here but fails the range check below, and "0016" is refused for its four
        // characters.
        const bool digits = value.size() <= 3 &&
                            std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; });
        const int number = digits ? std::stoi(value) : -1;
        if (number < 0 || number > 255) {
            return Unplayable(std::string(key) + " is not an ESC t number: " + value);
        }
        // Should two keys carry the same number, the one later in kTableKeys replaces the earlier.
        model.codeTables[number] = iconvName;
    }
    return Done{};
}

// The flags in PrinterModel start out true and each word clears one, so an empty list leaves every
// command known. Since Value() picks one section, a profile's own list replaces the base's and is
// not added to it.
Result<> ReadAbsent(const ProfileKeys& keys, PrinterModel& model) {
    for (const std::string& command : Words(keys.Value("Ausentes"))) {
        const auto is = [&](std::string_view name) { return SameIniName(command, name); };
        bool* known = is("qrcode")     ? &model.qrCode
                      : is("raster")   ? &model.rasterImage
                      : is("grafico")  ? &model.graphics
                      : is("colunas")  ? &model.columns24
                      : is("colunas8") ? &model.columns8
                                       : nullptr;
        // An unknown word stops the loading, because skipping a misspelt one would leave its
        // command switched on unnoticed.
        if (known == nullptr) {
            return Unplayable("Ausentes names a command this printer does not know: " + command);
        }
        *known = false;
    }
    return Done{};
}

Result<> ReadCutter(const ProfileKeys& keys, PrinterModel& model) {
    const std::string cut = keys.Value("Corte");
    // A missing key means the same as "ambos", which is also the model's initial value.
    if (cut.empty() || SameIniName(cut, "ambos")) {
        model.cutter = CutterKind::FullAndPartial;
    } else if (SameIniName(cut, "total")) {
        model.cutter = CutterKind::FullOnly;
    } else if (SameIniName(cut, "parcial")) {
        model.cutter = CutterKind::PartialOnly;
    } else if (SameIniName(cut, "nenhum")) {
        model.cutter = CutterKind::None;
    } else {
        return Unplayable("Corte is not ambos, total, parcial or nenhum: " + cut);
    }
    return Done{};
}

Result<> ReadPaperWidth(const ProfileKeys& keys, PrinterModel& model) {
    const std::string dots = keys.Value("PontosLinha");
    // Without the key paperWidth stays unset, which callers can tell apart from any width.
    if (dots.empty()) {
        return Done{};
    }
    const bool digits =
        dots.size() <= 4 && std::ranges::all_of(dots, [](char c) { return c >= '0' && c <= '9'; });
    // Text that is not a number becomes 0, which lies below 64, so one range check refuses both
    // kinds: "576" is taken, while "58mm" and "32" are turned down.
    model.paperWidth = digits ? std::stoi(dots) : 0;
    if (*model.paperWidth < 64 || *model.paperWidth > 2048) {
        return Unplayable("PontosLinha is no printable width: " + dots);
    }
    return Done{};
}

} // namespace

PrinterModel PrinterModel::Default() {
    PrinterModel model;
    model.codeTables = {{0, "IBM437"}, {1, kKatakanaTable}, {2, "IBM850"},  {3, "IBM860"},
                        {4, "IBM863"}, {5, "IBM865"},       {16, "CP1252"}, {19, "IBM858"}};
    return model;
}

std::vector<std::string> ProfilesToPlay() {
    return ProfileNames(BuiltInProfiles());
}

// The model starts with no code tables, not from Default(), so it holds just those the profile or
// its base names. The base section has to exist even when the requested profile is found, since
// ProfileKeys needs both.
Result<PrinterModel> ModelOfProfile(std::string_view name) {
    const IniFile& data = BuiltInProfiles();
    const std::optional<std::string> section = ProfileSection(data, name);
    const std::optional<std::string> base = ProfileSection(data, kBaseProfile);
    if (!section || !base) {
        return SettingsWrong("profile", "no profile named '", Quoted{std::string(name)},
                             "' in " + std::string(kProfileDataName));
    }
    const ProfileKeys keys(*section, *base);
    PrinterModel model;
    // The name is read back from the section found, as the caller's spelling may differ in case.
    model.profile = *ProfileNameOfSection(*section);
    // The readers share one signature and fill separate fields, so their order decides merely
    // which refusal is reported first. The first failure ends the loop, and the half-filled model
    // is dropped.
    for (const auto read : {ReadTables, ReadAbsent, ReadCutter, ReadPaperWidth}) {
        if (const Result<> played = read(keys, model); !played) {
            return Unplayable("profile " + model.profile + ": " + played.Error().WholeReason());
        }
    }
    return model;
}

} // namespace vaskor::vp
