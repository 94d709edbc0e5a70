// SPDX-License-Identifier: MIT
#pragma once
// Every whole job the library and vaskor send, recorded per printer profile: each entry
// point with values that print and values that are refused, every example fiscal document
// complete and summarised on every paper, pictures and the logo atop a receipt, and vaskor's
// commands. A record is the call's result, the length and digest of the exact bytes that
// reached the port, and the reply, so that a change of one byte or one word shows.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vaskor::test {

struct JobRecord {
    std::string name; // "48x576/EnviaBufferFormatado/PC850-all"
    int result = 0;   // the entry point's value, or vaskor's exit status
    std::string bytes;
    std::string reply; // Vaskor_RetornoImpressora, or what vaskor wrote
};

// The built-in printer profiles, in the data file's order.
std::vector<std::string> BuiltInProfileNames();

// Every job under the profile, through the entry points; the settings file beside this
// executable is written for each paper and removed afterwards. Runs in a folder of its
// own, where the fixtures are copied under short relative names, so that the replies do
// not depend on where the repository lives.
std::vector<JobRecord> EntryPointJobs(const std::string& profile);

// vaskor's commands under the profile, the tool run as a process against a settings file
// of its own.
std::vector<JobRecord> ToolJobs(const std::string& profile, const std::string& vaskorPath);

// One line per record: name, result, byte count, digest and the reply with control
// characters escaped.
std::string Manifest(const std::vector<JobRecord>& records);

} // namespace vaskor::test
