// SPDX-License-Identifier: MIT
// arquivo: naming a FIFO, which another program reads: a port like any other, with its
// deadline, and never a signal that ends the caller.

#include "TestFiles.h"
#include "TestPrinters.h"
#include "Vaskor_Declaracoes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::test {
namespace {

class FifoPort : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        ini_.Write("[Sistema]\nPorta=COM2\n[Portas]\nCOM2=arquivo:" + fifo_ +
                   "\n[Impressora]\nTempoEscrita=200\n");
    }

    // Runs the call; if it has not returned after a while, a reader is opened so that a
    // call stuck in open() comes back and the test can end.
    CallAnswer CallWithoutHanging(const std::function<int32_t()>& call) {
        auto result = std::async(std::launch::async, CallAndReply, call);
        if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "the call did not return";
            const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            result.wait();
            close(reader);
        }
        return result.get();
    }

    TemporaryFolder folder_;
    IniBesideExecutable ini_;
    std::string fifo_ = folder_.File("impressora.fifo");
};

TEST_F(FifoPort, AFifoNobodyReadsGivesZeroAtOnce) {
    const CallAnswer answer = CallWithoutHanging(Vaskor_AcionaGaveta);
    EXPECT_EQ(answer.result, 0);
    EXPECT_NE(answer.reply.find("nenhum programa le"), std::string::npos) << answer.reply;
}

TEST_F(FifoPort, BytesReachTheReader) {
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const CallAnswer answer = CallWithoutHanging(Vaskor_AcionaGaveta);
    EXPECT_EQ(answer.result, 1) << answer.reply;
    char bytes[8] = {};
    EXPECT_EQ(read(reader, bytes, sizeof bytes), 5);
    close(reader);
}

TEST_F(FifoPort, AReaderThatStopsReadingStallsTheWriteUntilTheDeadline) {
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string job(1 << 20, 'x');
    const CallAnswer answer = CallWithoutHanging(
        [&] { return Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())); });
    EXPECT_EQ(answer.result, 0);
    EXPECT_NE(answer.reply.find("nao recebeu dados por 200 ms"), std::string::npos) << answer.reply;
    close(reader);
}

// Without care, the write after the reader left raises SIGPIPE and ends this program.
TEST_F(FifoPort, AReaderThatLeavesMidJobGivesZeroAndNoSignal) {
    ini_.Write("[Sistema]\nPorta=COM2\n[Portas]\nCOM2=arquivo:" + fifo_ +
               "\n[Impressora]\nTempoEscrita=60000\n");
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string job(1 << 20, 'x'); // more than the FIFO holds: the write waits
    auto result = std::async(std::launch::async, CallAndReply, [&] {
        return Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size()));
    });
    pollfd entry{reader, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, 5000), 1); // the library has the FIFO open and is writing
    close(reader);
    const CallAnswer answer = result.get();
    EXPECT_EQ(answer.result, 0);
    EXPECT_NE(answer.reply.find("fechou"), std::string::npos) << answer.reply;
}

} // namespace
} // namespace vaskor::test
