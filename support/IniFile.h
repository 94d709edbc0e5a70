// SPDX-License-Identifier: MIT
#pragma once
// INI files as the settings of the program and of the driver library
// use them: sections and keys compared without regard to case and to blanks around
// them, writes that keep every other line of the file as it was. A value may be put
// between double or single quotes, and be followed by a comment after a blank
// ("Velocidade=9600 ; 1200 to 230400"); a write keeps that comment. A leading UTF-8
// byte-order mark is skipped, and kept on writes; a file in UTF-16 with its byte-order
// mark (Notepad's "Unicode") is read as UTF-8 and saved in UTF-16 again.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Names of sections and keys as these files compare them: without regard to ASCII case.
bool SameIniName(std::string_view a, std::string_view b);

// A write the system refused; its text is "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
  public:
    explicit IniWriteError(const std::string& path);
};

// A line of a file that no reader sees, and why: what a reader of the file would otherwise
// take silently for a setting that does not count.
struct IgnoredLine {
    enum class Why {
        Unreadable,        // the whole file (line 0): UTF-16 that is not sound, or not readable
        OutsideAnySection, // a key before the first section
        RepeatedKey,       // a key again in its section: the first one is read
        RepeatedSection,   // a section again: the first of that name is read
        InRepeatedSection, // a key of such a section
        NotAnEntry,        // neither a section, a key=value, a comment nor blank
    };
    std::size_t number = 0; // counted from 1
    Why why = Why::NotAnEntry;
    std::string name; // the section or key, or for NotAnEntry the line, without blanks around
};

class IniFile {
  public:
    explicit IniFile(std::string path);
    // Text already at hand (data built into a program), read as a file of that name would
    // be. Such a file is only read: a write raises IniWriteError.
    static IniFile FromText(std::string name, std::string_view text);

    const std::string& path() const { return path_; }

    // The value of the key, or the default when the file, section or key is missing.
    // The file is read at the first call and kept: an object lives for one handler or
    // one library call, and reads several keys.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // The keys of the section, each once and in the file's order: those ReadString finds.
    // Empty when the file or the section is missing.
    std::vector<std::string> ReadSection(const std::string& section) const;

    // The names of the sections, each once and in the file's order, as written.
    std::vector<std::string> Sections() const;

    // Every line ReadString and ReadSection pass over, in the file's order.
    std::vector<IgnoredLine> IgnoredLines() const;

    // Writes the key, creating the file, section and key when missing. The file is read,
    // changed and saved under RewriteLock, so that saves by other programs at the same time
    // are kept; it is saved where it was found, through links, keeping its owner, group and
    // mode (see RewriteFile). Throws IniWriteError.
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) const;

    // Removes the key's line (the one ReadString finds), saved as WriteString saves. A
    // missing file, section or key leaves the file as it is. Throws IniWriteError.
    void DeleteKey(const std::string& section, const std::string& key) const;

  private:
    const std::vector<std::string>& lines() const;

    std::string path_;
    bool readOnly_ = false;
    mutable std::optional<std::vector<std::string>> lines_;
    mutable bool unreadable_ = false; // there, but not read whole
};
