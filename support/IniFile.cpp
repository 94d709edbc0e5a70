// SPDX-License-Identifier: MIT
#include "support/IniFile.h"

#include "support/FileRewrite.h"
#include "support/Utf16.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

struct Lines {
    std::vector<std::string> text;
    bool crlf = false;          // kept as found, so a file edited on Windows stays a Windows file
    bool byteOrderMark = false; // kept too: some Windows editors add one
    std::optional<vaskor::Utf16Order> utf16; // and so is UTF-16, as Notepad saves "Unicode"
    bool unreadable = false;                 // there, but not read whole
};

Lines readLines(std::istream& in) {
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        if (lines.text.empty() && line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
            lines.byteOrderMark = true;
        }
        // The first line tells the file's line end. A carriage return that is no part of
        // it stays with its line, so a save rewrites every other line as it was; names and
        // values are read without blanks around them, carriage returns included.
        if (lines.text.empty()) {
            lines.crlf = line.ends_with('\r');
        }
        if (lines.crlf && line.ends_with('\r')) {
            line.pop_back();
        }
        lines.text.push_back(std::move(line));
    }
    lines.unreadable = in.bad();
    return lines;
}

Lines unreadable() {
    Lines lines;
    lines.unreadable = true;
    return lines;
}

Lines readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        std::error_code error;
        return std::filesystem::exists(path, error) || error ? unreadable() : Lines{};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return unreadable();
    }
    const std::optional<vaskor::Utf16Order> order = vaskor::Utf16ByteOrderMark(bytes);
    const std::optional<std::string> text =
        order ? vaskor::Utf8FromUtf16(bytes, *order) : std::optional(bytes);
    if (!text) {
        return unreadable();
    }
    std::istringstream utf8(*text);
    Lines lines = readLines(utf8);
    lines.utf16 = order;
    return lines;
}

// "[name]" gives name; any other line gives nothing.
std::optional<std::string> sectionName(const std::string& line) {
    const std::string text = trim(line);
    if (text.size() < 2 || text.front() != '[') {
        return std::nullopt;
    }
    const auto close = text.find(']');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    return trim(std::string_view(text).substr(1, close - 1));
}

bool isCommentMark(char c) {
    return c == ';' || c == '#';
}

// A comment after a value starts at a ';' or '#' with a blank before it; without the
// blank the mark is part of the value, as in a path.
std::size_t commentStart(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (isCommentMark(text[i]) && isBlank(text[i - 1])) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool needsQuotes(std::string_view value) {
    return !value.empty() && (value != trim(value) || value.front() == '"' ||
                              value.front() == '\'' || commentStart(value) != value.npos);
}

// What follows a value on its line: nothing, or blanks and a comment, kept on rewrites.
struct Value {
    std::string text;
    std::string comment;
};

bool blankOrComment(std::string_view rest) {
    const auto first = rest.find_first_not_of(" \t\r");
    return first == rest.npos || (first > 0 && isCommentMark(rest[first]));
}

// A value between a pair of quotes keeps its blanks and marks; the last closing quote
// that only blanks or a comment follow ends it, so every written value reads back.
std::optional<Value> quotedValue(std::string_view text) {
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) {
        return std::nullopt;
    }
    for (std::size_t close = text.size() - 1; close > 0; --close) {
        const std::string_view rest = text.substr(close + 1);
        if (text[close] == text.front() && blankOrComment(rest)) {
            return Value{std::string(text.substr(1, close - 1)),
                         trim(rest).empty() ? std::string() : std::string(rest)};
        }
    }
    return std::nullopt;
}

Value parseValue(std::string_view raw) {
    const auto start = std::min(raw.find_first_not_of(" \t\r"), raw.size());
    if (auto quoted = quotedValue(raw.substr(start))) {
        return *quoted;
    }
    const std::size_t comment = commentStart(raw);
    if (comment == raw.npos) {
        return {trim(raw), {}};
    }
    std::string text = trim(raw.substr(0, comment));
    const std::size_t valueEnd = text.empty() ? 0 : start + text.size();
    return {std::move(text), std::string(raw.substr(valueEnd))};
}

struct Entry {
    std::string key;
    Value value;
};

std::optional<Entry> keyValue(const std::string& line) {
    const std::string text = trim(line);
    if (text.empty() || isCommentMark(text.front())) {
        return std::nullopt;
    }
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    return Entry{trim(std::string_view(text).substr(0, equals)),
                 parseValue(std::string_view(text).substr(equals + 1))};
}

std::string entryLine(const std::string& key, const std::string& value, const std::string& comment,
                      char quote = '"') {
    return key + "=" + (needsQuotes(value) ? quote + value + quote : value) + comment;
}

bool readsBack(const std::string& line, const std::string& value) {
    const auto entry = keyValue(line);
    return entry && entry->value.text == value;
}

// The key's line keeping the comment that followed its old value. A quote in that comment
// could read as the end of a quoted value: the other quote is used then, and where both
// would, the comment moves to a line of its own above the key, so that nothing is lost.
std::vector<std::string> entryKeepingComment(const std::string& key, const std::string& value,
                                             const std::string& comment) {
    for (const char quote : {'"', '\''}) {
        if (std::string line = entryLine(key, value, comment, quote); readsBack(line, value)) {
            return {std::move(line)};
        }
    }
    return {trim(comment), entryLine(key, value, {})};
}

// Where the key's line is, or where a new key of the section goes.
struct Location {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> sectionEnd; // one past the section's last non-blank line
};

Location locate(const std::vector<std::string>& lines, const std::string& section,
                const std::string& key) {
    Location where;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inSection) {
                break;
            }
            inSection = SameIniName(*name, section);
            if (inSection) {
                where.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!trim(lines[i]).empty()) {
            where.sectionEnd = i + 1;
        }
        if (const auto entry = keyValue(lines[i]); entry && SameIniName(entry->key, key)) {
            where.keyLine = i;
            return where;
        }
    }
    return where;
}

// The lines as they were read: line ends and byte-order mark kept.
void save(const std::string& path, const Lines& lines) {
    std::ostringstream content;
    if (lines.byteOrderMark) {
        content << kByteOrderMark;
    }
    for (const auto& line : lines.text) {
        content << line << (lines.crlf ? "\r\n" : "\n");
    }
    const std::optional<std::string> bytes =
        lines.utf16 ? vaskor::Utf16FromUtf8(content.str(), *lines.utf16) : content.str();
    if (!bytes || !RewriteFile(path, *bytes)) {
        throw IniWriteError(path);
    }
}

} // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile IniFile::FromText(std::string name, std::string_view text) {
    IniFile file(std::move(name));
    std::istringstream in{std::string(text)};
    file.lines_ = readLines(in).text;
    file.readOnly_ = true;
    return file;
}

const std::vector<std::string>& IniFile::lines() const {
    if (!lines_) {
        Lines read = readLines(path_);
        unreadable_ = read.unreadable;
        lines_ = std::move(read.text);
    }
    return *lines_;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const auto& lines = this->lines();
    const Location where = locate(lines, trim(section), trim(key));
    if (!where.keyLine) {
        return defaultValue;
    }
    return keyValue(lines[*where.keyLine])->value.text;
}

std::vector<std::string> IniFile::ReadSection(const std::string& sectionGiven) const {
    const std::string section = trim(sectionGiven);
    std::vector<std::string> keys;
    bool inSection = false;
    for (const std::string& line : lines()) {
        if (const auto name = sectionName(line)) {
            if (inSection) {
                break;
            }
            inSection = SameIniName(*name, section);
            continue;
        }
        const auto entry = inSection ? keyValue(line) : std::nullopt;
        if (entry && std::ranges::none_of(keys, [&](const std::string& key) {
                return SameIniName(key, entry->key);
            })) {
            keys.push_back(entry->key);
        }
    }
    return keys;
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const std::string& line : lines()) {
        const auto name = sectionName(line);
        if (name && std::ranges::none_of(
                        names, [&](const std::string& seen) { return SameIniName(seen, *name); })) {
            names.push_back(*name);
        }
    }
    return names;
}

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::any_of(names,
                               [&](const std::string& seen) { return SameIniName(seen, name); });
}

// The reading of locate() and ReadSection() over the whole file: the first section of a
// name, and the first key of a name within it.
class IgnoredLinesScan {
  public:
    void Line(std::size_t number, const std::string& line) {
        if (const auto name = sectionName(line)) {
            section(number, *name);
        } else if (const auto entry = keyValue(line)) {
            key(number, entry->key);
        } else if (const std::string text = trim(line); !text.empty() && !isCommentMark(text[0])) {
            found_.push_back({number, IgnoredLine::Why::NotAnEntry, text});
        }
    }

    std::vector<IgnoredLine> Found() && { return std::move(found_); }

  private:
    void section(std::size_t number, const std::string& name) {
        inSection_ = true;
        repeated_ = holds(sections_, name);
        if (repeated_) {
            found_.push_back({number, IgnoredLine::Why::RepeatedSection, name});
            return;
        }
        sections_.push_back(name);
        keys_.clear();
    }

    void key(std::size_t number, const std::string& name) {
        using Why = IgnoredLine::Why;
        if (!inSection_ || repeated_ || holds(keys_, name)) {
            const Why why = !inSection_ ? Why::OutsideAnySection
                            : repeated_ ? Why::InRepeatedSection
                                        : Why::RepeatedKey;
            found_.push_back({number, why, name});
            return;
        }
        keys_.push_back(name);
    }

    std::vector<std::string> sections_;
    std::vector<std::string> keys_; // of the section being read
    bool inSection_ = false;
    bool repeated_ = false; // the section being read repeats one
    std::vector<IgnoredLine> found_;
};

} // namespace

std::vector<IgnoredLine> IniFile::IgnoredLines() const {
    const std::vector<std::string>& all = lines();
    if (unreadable_) {
        return {{0, IgnoredLine::Why::Unreadable, {}}};
    }
    IgnoredLinesScan scan;
    for (std::size_t i = 0; i < all.size(); ++i) {
        scan.Line(i + 1, all[i]);
    }
    return std::move(scan).Found();
}

void IniFile::WriteString(const std::string& sectionGiven, const std::string& keyGiven,
                          const std::string& value) const {
    // Names are looked up trimmed, so they are written trimmed.
    const std::string section = trim(sectionGiven);
    const std::string key = trim(keyGiven);
    // A line break would split the entry and change what the file says; a key read as a
    // comment would never read back.
    if (readOnly_ || value.find_first_of("\r\n") != std::string::npos ||
        key.find_first_of("\r\n=[") != std::string::npos ||
        (!key.empty() && isCommentMark(key.front())) ||
        section.find_first_of("\r\n]") != std::string::npos) {
        throw IniWriteError(path_);
    }
    const std::optional<RewriteLock> lock = RewriteLock::Take(path_);
    if (!lock) {
        throw IniWriteError(path_);
    }
    Lines file = readLines(path_);
    std::vector<std::string>& lines = file.text;
    // The file is saved whole from what was read: one not read whole would lose the rest.
    if (file.unreadable) {
        throw IniWriteError(path_);
    }
    const Location where = locate(lines, section, key);
    if (where.keyLine) {
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(*where.keyLine);
        std::vector<std::string> entry =
            entryKeepingComment(key, value, keyValue(*at)->value.comment);
        *at = std::move(entry.back());
        lines.insert(at, entry.begin(), entry.end() - 1);
    } else if (where.sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*where.sectionEnd),
                     entryLine(key, value, {}));
    } else {
        lines.push_back("[" + section + "]");
        lines.push_back(entryLine(key, value, {}));
    }
    save(path_, file);
    lines_ = std::move(lines);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) const {
    const std::optional<RewriteLock> lock = readOnly_ ? std::nullopt : RewriteLock::Take(path_);
    if (!lock) {
        throw IniWriteError(path_);
    }
    Lines file = readLines(path_);
    // As for a write: a file not read whole would lose the rest.
    if (file.unreadable) {
        throw IniWriteError(path_);
    }
    const Location where = locate(file.text, trim(section), trim(key));
    if (!where.keyLine) {
        return;
    }
    file.text.erase(file.text.begin() + static_cast<std::ptrdiff_t>(*where.keyLine));
    save(path_, file);
    lines_ = std::move(file.text);
}
