// SPDX-License-Identifier: MIT
// ports: where a printer may be, for an installer who does not know yet. Every port is
// only asked for its status (DLE EOT, three bytes), all at once, so the whole list takes
// about one TempoResposta.

#include "framework/ports/PortSchemes.h"
#include "framework/ports/Ports.h"
#include "support/IniFile.h"
#include "tools/cli/Commands.h"
#include "tools/cli/DeviceScan.h"
#include "tools/cli/JsonOutput.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <ostream>

namespace vaskor::cli {

namespace {

// Surveys where a printer may be and prints the result as JSON or as a list. RunPorts calls
// survey, which collects the port in use, the [Portas] entries and the devices found, and then has
// probeAll fill in every Probe before anything is written. Entries that reach the same target, as
// targetKey tells it, share one status query. The collecting must be finished before probing,
// since probeAll keeps pointers into the Survey.
struct Probe {
    bool asked = false;
    std::optional<bool> online; // nothing without an answer
    std::string reply;
};

// The settings are complete ones with this port selected, so askStatus can open a session from
// them alone. The probe stays empty until probeAll.
struct Port {
    std::string name;
    std::string value; // as the settings file holds it
    LibrarySettings settings;
    Probe probe;
};

// One device file found on the machine, with the in-use settings redirected to it for the probe.
struct Device {
    PrinterDevice device;
    DeviceAccess access;
    std::vector<std::string> ports; // the names that stand for it
    LibrarySettings settings;
    Probe probe;
};

// Everything the writers need. probeAll points into inUse, mappings and devices, so the vectors
// must not grow while it runs.
struct Survey {
    // Empty when no settings file was found; writeList then shows the searched folders instead.
    std::optional<std::string> iniPath;
    std::vector<IgnoredLine> ignored; // of the file read
    std::vector<std::string> searched;
    Port inUse;
    std::vector<Port> mappings;
    std::vector<Device> devices;
};

bool sameName(std::string_view a, std::string_view b) {
    // The parameters are unsigned because tolower is undefined for negative char values. Names of
    // different lengths are never equal.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// What tells one printer from another whatever name reaches it (a device by any of its
// links); empty for a file, which is not asked.
std::string targetKey(const Result<PortTarget>& port) {
    // An unusable port gets an empty key as well, so neither kind takes part in the sharing of
    // queries.
    if (!port || SchemeOf(port.Value()).answers == PortAnswers::Never) {
        return {};
    }
    if (port->scheme == kDeviceScheme) {
        std::error_code error;
        // Resolves links, so a link and the device it leads to give one key; weakly_canonical also
        // accepts a path that does not exist.
        return "device " + std::filesystem::weakly_canonical(port->path, error).string();
    }
    // Scheme tcp, host HOST, port 9100 and an empty path give "tcp HOST 9100 ".
    return std::string(port->scheme) + " " + port->host + " " + std::to_string(port->tcpPort) +
           " " + port->path;
}

// Runs on several threads at once, so each call builds its own session over its own copy of the
// settings. The first two returns send nothing and leave asked false, with the reason as the
// reply.
Probe askStatus(const LibrarySettings& settings) {
    if (!settings.port) {
        return {false, std::nullopt, settings.port.Reason()};
    }
    if (SchemeOf(settings.port.Value()).answers == PortAnswers::Never) {
        return {false, std::nullopt, "a file has no status to ask; it was left untouched"};
    }
    PrinterSession session(
        [shared = std::make_shared<const LibrarySettings>(settings)] { return shared; }, &OpenPort);
    const Result<StatusAnswer> answer = session.QueryStatus(StatusQuery::OnLine);
    if (!answer) {
        // Asked but without an answer: online stays empty, which is not the same as false.
        return {true, std::nullopt, answer.Reason()};
    }
    // Only status 1 means online; another status is still an answer, with online false.
    return {true, answer->status == 1, answer->text};
}

// Each printer is asked once, and all of them at the same time.
void probeAll(Survey& survey) {
    // The port in use comes first, so when a mapping or device shares its key, the query runs with
    // the settings in use.
    std::vector<std::pair<const LibrarySettings*, Probe*>> wanted = {
        {&survey.inUse.settings, &survey.inUse.probe}};
    for (Port& port : survey.mappings) {
        wanted.emplace_back(&port.settings, &port.probe);
    }
    for (Device& device : survey.devices) {
        wanted.emplace_back(&device.settings, &device.probe);
    }
    std::map<std::string, std::shared_future<Probe>> asked;
    for (const auto& [settings, result] : wanted) {
        const std::string key = targetKey(settings->port);
        if (!key.empty() && !asked.contains(key)) {
            // The async policy starts a thread right away; a deferred task would only run at get,
            // one after another. async copies the settings for the thread, and share lets several
            // entries read one result.
            asked.emplace(key, std::async(std::launch::async, askStatus, *settings).share());
        }
    }
    // Waiting is a second loop because a get in the first would hold back the later queries until
    // the earlier ones had ended.
    for (const auto& [settings, result] : wanted) {
        // With an empty key askStatus is called directly and returns at once, as it tests the same
        // two conditions as targetKey.
        const std::string key = targetKey(settings->port);
        *result = key.empty() ? askStatus(*settings) : asked.at(key).get();
    }
}

// Without an entry of its own, COMn stands for /dev/ttyS(n-1).
std::optional<std::string> implicitName(const std::string& path,
                                        const std::vector<std::string>& mapped) {
    // An entry in [Portas] wins over the implicit name: if COM1 is mapped, even to another device,
    // /dev/ttyS0 is not given that name here.
    const std::optional<std::string> name = ComNameOfSerialLine(path);
    const bool hasEntry = name && std::ranges::any_of(mapped, [&](const std::string& key) {
                              return sameName(key, *name);
                          });
    return hasEntry ? std::nullopt : name;
}

// Gathers first and probes last. Mappings must be read before devices, because each device is
// matched against them.
Survey survey(const Invocation& run) {
    const ChosenSettings& chosen = run.Chosen();
    Survey found;
    // Otherwise iniPath is merely where the library would look first, and must not be shown as a
    // file that was read.
    if (chosen.iniFound) {
        found.iniPath = chosen.iniPath;
    }
    found.searched = chosen.searched;
    const LibrarySettings& inUse = run.Settings();
    // An unusable port has no text to show; its reason turns up in the probe.
    found.inUse = {inUse.portName, inUse.port ? inUse.port->text : "", inUse, {}};
    const IniFile ini(chosen.iniPath);
    if (chosen.iniFound) {
        found.ignored = ini.IgnoredLines();
    }
    const std::vector<std::string> keys = ini.ReadSection("Portas");
    for (const std::string& key : keys) {
        // Reading the settings once per key, with the key as the port, resolves each mapping the
        // way the library would.
        found.mappings.push_back(
            {key, ini.ReadString("Portas", key, ""), ReadLibrarySettings(chosen.iniPath, key), {}});
    }
    for (PrinterDevice& device : FindPrinterDevices()) {
        // Apart from the port, a device is probed with the settings in use. Its path is already
        // absolute, so the base folder "/" changes nothing.
        Device entry{device, AccessTo(device.path), {}, WithPortValue(inUse, device.path, "/"), {}};
        const std::string key = targetKey(entry.settings.port);
        for (const Port& port : found.mappings) {
            // Compared by target and not by text, so a mapping through a link is still listed
            // under its device.
            if (targetKey(port.settings.port) == key) {
                entry.ports.push_back(port.name);
            }
        }
        // This cannot repeat a name added above, as implicitName leaves out names that have an
        // entry.
        if (const auto name = implicitName(device.path, keys)) {
            entry.ports.push_back(*name);
        }
        found.devices.push_back(std::move(entry));
    }
    probeAll(found);
    return found;
}

JsonValue probeJson(const Probe& probe) {
    // Each inner pair starts with a string, so the library reads the braces as an object. A
    // printer that stays silent gives asked true, answered false, online null and the failure as
    // reply.
    return {{"asked", probe.asked},
            {"answered", probe.online.has_value()},
            {"online", JsonFlag(probe.online)},
            {"reply", JsonText(probe.reply)}};
}

// Without inUse the member is left out, as for the top-level port. The JSON type keeps insertion
// order, so in_use is set before probe.
JsonValue portJson(const Port& port, std::optional<bool> inUse) {
    JsonValue json = {{"name", JsonText(port.name)}, {"value", JsonText(port.value)}};
    if (inUse) {
        json["in_use"] = *inUse;
    }
    json["probe"] = probeJson(port.probe);
    return json;
}

// Turns the empty string that means unknown into a null in the JSON.
std::optional<std::string> known(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

JsonValue deviceJson(const Device& entry) {
    // Made an array explicitly: a default value would print as null, not [], when no name is
    // added.
    JsonValue ports = JsonValue::array();
    for (const std::string& name : entry.ports) {
        ports.push_back(JsonText(name));
    }
    return {{"path", JsonText(entry.device.path)},
            {"kind", JsonText(entry.device.kind)},
            {"maker", JsonOptionalText(known(entry.device.maker))},
            {"model", JsonOptionalText(known(entry.device.model))},
            {"ports", ports},
            {"may_open", entry.access.mayOpen},
            {"group", JsonOptionalText(known(entry.access.group))},
            {"in_group", entry.access.inGroup},
            {"probe", probeJson(entry.probe)}};
}

// Scripts read these words, so renaming one breaks them. Unreadable, like any value outside the
// enum, ends at the last return.
const char* whyName(IgnoredLine::Why why) {
    switch (why) {
    case IgnoredLine::Why::Unreadable:
        break;
    case IgnoredLine::Why::OutsideAnySection:
        return "outside_any_section";
    case IgnoredLine::Why::RepeatedKey:
        return "repeated_key";
    case IgnoredLine::Why::RepeatedSection:
        return "repeated_section";
    case IgnoredLine::Why::InRepeatedSection:
        return "in_repeated_section";
    case IgnoredLine::Why::NotAnEntry:
        return "not_an_entry";
    }
    return "unreadable";
}

JsonValue ignoredJson(const IgnoredLine& line) {
    return {
        {"line", line.number}, {"why", JsonText(whyName(line.why))}, {"name", JsonText(line.name)}};
}

void writeJson(std::ostream& out, const Survey& found) {
    JsonValue mappings = JsonValue::array();
    for (const Port& port : found.mappings) {
        // Compared without regard to case, so a port chosen as "com3" marks the entry "COM3".
        mappings.push_back(portJson(port, sameName(port.name, found.inUse.name)));
    }
    JsonValue devices = JsonValue::array();
    for (const Device& entry : found.devices) {
        devices.push_back(deviceJson(entry));
    }
    JsonValue searched = JsonValue::array();
    for (const std::string& folder : found.searched) {
        searched.push_back(JsonText(folder));
    }
    JsonValue ignored = JsonValue::array();
    for (const IgnoredLine& line : found.ignored) {
        ignored.push_back(ignoredJson(line));
    }
    // The members appear in this order, on one line closed by a newline.
    out << Dump({{"settings", JsonOptionalText(found.iniPath)},
                 {"ignored", ignored},
                 {"searched", searched},
                 {"port", portJson(found.inUse, std::nullopt)},
                 {"mappings", mappings},
                 {"devices", devices}})
        << '\n';
}

void writeProbe(std::ostream& out, const Probe& probe) {
    out << "    "
        << (!probe.asked   ? "not asked: "
            : probe.online ? "answers: "
                           : "no status: ")
        << probe.reply << '\n';
}

void writeDevice(std::ostream& out, const Device& entry) {
    out << "  " << entry.device.path << "  " << entry.device.kind;
    // An unknown maker or model leaves no gap, as its separator is dropped too.
    for (const std::string& detail : {entry.device.maker, entry.device.model}) {
        out << (detail.empty() ? "" : "  ") << detail;
    }
    // Two names give "  as COM1, COM5"; none gives nothing.
    for (std::size_t i = 0; i < entry.ports.size(); ++i) {
        out << (i == 0 ? "  as " : ", ") << entry.ports[i];
    }
    out << '\n';
    if (!entry.access.mayOpen) {
        out << "    may not open it: " << AccessAdvice(entry.access) << '\n';
    }
    writeProbe(out, entry.probe);
}

// The user's own text, as a terminal shows it safely: a control byte becomes '?'.
std::string shown(std::string text) {
    // The byte is taken as unsigned so that those from 0x80 up, the parts of UTF-8 letters, are
    // kept; as negative values they would fall below 0x20.
    std::ranges::replace_if(
        text, [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '?');
    return text;
}

std::string ignoredText(const IgnoredLine& line) {
    // Cleaned once here, before any of the messages puts it on the terminal.
    const std::string name = shown(line.name);
    switch (line.why) {
    case IgnoredLine::Why::Unreadable:
        break;
    case IgnoredLine::Why::OutsideAnySection:
        return name + ", a key before any section";
    case IgnoredLine::Why::RepeatedKey:
        return name + " again in its section: the first one is read";
    case IgnoredLine::Why::RepeatedSection:
        return "[" + name + "] again: only the first [" + name + "] is read";
    case IgnoredLine::Why::InRepeatedSection:
        return name + ", in a section read before";
    case IgnoredLine::Why::NotAnEntry:
        return "'" + name + "', neither a [section], a key=value nor a comment";
    }
    // Reached for Unreadable, which writeIgnored handles before it asks for line texts.
    return "";
}

void writeIgnored(std::ostream& out, const std::vector<IgnoredLine>& ignored) {
    if (ignored.empty()) {
        return;
    }
    // Unreadable concerns the whole file, so one sentence replaces the list of lines.
    if (ignored.front().why == IgnoredLine::Why::Unreadable) {
        out << "  it cannot be read (UTF-16 that is not sound, or no permission): the defaults "
               "apply\n";
        return;
    }
    out << "Ignored in the settings file (" << ignored.size()
        << (ignored.size() == 1 ? " line):\n" : " lines):\n");
    for (const IgnoredLine& line : ignored) {
        out << "  line " << line.number << ": " << ignoredText(line) << '\n';
    }
}

void writeList(std::ostream& out, const Survey& found) {
    out << "Settings: ";
    if (found.iniPath) {
        out << *found.iniPath << '\n';
        writeIgnored(out, found.ignored);
    } else {
        out << "none found, so the defaults apply; looked for VASKOR.INI in:\n";
        for (const std::string& folder : found.searched) {
            out << "  " << folder << '\n';
        }
    }
    out << "Port in use: " << found.inUse.settings.PortLabel() << '\n';
    writeProbe(out, found.inUse.probe);
    out << "\nPorts of [Portas]:" << (found.mappings.empty() ? " none\n" : "\n");
    for (const Port& port : found.mappings) {
        out << "  " << port.name << "  " << port.value << '\n';
        writeProbe(out, port.probe);
    }
    out << "\nDevices:" << (found.devices.empty() ? " none found\n" : "\n");
    for (const Device& entry : found.devices) {
        writeDevice(out, entry);
    }
}

} // namespace

// Ends with kDone even when no printer answers, because the answers are the content of the report
// and not its success.
int RunPorts(Invocation& run) {
    const Survey found = survey(run);
    if (run.Arguments().Has("json")) {
        writeJson(run.Out(), found);
    } else {
        writeList(run.Out(), found);
    }
    return kDone;
}

} // namespace vaskor::cli
