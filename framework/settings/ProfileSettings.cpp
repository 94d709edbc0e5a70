// SPDX-License-Identifier: MIT
#include "framework/settings/ProfileSettings.h"

#include "framework/base/Digits.h"
#include "framework/base/ReplyText.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/settings/PrinterLanguages.h"
#include "support/IntegerText.h"
#include "support/PrinterProfileData.h"
#include "support/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

namespace vaskor {

namespace {

// Builds a printer profile by laying sections of keys over the defaults, a later section winning
// over an earlier one. resolve lays the built-in section and then the settings file's own;
// ReadPrinterProfile goes on with [Impressora] and the port's section. Each section goes through
// apply, which finds the key's row in kKeys and lets it write into the Resolution that all layers
// share. checked comes last, since a later layer can cause or cure a contradiction. The first
// refusal ends the work and is returned.
constexpr std::string_view kImpressora = "Impressora";
constexpr std::size_t kValueShown = 24;   // of a wrong value, in a reply
constexpr std::size_t kSectionShown = 32; // of a section's name, in a reply
constexpr std::size_t kNameShown = 64;    // of the profile's name, kept for replies
constexpr std::string_view kQrCodeName = "qrcode";

// Imagem's values, which name the commands in Ausentes too.
constexpr std::array<std::pair<std::string_view, escpos::ImageCommand>, 4> kImageCommands = {{
    {"raster", escpos::ImageCommand::Raster},
    {"grafico", escpos::ImageCommand::Graphics},
    {"colunas", escpos::ImageCommand::Columns24},
    {"colunas8", escpos::ImageCommand::Columns8},
}};

// The profile as its layers make it, and the commands its printers lack (Ausentes).
struct Resolution {
    PrinterProfile profile;
    // Names in lower case, as setAbsent stores them, so that checkConsistent finds them by the
    // spelling of kImageCommands and kQrCodeName.
    std::set<std::string> absent;
};

// A name or value of the file as a reply quotes it: a control byte, or a byte of no UTF-8
// character, is a '?', so that the reply stays one line of text that a C string holds whole.
std::string shown(std::string_view text, std::size_t most) {
    std::string printable;
    while (!text.empty()) {
        const Utf8Sequence character = DecodeUtf8(text);
        const bool fit =
            character.length > 0 && character.codePoint >= 0x20 && character.codePoint != 0x7F;
        printable += fit ? text.substr(0, character.length) : std::string_view("?");
        // A length of 0 means the bytes form no character; dropping at least one byte keeps the
        // loop from standing still.
        text.remove_prefix(std::max<std::size_t>(character.length, 1));
    }
    return ShortenForReply(printable, most);
}

// The -1 for text that is no number falls out at the range test, which holds as long as least is
// not negative. Four digits at most are parsed, so nothing can overflow, and 00048 is refused
// although 48 may be in range.
std::optional<int> wholeNumber(std::string_view value, int least, int most) {
    const int32_t number = AllDigits(value) && value.size() <= 4 ? StrToIntDef(value, -1) : -1;
    return number >= least && number <= most ? std::optional<int>(number) : std::nullopt;
}

// One of the named values, whatever its case.
template <typename T, std::size_t N>
std::optional<T> named(std::string_view value,
                       const std::array<std::pair<std::string_view, T>, N>& names) {
    const auto found = std::ranges::find_if(
        names, [&](const auto& entry) { return SameIniName(entry.first, value); });
    return found == names.end() ? std::nullopt : std::optional<T>(found->second);
}

// Writes the member only on a match, so a refused value leaves what an earlier layer set; the
// false returned makes apply refuse the section.
template <typename T, std::size_t N>
bool setNamed(T& member, std::string_view value,
              const std::array<std::pair<std::string_view, T>, N>& names) {
    const std::optional<T> chosen = named(value, names);
    if (chosen) {
        member = *chosen;
    }
    return chosen.has_value();
}

// An empty value is a choice here, not a mistake: it clears the table, even one that an earlier
// layer gave. With 16 the table gets number 16; 256 or abc returns false and leaves the profile as
// it was.
bool setTable(Resolution& r, CodeTable table, std::string_view value) {
    const std::optional<int> number = wholeNumber(value, 0, 255);
    if (!value.empty() && !number) {
        return false;
    }
    r.profile.tables.Set(table, number ? std::optional<uint8_t>(uint8_t(*number)) : std::nullopt);
    return true;
}

// Milliseconds of the drawer pulse into ESC p units of 2 ms, the nearest.
bool setPulse(int& units, std::string_view value) {
    // The bounds keep the result between 1 and 255 units, which fits the single byte ESC p has for
    // each time. Odd values round up: 25 ms gives (25 + 1) / 2 = 13 units, or 26 ms.
    const std::optional<int> ms = wholeNumber(value, 2, 510);
    if (ms) {
        units = (*ms + 1) / 2;
    }
    return ms.has_value();
}

// Splits the value at commas, spaces and tabs into a new set, which replaces the list of an
// earlier layer instead of adding to it. An unknown name returns false before r is touched, and an
// empty value gives an empty set, which withdraws an earlier list.
bool setAbsent(Resolution& r, std::string_view value) {
    std::set<std::string> absent;
    std::string name;
    // The comma added at the end closes the last name, so no separate step is needed after the
    // loop.
    for (const char c : std::string(value) + ',') {
        if (c != ',' && c != ' ' && c != '\t') {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        // Two separators in a row, as in "raster, colunas", leave no name between them.
        if (name.empty()) {
            continue;
        }
        if (name != kQrCodeName && !named(name, kImageCommands)) {
            return false;
        }
        absent.insert(std::exchange(name, {}));
    }
    r.absent = std::move(absent);
    return true;
}

// One row for each key. apply returns false for a value it does not take and leaves the wording of
// the refusal to its caller. It is a plain function pointer, so the lambdas of the table cannot
// capture anything.
struct KeyRule {
    std::string_view key;
    std::string_view allowed; // said in a reply that refuses a value
    bool (*apply)(Resolution& r, std::string_view value);
};

// Stores the table's spelling rather than the file's: ESCPOS becomes escpos, which LanguageOf
// needs because it compares names exactly.
bool setLanguage(Resolution& r, std::string_view value) {
    const std::span<const LanguageRow> languages = PrinterLanguages();
    const auto found = std::ranges::find_if(
        languages, [&](const LanguageRow& row) { return SameIniName(row.name, value); });
    if (found != languages.end()) {
        r.profile.language = std::string(found->name);
    }
    return found != languages.end();
}

// "escpos", or "escpos ou star" once there are two.
std::string languageNames() {
    std::vector<std::string> names;
    for (const LanguageRow& row : PrinterLanguages()) {
        names.emplace_back(row.name);
    }
    return ListInReply(names);
}

// Must stay above kKeys: variables of one source file are initialised in the order they are
// written, and the Linguagem row keeps a view into this string.
const std::string kLanguageNames = languageNames();

// Every key a profile takes, in the order of VASKOR.INI(5).
const std::array<KeyRule, 16> kKeys = {{
    {"Descricao", "um texto",
     [](Resolution& r, std::string_view value) {
         r.profile.description = std::string(value);
         return true;
     }},
    {"Linguagem", kLanguageNames, setLanguage},
    {"PontosLinha", "de 288 a 832",
     [](Resolution& r, std::string_view value) {
         r.profile.dots =
             wholeNumber(value, PaperGeometry::kNarrowestDots, PaperGeometry::kWidestDots);
         return r.profile.dots.has_value();
     }},
    {"Colunas", "48, 42 ou 32",
     [](Resolution& r, std::string_view value) {
         // The range is only a first sieve; the three widths are compared next, so 40 passes here
         // and is still refused.
         const std::optional<int> columns = wholeNumber(value, 32, 48);
         r.profile.columns =
             columns == 48 || columns == 42 || columns == 32 ? columns : std::nullopt;
         return r.profile.columns.has_value();
     }},
    {"TabelaPC437", "de 0 a 255, ou vazio sem a tabela",
     [](Resolution& r, std::string_view value) { return setTable(r, CodeTable::PC437, value); }},
    {"TabelaPC850", "de 0 a 255, ou vazio sem a tabela",
     [](Resolution& r, std::string_view value) { return setTable(r, CodeTable::PC850, value); }},
    {"TabelaPC860", "de 0 a 255, ou vazio sem a tabela",
     [](Resolution& r, std::string_view value) { return setTable(r, CodeTable::PC860, value); }},
    {"QRCode", "nativo ou imagem",
     [](Resolution& r, std::string_view value) {
         static constexpr std::array<std::pair<std::string_view, QrCodeMethod>, 2> kNames = {
             {{"nativo", QrCodeMethod::Native}, {"imagem", QrCodeMethod::Picture}}};
         return setNamed(r.profile.qrCode, value, kNames);
     }},
    {"Imagem", "raster, grafico, colunas ou colunas8",
     [](Resolution& r, std::string_view value) {
         return setNamed(r.profile.escpos.image.command, value, kImageCommands);
     }},
    {"TempoReal", "desligar ou manter",
     [](Resolution& r, std::string_view value) {
         // The value says what becomes of the real-time commands while the member says whether
         // they are off, hence desligar is true and manter is false.
         static constexpr std::array<std::pair<std::string_view, bool>, 2> kNames = {
             {{"desligar", true}, {"manter", false}}};
         return setNamed(r.profile.escpos.image.realTimeOff, value, kNames);
     }},
    {"GavetaPino", "2 ou 5",
     [](Resolution& r, std::string_view value) {
         // The pin is matched as text, so 02 is refused where a parsed number would pass.
         static constexpr std::array<std::pair<std::string_view, int>, 2> kNames = {
             {{"2", 2}, {"5", 5}}};
         return setNamed(r.profile.escpos.drawer.pin, value, kNames);
     }},
    {"GavetaLigado", "de 2 a 510 (ms)",
     [](Resolution& r, std::string_view value) {
         return setPulse(r.profile.escpos.drawer.onUnits, value);
     }},
    {"GavetaDesligado", "de 2 a 510 (ms)",
     [](Resolution& r, std::string_view value) {
         return setPulse(r.profile.escpos.drawer.offUnits, value);
     }},
    {"Corte", "ambos, total, parcial ou nenhum",
     [](Resolution& r, std::string_view value) {
         static constexpr std::array<std::pair<std::string_view, Cutter>, 4> kNames = {
             {{"ambos", Cutter::FullAndPartial},
              {"total", Cutter::FullOnly},
              {"parcial", Cutter::PartialOnly},
              {"nenhum", Cutter::None}}};
         return setNamed(r.profile.cutter, value, kNames);
     }},
    {"Status", "sim ou nao",
     [](Resolution& r, std::string_view value) {
         static constexpr std::array<std::pair<std::string_view, bool>, 2> kNames = {
             {{"sim", true}, {"nao", false}}};
         return setNamed(r.profile.answersStatus, value, kNames);
     }},
    {"Ausentes", "qrcode, raster, grafico, colunas, colunas8 ou vazio",
     [](Resolution& r, std::string_view value) { return setAbsent(r, value); }},
}};

// Gives null for a key outside the table, which the caller has to test before use. The pointer
// leads into a constant array, so it outlives any settings file.
const KeyRule* ruleOf(std::string_view key) {
    const auto found = std::ranges::find_if(
        kKeys, [&](const KeyRule& rule) { return SameIniName(rule.key, key); });
    return found == kKeys.end() ? nullptr : &*found;
}

// A section of keys laid over the profile. In [Impressora] only a profile's keys count, and
// the paper's two are left to the paper; in a profile section every key must be one.
struct Layer {
    // Held by reference, so the file must outlive the layer; the layers built here last no longer
    // than the call that was given the file.
    const IniFile& file;
    std::string section;
    std::string place; // "[Perfil:loja]", for replies
    bool profileSection = true;
};

// Takes the keys in the order ReadSection gives them and stops at the first refusal. The keys
// before it are already written into r by then, so callers return the error and drop the half-made
// profile.
Result<> apply(Resolution& r, const Layer& layer) {
    for (const std::string& key : layer.file.ReadSection(layer.section)) {
        const KeyRule* rule = ruleOf(key);
        // Other readers use [Impressora] too, for keys such as Perfil and TempoResposta, so an
        // unknown key there is passed over. In a profile section it goes on to the refusal below,
        // and a misspelt key is reported instead of having no effect.
        if (!layer.profileSection &&
            (!rule || SameIniName(key, "PontosLinha") || SameIniName(key, "Colunas"))) {
            continue;
        }
        if (!rule) {
            return SettingsWrong("perfil",
                                 "Chave '" + shown(key, kValueShown) + "' de " + layer.place +
                                     " desconhecida; as de um perfil estao em VASKOR.INI(5)");
        }
        const std::string value = layer.file.ReadString(layer.section, key, "");
        // The refusal gives the key in the table's spelling, while the value, which can hold any
        // bytes, goes through shown first.
        if (!rule->apply(r, value)) {
            return SettingsWrong("perfil", std::string(rule->key) + "='" +
                                               shown(value, kValueShown) + "' de " + layer.place +
                                               " invalido; use " + std::string(rule->allowed));
        }
    }
    return Done{};
}

// Keys that each hold a value allowed but together describe no printer.
Result<> checkConsistent(const Resolution& r) {
    const std::string& name = r.profile.name;
    // Each table may be emptied on its own, so a profile can end with none although every single
    // value was allowed.
    if (!r.profile.tables.HasAny()) {
        return SettingsWrong(
            "perfil", "O perfil " + shown(name, kValueShown) +
                          " nao tem tabela de caracteres; informe TabelaPC437, TabelaPC850 ou "
                          "TabelaPC860");
    }
    // Only the command in use counts: with Imagem=grafico, raster in Ausentes is accepted; with
    // Imagem=raster it is refused.
    for (const auto& [imageName, command] : kImageCommands) {
        if (command == r.profile.escpos.image.command &&
            r.absent.contains(std::string(imageName))) {
            return SettingsWrong("perfil", "Imagem=" + std::string(imageName) + " no perfil " +
                                               shown(name, kValueShown) +
                                               ", que o lista em Ausentes; use "
                                               "um comando de imagem que a impressora tenha");
        }
    }
    // With QRCode=imagem the code is sent as a picture, so a printer lacking the qrcode command is
    // no contradiction.
    if (r.profile.qrCode == QrCodeMethod::Native && r.absent.contains(std::string(kQrCodeName))) {
        return SettingsWrong("perfil", "QRCode=nativo no perfil " + shown(name, kValueShown) +
                                           ", que lista qrcode em Ausentes; use QRCode=imagem");
    }
    return Done{};
}

// The built-in profiles, then the settings file's own sections, within room bytes: a file
// may have many, with long names.
std::string profileNames(const IniFile& ini, std::size_t room) {
    std::vector<std::string> names = ProfileNames(BuiltInProfiles());
    for (const std::string& own : ProfileNames(ini)) {
        // A section that adjusts a built-in profile bears the same name, perhaps in another case,
        // and is not listed twice.
        if (std::ranges::none_of(names,
                                 [&](const std::string& name) { return SameIniName(name, own); })) {
            names.push_back(shown(own, kValueShown));
        }
    }
    const std::string all = ListInReply(names);
    return all.size() <= room ? all : ItemsWithin(names, room);
}

// Looks the name up in the built-in data and in the settings file. Found in both, the built-in
// section is laid first and the file's own over it; found only in the file, its section is laid
// straight over the defaults.
Result<Resolution> resolve(const IniFile& ini, std::string_view name) {
    const std::optional<std::string> builtIn = ProfileSection(BuiltInProfiles(), name);
    const std::optional<std::string> own = ProfileSection(ini, name);
    if (!builtIn && !own) {
        const std::string quoted = shown(name, kValueShown);
        const std::string opening = "Perfil '" + quoted + "' de [Impressora] desconhecido; use ";
        const std::string closing = ", ou crie a secao [Perfil:" + quoted + "]";
        // The fixed text and the note are counted before the list of names, which gets only the
        // room left. Were they longer than the capacity, the min below makes that room 0 instead
        // of letting the unsigned subtraction wrap round to a huge number.
        const std::size_t taken = opening.size() + closing.size() + kNothingSentNote.size();
        return SettingsWrong(
            "perfil", opening +
                          profileNames(ini, kReplyCapacity - std::min(taken, kReplyCapacity)) +
                          closing);
    }
    Resolution r;
    // The name every reply about the profile gives.
    r.profile.name = shown(*ProfileNameOfSection(builtIn ? *builtIn : *own), kNameShown);
    if (builtIn) {
        const Layer data{BuiltInProfiles(), *builtIn,
                         "[" + shown(*builtIn, kSectionShown) + "] de " +
                             std::string(kProfileDataName)};
        if (const Result<> applied = apply(r, data); !applied) {
            return applied.Error();
        }
    }
    if (own) {
        if (const Result<> applied = apply(r, {ini, *own, "[" + shown(*own, kSectionShown) + "]"});
            !applied) {
            return applied.Error();
        }
    }
    return r;
}

// Every profile handed out passes through here. An earlier error goes on unchanged; otherwise the
// profile is moved out and the absent list, needed only for the check, is dropped.
Result<PrinterProfile> checked(Result<Resolution> r) {
    if (!r) {
        return r.Error();
    }
    if (const Result<> consistent = checkConsistent(r.Value()); !consistent) {
        return consistent.Error();
    }
    return std::move(r.Value().profile);
}

} // namespace

std::vector<std::string_view> ProfileKeyNames() {
    std::vector<std::string_view> names;
    for (const KeyRule& rule : kKeys) {
        names.push_back(rule.key);
    }
    return names;
}

Result<PrinterProfile> ReadNamedProfile(const IniFile& ini, std::string_view name) {
    return checked(resolve(ini, name));
}

std::string PrinterSection(const std::string& portName) {
    return std::string(kImpressora) + ":" + portName;
}

// What decides is whether the key is written in the port's section, not what it holds: a key left
// empty there still keeps [Impressora] from being consulted. An empty port name goes straight to
// [Impressora].
std::string ReadPrinterKey(const IniFile& ini, const std::string& portName, const std::string& key,
                           const std::string& defaultValue) {
    const std::string own = PrinterSection(portName);
    const std::vector<std::string> keys =
        portName.empty() ? std::vector<std::string>{} : ini.ReadSection(own);
    const bool ownKey = std::ranges::any_of(
        keys, [&](const std::string& written) { return SameIniName(written, key); });
    return ownKey ? ini.ReadString(own, key, defaultValue)
                  : ini.ReadString(std::string(kImpressora), key, defaultValue);
}

// Perfil is itself looked up for the port, so two ports can start from different profiles. The
// port's section is laid last: with Corte=total in [Impressora] and Corte=nenhum in
// [Impressora:COM2], COM2 ends with nenhum.
Result<PrinterProfile> ReadPrinterProfile(const IniFile& ini, const std::string& portName) {
    const std::string name = ReadPrinterKey(ini, portName, "Perfil", "");
    Result<Resolution> r = resolve(ini, name.empty() ? PrinterProfile{}.name : name);
    std::vector<Layer> layers = {{ini, std::string(kImpressora), "[Impressora]", false}};
    if (!portName.empty()) {
        layers.push_back({ini, PrinterSection(portName),
                          "[" + shown(PrinterSection(portName), kSectionShown) + "]", false});
    }
    for (const Layer& layer : layers) {
        // With an unknown profile there is nothing to lay keys over; leaving the loop lets checked
        // hand its error back.
        if (!r) {
            break;
        }
        if (const Result<> applied = apply(r.Value(), layer); !applied) {
            return applied.Error();
        }
    }
    // Checked only after the last layer: a profile that joins QRCode=nativo with qrcode in
    // Ausentes is accepted when [Impressora] sets QRCode=imagem.
    return checked(std::move(r));
}

} // namespace vaskor
