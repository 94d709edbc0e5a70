// SPDX-License-Identifier: MIT
// Settings files read, written and read again. Whatever the file held, a written value
// reads back, every other entry keeps its value, a second save of the same value changes
// nothing, and a refused write leaves the file as it was. A file marked as UTF-16 is read
// as its text, and stays UTF-16; one that is no sound UTF-16 is never overwritten.

#include "fuzz/FuzzSupport.h"
#include "support/IniFile.h"
#include "support/Utf16.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

// A folder of this process's own, in memory where the system has one: saves sync the disk.
const std::string& SettingsPath() {
    static const std::string path = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string folder = (base / "vaskor-fuzz-XXXXXX").string();
        Check(mkdtemp(folder.data()) != nullptr, "a temporary folder can be made",
              [&] { return folder; });
        static const fs::path made = folder;
        std::atexit([] { fs::remove_all(made); });
        return (made / "VASKOR.INI").string();
    }();
    return path;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Store(const std::string& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view name) {
    while (!name.empty() && IsBlank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && IsBlank(name.back())) {
        name.remove_suffix(1);
    }
    return name;
}

// Names compare without regard to ASCII case and to blanks around them.
bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

struct Entry {
    std::string section, key;
};

// Every "[section]" and "key=" the file seems to hold, found the simplest way. A name
// that is no entry just reads the default before and after: the check holds either way.
std::vector<Entry> SeemingEntries(std::string_view contents) {
    std::vector<Entry> entries;
    std::string section;
    while (!contents.empty()) {
        const std::size_t end = std::min(contents.find('\n'), contents.size());
        const std::string_view line = contents.substr(0, end);
        contents.remove_prefix(std::min(end + 1, contents.size()));
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.starts_with('[') && trimmed.find(']') != trimmed.npos) {
            section = trimmed.substr(1, trimmed.find(']') - 1);
        } else if (const std::size_t equals = line.find('='); equals != line.npos) {
            entries.push_back({section, std::string(line.substr(0, equals))});
        }
    }
    return entries;
}

// What a write refuses: a line break anywhere, or a name that would read as something else;
// in a UTF-16 file, anything that is not UTF-8 text.
bool Refusable(std::string_view section, std::string_view key, std::string_view value, bool utf16) {
    using vaskor::fuzz::IsUtf8;
    const bool text = IsUtf8(section) && IsUtf8(key) && IsUtf8(value);
    section = Trimmed(section);
    key = Trimmed(key);
    return value.find_first_of("\r\n") != value.npos || key.find_first_of("\r\n=[") != key.npos ||
           key.starts_with(';') || key.starts_with('#') ||
           section.find_first_of("\r\n]") != section.npos || (utf16 && !text);
}

// The text the file holds: its bytes or, behind a UTF-16 byte order mark, those in UTF-8;
// nothing when they are no sound UTF-16.
std::optional<std::string> TextOf(std::string_view contents) {
    const std::optional<vaskor::Utf16Order> order = vaskor::Utf16ByteOrderMark(contents);
    return order ? vaskor::Utf8FromUtf16(contents, *order) : std::string(contents);
}

constexpr char kDefault[] = "\x01 absent";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const std::size_t sectionLength = input.Byte() % 16, keyLength = input.Byte() % 16;
    const std::size_t valueLength = input.Byte() % 64;
    const std::string section(input.Take(sectionLength)), key(input.Take(keyLength));
    const std::string value(input.Take(valueLength));
    const std::string_view contents = input.Rest();

    const std::string& path = SettingsPath();
    Store(path, contents);
    const std::optional<vaskor::Utf16Order> utf16 = vaskor::Utf16ByteOrderMark(contents);
    const std::optional<std::string> text = TextOf(contents);
    if (!text) {
        bool refused = false;
        try {
            IniFile(path).WriteString(section, key, value);
        } catch (const IniWriteError&) {
            refused = true;
        }
        Check(refused && Contents(path) == contents, "a file that cannot be read is kept as it is");
        return 0;
    }
    std::vector<Entry> others = SeemingEntries(*text);
    std::erase_if(others, [&](const Entry& entry) {
        return SameName(entry.section, section) && SameName(entry.key, key);
    });
    std::vector<std::string> before;
    const IniFile original(path);
    for (const Entry& entry : others) {
        before.push_back(original.ReadString(entry.section, entry.key, kDefault));
    }

    const IniFile settings(path);
    try {
        settings.WriteString(section, key, value);
    } catch (const IniWriteError&) {
        Check(Refusable(section, key, value, utf16.has_value()),
              "only entries that would break the file are refused",
              [&] { return Escaped(section) + " / " + Escaped(key) + " = " + Escaped(value); });
        Check(Contents(path) == contents, "a refused write leaves the file as it was");
        return 0;
    }
    Check(!Refusable(section, key, value, utf16.has_value()),
          "an entry that would break the file is refused",
          [&] { return Escaped(section) + " / " + Escaped(key) + " = " + Escaped(value); });
    Check(settings.ReadString(section, key, kDefault) == value, "the writer reads its value back",
          [&] { return Escaped(value); });
    const std::string written = Contents(path);
    const IniFile reread(path);
    Check(reread.ReadString(section, key, kDefault) == value, "a written value reads back",
          [&] { return Escaped(value) + " from " + Escaped(written); });
    for (std::size_t i = 0; i < others.size(); ++i) {
        Check(reread.ReadString(others[i].section, others[i].key, kDefault) == before[i],
              "every other entry keeps its value", [&] {
                  return Escaped(others[i].section) + " / " + Escaped(others[i].key) + " in " +
                         Escaped(written);
              });
    }
    Check(contents.starts_with("\xEF\xBB\xBF") == written.starts_with("\xEF\xBB\xBF") &&
              vaskor::Utf16ByteOrderMark(written) == utf16,
          "a byte-order mark is kept, and none is added");
    IniFile(path).WriteString(section, key, value);
    Check(Contents(path) == written, "saving the same value again changes nothing",
          [&] { return Escaped(written); });
    return 0;
}
