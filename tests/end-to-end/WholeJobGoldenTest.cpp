// SPDX-License-Identifier: MIT
// The exact bytes and replies of every whole job, per printer profile, against the records
// kept in whole-jobs/: the library may be rebuilt inside as it likes, but what reaches the
// printer and what the caller is told change only on purpose. A missing record fails; the
// tests never write one (regenerate-whole-jobs.sh does, by hand, after a deliberate change).

#include "tests/common/TestFiles.h"
#include "tests/end-to-end/WholeJobs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vaskor::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

// The records that differ, a few at a time: the whole manifest is written beside the test
// for a closer look.
void expectSameRecords(const std::string& expected, const std::string& actual,
                       const fs::path& written) {
    const std::vector<std::string> want = lines(expected);
    const std::vector<std::string> got = lines(actual);
    EXPECT_EQ(want.size(), got.size()) << "records; this run's are in " << written;
    int shown = 0;
    for (std::size_t i = 0; i < std::min(want.size(), got.size()) && shown < 12; ++i) {
        if (want[i] != got[i]) {
            ADD_FAILURE() << "kept: " << want[i] << "\nnow:  " << got[i];
            ++shown;
        }
    }
    if (shown > 0) {
        ADD_FAILURE() << "this run's records are in " << written;
    }
}

class WholeJobs : public testing::TestWithParam<std::string> {};

TEST_P(WholeJobs, EveryJobSendsTheKeptBytesAndReply) {
    const fs::path golden = fs::path(WHOLE_JOBS_DIR) / (GetParam() + ".txt");
    ASSERT_TRUE(fs::exists(golden))
        << "record missing: " << golden << " (see tests/end-to-end/regenerate-whole-jobs.sh)";
    const std::string actual =
        Manifest(EntryPointJobs(GetParam())) + Manifest(ToolJobs(GetParam(), VASKOR_CLI));
    const fs::path written = fs::current_path() / (GetParam() + ".actual.txt");
    WriteFile(written, actual);
    expectSameRecords(ReadFile(golden), actual, written);
}

INSTANTIATE_TEST_SUITE_P(Profiles, WholeJobs, testing::ValuesIn(BuiltInProfileNames()),
                         [](const testing::TestParamInfo<std::string>& profile) {
                             return profile.param;
                         });

} // namespace
} // namespace vaskor::test
