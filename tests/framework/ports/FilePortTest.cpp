// SPDX-License-Identifier: MIT
// arquivo: ports opened by several senders at once: each job reaches the reader whole, one
// after the other, as a serial line or a USB printer takes one sender at a time.

#include "framework/ports/Ports.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vaskor {
namespace {

using namespace std::chrono_literals;

PortTarget FileTarget(const std::string& path) {
    return ParseFileValue("arquivo:" + path, "/").Value();
}

// Everything the FIFO carries until count bytes came, or nothing more came for a minute:
// generous, since a loaded two-core machine may keep the senders waiting their turn.
std::string ReadFifo(int fd, std::size_t count) {
    std::string bytes;
    char buffer[65536];
    pollfd ready{fd, POLLIN, 0};
    while (bytes.size() < count && poll(&ready, 1, 60000) > 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
    return bytes;
}

// The lengths of the runs of one byte: each job is a run of its own letter.
std::vector<std::size_t> Runs(const std::string& bytes) {
    std::vector<std::size_t> runs;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_not_of(bytes[at], at), bytes.size());
        runs.push_back(end - at);
        at = end;
    }
    return runs;
}

// Each job is four times what a FIFO holds, so it goes in many writes while the reader
// drains it: without one sender at a time, the writes of the others come in between.
TEST(FilePort, JobsSentAtOnceToAFifoArriveWholeOneAfterAnother) {
    constexpr std::size_t kJob = 256 * 1024;
    constexpr int kSenders = 6;
    const test::TemporaryFolder folder;
    const std::string fifo = folder.File("impressora.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&fifo, i] {
            const OpenedPort port = OpenFilePort(FileTarget(fifo), {.writeTimeout = 60s});
            ASSERT_TRUE(port) << port.Reason();
            const Result<> sent = port.Value()->Write(std::string(kJob, char('a' + i)));
            EXPECT_TRUE(sent) << sent.Reason();
        });
    }
    const std::string received = ReadFifo(reader, kJob * kSenders);
    for (std::thread& sender : senders) {
        sender.join();
    }
    close(reader);
    EXPECT_EQ(received.size(), kJob * kSenders);
    EXPECT_EQ(Runs(received), std::vector<std::size_t>(kSenders, kJob));
}

// A sender that never lets go (a program stuck in the middle of its job) holds the next one
// up no longer than its write timeout, for a capture file as for a FIFO.
TEST(FilePort, TheNextSenderWaitsNoLongerThanTheWriteTimeout) {
    const test::TemporaryFolder folder;
    const std::string capture = folder.File("captura.bin");
    const OpenedPort first = OpenFilePort(FileTarget(capture), {.writeTimeout = 200ms});
    ASSERT_TRUE(first) << first.Reason();
    const OpenedPort second = OpenFilePort(FileTarget(capture), {.writeTimeout = 200ms});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.Error().cause, Cause::PrinterBusy);
    EXPECT_EQ(second.Reason(), "o arquivo " + capture +
                                   " recebe o trabalho de outro programa ha mais de 200 ms; "
                                   "tente de novo");
}

} // namespace
} // namespace vaskor
