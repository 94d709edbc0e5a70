#include "ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string trim(std::string_view text) {
    const auto isBlank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && isBlank(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

bool sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

struct Lines {
    std::vector<std::string> text;
    bool crlf = false; // kept as found, so a file edited on Windows stays a Windows file
};

Lines readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Lines lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            lines.crlf = lines.crlf || lines.text.empty();
        }
        lines.text.push_back(std::move(line));
    }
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

struct Entry {
    std::string key;
    std::string value;
};

std::optional<Entry> keyValue(const std::string& line) {
    const std::string text = trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') {
        return std::nullopt;
    }
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    return Entry{trim(std::string_view(text).substr(0, equals)),
                 trim(std::string_view(text).substr(equals + 1))};
}

// A value kept between quotes keeps its surrounding blanks.
std::string unquote(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string quoteIfNeeded(const std::string& value) {
    const bool needsQuotes = !value.empty() && (value != trim(value) || value.front() == '"');
    return needsQuotes ? '"' + value + '"' : value;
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
            inSection = sameName(*name, section);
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
        if (const auto entry = keyValue(lines[i]); entry && sameName(entry->key, key)) {
            where.keyLine = i;
            return where;
        }
    }
    return where;
}

void replaceFile(const std::string& path, const std::string& content) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        throw ProfileWriteError(path);
    }
    struct stat original {};
    const mode_t mode = stat(path.c_str(), &original) == 0 ? (original.st_mode & 07777) : 0644;
    bool written = fchmod(fd, mode) == 0;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = written && fsync(fd) == 0;
    written = (close(fd) == 0) && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        throw ProfileWriteError(path);
    }
}

} // namespace

ProfileWriteError::ProfileWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

const std::vector<std::string>& ProfileFile::lines() const {
    if (!lines_) {
        lines_ = readLines(path_).text;
    }
    return *lines_;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    const auto& lines = this->lines();
    const Location where = locate(lines, section, key);
    if (!where.keyLine) {
        return defaultValue;
    }
    return unquote(keyValue(lines[*where.keyLine])->value);
}

void ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) const {
    // A line break would split the entry and change what the file says.
    if (value.find_first_of("\r\n") != std::string::npos ||
        key.find_first_of("\r\n=[") != std::string::npos ||
        section.find_first_of("\r\n]") != std::string::npos) {
        throw ProfileWriteError(path_);
    }
    // Renaming would get round a file the user made read-only.
    if (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0) {
        throw ProfileWriteError(path_);
    }
    auto [lines, crlf] = readLines(path_);
    const std::string entry = key + "=" + quoteIfNeeded(value);
    const Location where = locate(lines, section, key);
    if (where.keyLine) {
        lines[*where.keyLine] = entry;
    } else if (where.sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*where.sectionEnd), entry);
    } else {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::ostringstream content;
    for (const auto& line : lines) {
        content << line << (crlf ? "\r\n" : "\n");
    }
    replaceFile(path_, content.str());
    lines_ = std::move(lines);
}
