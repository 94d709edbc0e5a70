// SPDX-License-Identifier: MIT
// The network path against a loopback TCP server on an ephemeral port.

#include "TestPrinters.h"
#include "Vaskor_Declaracoes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vaskor::test {
namespace {

class NetworkPort : public ::testing::Test {
  protected:
    void UsePort(uint16_t port, const std::string& extra = "") const {
        ini_.Write("[Sistema]\nPorta=COM4\n[Portas]\nCOM4=tcp://127.0.0.1:" + std::to_string(port) +
                   "\n" + extra);
    }

    IniBesideExecutable ini_;
};

// Reads the connection to its end, or until the server stops (the library may keep the
// connection open past the test), answering status requests on the way.
LoopbackServer::Handler printerThatAnswers(Received& received, StatusResponder& responder,
                                           LoopbackServer*& server) {
    return [&](int fd) {
        std::array<char, 4096> buffer{};
        for (;;) {
            std::array<pollfd, 2> ready{{{fd, POLLIN, 0}, {server->WakeFd(), POLLIN, 0}}};
            poll(ready.data(), ready.size(), -1);
            const ssize_t got =
                ready[1].revents != 0 ? 0 : recv(fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                break;
            }
            received.Append(buffer.data(), static_cast<std::size_t>(got));
            const std::string reply =
                responder.Feed({buffer.data(), static_cast<std::size_t>(got)});
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        close(fd);
    };
}

TEST_F(NetworkPort, BytesArriveAndStatusIsAnswered) {
    Received received;
    StatusResponder responder;
    responder.SetAnswers({0x1A, 0x1E, ""});
    LoopbackServer* self = nullptr;
    LoopbackServer server(printerThatAnswers(received, responder, self));
    self = &server;
    UsePort(server.Port());
    ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1) << LastReply();
    EXPECT_EQ(received.WaitFor(4), std::string("\x1D\x56\x41\x00", 4));
    EXPECT_EQ(Vaskor_VerificaOnLine(), 2) << LastReply();
    EXPECT_EQ(Vaskor_VerificaFimPapel(), 1) << LastReply();
    EXPECT_EQ(Vaskor_VerificaPoucoPapel(), 2) << LastReply();
    EXPECT_EQ(Vaskor_VerificaEstadoGaveta(), 1) << LastReply();
}

// A program's calls one after another go through one connection, status queries too, as
// long as the settings stay; another port value opens its own.
TEST_F(NetworkPort, CallsOneAfterAnotherShareOneConnection) {
    Received received;
    StatusResponder responder;
    responder.SetAnswers({0x12, 0x12, ""});
    std::atomic<int> connections = 0;
    LoopbackServer* self = nullptr;
    const LoopbackServer::Handler answer = printerThatAnswers(received, responder, self);
    LoopbackServer server([&](int fd) {
        ++connections;
        answer(fd);
    });
    self = &server;
    UsePort(server.Port());
    ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1) << LastReply();
    ASSERT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    ASSERT_EQ(Vaskor_AcionaGaveta(), 1) << LastReply();
    EXPECT_EQ(received.WaitFor(12).size(), 12u);
    EXPECT_EQ(connections, 1);
    UsePort(server.Port(), "[Impressora]\nTempoPortaAberta=0\n");
    ASSERT_EQ(Vaskor_AcionaGaveta(), 1) << LastReply();
    ASSERT_EQ(Vaskor_AcionaGaveta(), 1) << LastReply();
    EXPECT_EQ(received.WaitFor(22).size(), 22u);
    EXPECT_EQ(connections, 3);
}

// Network printers close a connection left idle; the next job goes whole on a new one.
TEST_F(NetworkPort, APrinterThatClosedTheKeptConnectionGetsTheNextJobWholeOnANewOne) {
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
    UsePort(server.Port());
    const std::string cut("\x1D\x56\x41\x00", 4);
    for (int job = 1; job <= 2; ++job) {
        ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1) << LastReply();
        std::unique_lock lock(mutex);
        ASSERT_TRUE(closed.wait_for(lock, std::chrono::seconds(5),
                                    [&] { return jobs.size() == static_cast<std::size_t>(job); }));
    }
    EXPECT_EQ(jobs, std::vector<std::string>({cut, cut}));
}

// A printer's web page, or CUPS on 631 typed by mistake: its answer is no status byte, so
// no state is made up from it ("R" of "Request" fits the status form).
TEST_F(NetworkPort, AServerThatIsNoPrinterGivesZeroAndSaysWhatItSent) {
    LoopbackServer server([](int fd) {
        char request[3];
        recv(fd, request, sizeof request, MSG_WAITALL);
        const std::string page = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        send(fd, page.data(), page.size(), MSG_NOSIGNAL);
        close(fd);
    });
    UsePort(server.Port());
    for (int32_t (*query)() : {Vaskor_VerificaOnLine, Vaskor_VerificaFimPapel}) {
        EXPECT_EQ(query(), 0);
        EXPECT_EQ(LastReply(), "COM4 (tcp://127.0.0.1:" + std::to_string(server.Port()) +
                                   "): nao responde como impressora ESC/POS (velocidade errada, "
                                   "ou outro tipo de aparelho?); recebeu: HTTP/1.1 400...");
    }
}

TEST_F(NetworkPort, APeerThatClosesMidWriteGivesZero) {
    LoopbackServer server(
        [](int fd) {
            char first = 0;
            recv(fd, &first, 1, 0);
            close(fd); // with data unread: the connection is reset
        },
        4096);
    UsePort(server.Port());
    const std::string job(8 << 20, 'x');
    EXPECT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 0);
    EXPECT_NE(LastReply().find("fechou a conexao"), std::string::npos) << LastReply();
}

// The job fits in the computer's send queue but not in the printer's window, so it is still
// waiting to leave when the printer resets the connection.
TEST_F(NetworkPort, AResetWhileTheJobWaitsToLeaveIsReportedAsSuch) {
    LoopbackServer server(
        [](int fd) {
            pollfd entry{fd, POLLIN, 0};
            poll(&entry, 1, 5000);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(fd);
        },
        4096);
    UsePort(server.Port(), "[Impressora]\nTempoEscrita=3000\n");
    const std::string job(48 << 10, 'x');
    EXPECT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 0);
    EXPECT_NE(LastReply().find("fechou a conexao"), std::string::npos) << LastReply();
}

TEST_F(NetworkPort, APeerThatNeverReadsStallsTheWriteUntilTheDeadline) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](int fd) { self->Keep(fd); }, 4096);
    self = &server;
    UsePort(server.Port(), "[Impressora]\nTempoEscrita=100\n");
    const std::string job(8 << 20, 'x');
    EXPECT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 0);
    EXPECT_NE(LastReply().find("nao recebeu dados por 100 ms"), std::string::npos) << LastReply();
}

TEST_F(NetworkPort, APeerThatNeverAnswersGivesZero) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](int fd) { self->Keep(fd); });
    self = &server;
    UsePort(server.Port(), "[Impressora]\nTempoResposta=50\n");
    EXPECT_EQ(Vaskor_VerificaPoucoPapel(), 0);
    EXPECT_NE(LastReply().find("nao respondeu em 50 ms"), std::string::npos) << LastReply();
}

TEST_F(NetworkPort, APeerThatClosesBeforeAnsweringGivesZero) {
    LoopbackServer server([](int fd) {
        pollfd entry{fd, POLLIN, 0};
        poll(&entry, 1, 5000); // the request arrived
        close(fd);
    });
    UsePort(server.Port());
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_NE(LastReply().find("fechou a conexao"), std::string::npos) << LastReply();
}

TEST_F(NetworkPort, AHostThatNeverAcceptsGivesZeroWithinTheResponseTime) {
    // A listener whose accept queue is full drops further connection requests unanswered,
    // as a printer that is off the network would.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    UsePort(ntohs(address.sin_port), "[Impressora]\nTempoResposta=50\n");
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_NE(LastReply().find("sem resposta de 127.0.0.1:"), std::string::npos) << LastReply();
    EXPECT_NE(LastReply().find("em 50 ms"), std::string::npos) << LastReply();
    for (int fd : fillers) {
        close(fd);
    }
    close(listener);
}

TEST_F(NetworkPort, ARefusedConnectionGivesZero) {
    uint16_t unused = 0;
    {
        LoopbackServer closed([](int fd) { close(fd); });
        unused = closed.Port();
    }
    UsePort(unused);
    EXPECT_EQ(Vaskor_AcionaGaveta(), 0);
    EXPECT_NE(LastReply().find("Connection refused"), std::string::npos) << LastReply();
}

} // namespace
} // namespace vaskor::test
