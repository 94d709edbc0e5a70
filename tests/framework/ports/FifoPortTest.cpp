// SPDX-License-Identifier: MIT
// arquivo: naming a FIFO, which another program reads: a port like any other, with its
// deadline, and never a signal that ends the caller.

#include "tests/common/TestFiles.h"
#include "tests/framework/ports/PortChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

const std::string_view kDrawerPulse = "\x1B\x70\x00\x19\xFA"sv;

class FifoPort : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0); }

    int OpenReader() const { return open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    PortTarget Target() const { return ParsePortValue("arquivo:" + fifo_, {}).Value(); }

    // Sends as one call does; if that has not returned after a while, a reader is opened so
    // that a call stuck in open() comes back and the test can end.
    Result<> SendWithoutHanging(std::string_view bytes, std::chrono::milliseconds writeTimeout) {
        auto sent = std::async(std::launch::async, [&] {
            return SendThrough(Target(), bytes, {.writeTimeout = writeTimeout});
        });
        if (sent.wait_for(5s) == std::future_status::timeout) {
            ADD_FAILURE() << "the call did not return";
            const int reader = OpenReader();
            sent.wait();
            close(reader);
        }
        return sent.get();
    }

    TemporaryFolder folder_;
    std::string fifo_ = folder_.File("impressora.fifo");
};

TEST_F(FifoPort, AFifoNobodyReadsFailsAtOnce) {
    EXPECT_TRUE(FailsSaying(SendWithoutHanging(kDrawerPulse, 200ms), "nenhum programa le"));
}

TEST_F(FifoPort, BytesReachTheReader) {
    const int reader = OpenReader();
    ASSERT_GE(reader, 0);
    const Result<> sent = SendWithoutHanging(kDrawerPulse, 200ms);
    EXPECT_TRUE(sent) << sent.Error().Reply();
    std::string bytes(16, '\0');
    bytes.resize(std::size_t(std::max<ssize_t>(read(reader, bytes.data(), bytes.size()), 0)));
    EXPECT_EQ(bytes, kDrawerPulse);
    close(reader);
}

TEST_F(FifoPort, AReaderThatStopsReadingStallsTheWriteUntilTheDeadline) {
    const int reader = OpenReader();
    const std::string job(1 << 20, 'x');
    EXPECT_TRUE(FailsSaying(SendWithoutHanging(job, 200ms), "nao recebeu dados por 200 ms"));
    close(reader);
}

// Without care, the write after the reader left raises SIGPIPE and ends this program.
TEST_F(FifoPort, AReaderThatLeavesMidJobFailsAndRaisesNoSignal) {
    const int reader = OpenReader();
    const std::string job(1 << 20, 'x'); // more than the FIFO holds: the write waits
    auto sent = std::async(std::launch::async,
                           [&] { return SendThrough(Target(), job, {.writeTimeout = 60s}); });
    pollfd entry{reader, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, 5000), 1); // the port is open and being written
    close(reader);
    EXPECT_TRUE(FailsSaying(sent.get(), "fechou"));
}

} // namespace
} // namespace vaskor::test
