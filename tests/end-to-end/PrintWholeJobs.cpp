// SPDX-License-Identifier: MIT
// Prints the records of every whole job under a printer profile, as whole-jobs/ keeps them;
// with --bytes DIR, also writes each job's bytes to a file of its own there, so that two
// builds' bytes can be compared job by job (cmp, or the virtual printer's transcript).
//   print_whole_jobs PROFILE VASKOR [--bytes DIR]
//   print_whole_jobs --profiles

#include "tests/common/TestFiles.h"
#include "tests/end-to-end/WholeJobs.h"

#include <algorithm>
#include <iostream>

int main(int argc, char** argv) {
    using namespace vaskor::test;
    if (argc == 2 && std::string(argv[1]) == "--profiles") {
        for (const std::string& profile : BuiltInProfileNames()) {
            std::cout << profile << '\n';
        }
        return 0;
    }
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--bytes")) {
        std::cerr << "usage: print_whole_jobs PROFILE VASKOR [--bytes DIR] | --profiles\n";
        return 2;
    }
    std::vector<JobRecord> records = EntryPointJobs(argv[1]);
    std::ranges::move(ToolJobs(argv[1], argv[2]), std::back_inserter(records));
    std::cout << Manifest(records);
    if (argc == 5) {
        const std::filesystem::path folder = argv[4];
        std::filesystem::create_directories(folder);
        for (const JobRecord& record : records) {
            std::string name = record.name;
            std::ranges::replace(name, '/', '_');
            std::ranges::replace(name, ' ', '_');
            WriteFile(folder / (name + ".bin"), record.bytes);
        }
    }
    return 0;
}
