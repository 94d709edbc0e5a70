// SPDX-License-Identifier: MIT
// Ports kept open between calls, as the entry points keep them, against real peers: a
// serial line stays the program's until idle and is then given back as found; calls share
// one network connection; a kept port whose printer went is opened again, or fails as a
// first call would.

#include "framework/ports/PortKeeper.h"
#include "tests/framework/ports/PortChecks.h"
#include "tests/framework/printers/StandInPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vaskor::test {
namespace {

using namespace std::chrono_literals;

const std::string kCut("\x1D\x56\x41\x00", 4);

// What happens once a kept port has been idle for its time, waited for.
bool eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!holds() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return holds();
}

bool exclusive(const std::string& path) {
    const int other = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int exclusive = 1;
    ioctl(other, TIOCGEXCL, &exclusive);
    close(other);
    return exclusive != 0;
}

// Kept between calls, the line stays the program's (locked, exclusive, in raw mode) until
// it has been idle for TempoPortaAberta; then it is given back as it was found.
TEST(KeptPort, ASerialLineIsTheProgramsUntilIdleThenGivenBackAsFound) {
    PtyPrinter printer;
    termios found = printer.LineNow();
    found.c_lflag |= ICANON | ISIG;
    printer.SetLine(found);
    printer.Responder().SetAnswers({0x12, 0x12, ""});
    printer.Start();
    PortSession com3("COM3", printer.SlavePath(), KeepingPortsOpen(&OpenPort));
    com3.settings.keepOpen = 200ms;
    ASSERT_TRUE(AnswersWith(com3.session.QueryStatus(StatusQuery::OnLine), 1));
    ASSERT_TRUE(com3.session.Cut(1));
    EXPECT_TRUE(exclusive(printer.SlavePath()));
    EXPECT_FALSE(printer.LineNow().c_lflag & ICANON);
    const int other = open(printer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "another program finds the port in use";
    close(other);
    EXPECT_TRUE(eventually([&] { return !exclusive(printer.SlavePath()); }));
    EXPECT_EQ(printer.LineNow().c_lflag & (ICANON | ISIG), found.c_lflag & (ICANON | ISIG));
    EXPECT_EQ(printer.Bytes().WaitFor(7).substr(3), kCut);
}

// The printer side went while the line was kept: the next call says the device is missing,
// as a first call would. (Nobody reads the printer side, so that it is gone at once.)
TEST(KeptPort, AKeptLineWhosePrinterWentFailsAtTheNextCall) {
    PtyPrinter printer;
    PortSession com3("COM3", printer.SlavePath(), KeepingPortsOpen(&OpenPort));
    ASSERT_TRUE(com3.session.Cut(1));
    printer.Unplug();
    EXPECT_TRUE(FailsSaying(com3.session.Cut(1), "nao foi possivel abrir"));
}

// Counts the connections and reads each until it ends or the server stops (a connection
// kept open would hold the server up past the test).
LoopbackServer::Handler printerThatCounts(Received& received, std::atomic<int>& connections,
                                          LoopbackServer*& server) {
    return [&](int fd) {
        ++connections;
        std::array<char, 4096> buffer{};
        std::array<pollfd, 2> ready{{{fd, POLLIN, 0}, {server->WakeFd(), POLLIN, 0}}};
        while (poll(ready.data(), ready.size(), -1) > 0 && ready[1].revents == 0) {
            const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                break;
            }
            received.Append(buffer.data(), static_cast<std::size_t>(got));
        }
        close(fd);
    };
}

// Calls one after another go through one connection; with TempoPortaAberta=0 each call has
// its own.
TEST(KeptPort, CallsOneAfterAnotherShareOneConnection) {
    Received received;
    std::atomic<int> connections = 0;
    LoopbackServer* self = nullptr;
    LoopbackServer server(printerThatCounts(received, connections, self));
    self = &server;
    PortSession com4("COM4", "tcp://127.0.0.1:" + std::to_string(server.Port()),
                     KeepingPortsOpen(&OpenPort));
    ASSERT_TRUE(com4.session.Cut(1));
    ASSERT_TRUE(com4.session.OpenDrawer());
    ASSERT_TRUE(com4.session.Cut(1));
    EXPECT_EQ(received.WaitFor(13).size(), 13u);
    EXPECT_EQ(connections, 1);
    com4.settings.keepOpen = 0ms;
    ASSERT_TRUE(com4.session.Cut(1));
    ASSERT_TRUE(com4.session.Cut(1));
    EXPECT_EQ(received.WaitFor(21).size(), 21u);
    EXPECT_EQ(connections, 3);
}

// Network printers close a connection left idle; the next job goes whole on a new one.
TEST(KeptPort, APrinterThatClosedTheKeptConnectionGetsTheNextJobWholeOnANewOne) {
    std::mutex mutex;
    std::condition_variable closed;
    std::vector<std::string> jobs;
    LoopbackServer server([&](int fd) {
        std::array<char, 64> buffer{};
        const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
        close(fd);
        std::lock_guard lock(mutex);
        jobs.emplace_back(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        closed.notify_all();
    });
    PortSession com4("COM4", "tcp://127.0.0.1:" + std::to_string(server.Port()),
                     KeepingPortsOpen(&OpenPort));
    for (std::size_t job = 1; job <= 2; ++job) {
        const Result<ReplyText> cut = com4.session.Cut(1);
        ASSERT_TRUE(cut) << cut.Error().Reply();
        std::unique_lock lock(mutex);
        ASSERT_TRUE(closed.wait_for(lock, 5s, [&] { return jobs.size() == job; }));
    }
    EXPECT_EQ(jobs, std::vector<std::string>({kCut, kCut}));
}

} // namespace
} // namespace vaskor::test
