// SPDX-License-Identifier: MIT
// The network path against a loopback TCP server on an ephemeral port.

#include "tests/framework/ports/PortChecks.h"
#include "tests/framework/printers/StandInPrinters.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vaskor::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

const std::string_view kDrawerPulse = "\x1B\x70\x00\x19\xFA"sv;

PortTarget Loopback(uint16_t port) {
    return ParsePortValue("tcp://127.0.0.1:" + std::to_string(port), {}).Value();
}

// The session over the network printer, as COM4 of VASKOR.INI.
struct NetworkSession : PortSession {
    explicit NetworkSession(uint16_t port)
        : PortSession("COM4", "tcp://127.0.0.1:" + std::to_string(port)) {}
};

// Reads the connection to its end, answering status requests on the way.
LoopbackServer::Handler printerThatAnswers(Received& received, StatusResponder& responder) {
    // Both objects are captured by reference and used on the server's thread, so they must be
    // declared before the server, whose destructor joins that thread.
    return [&](int fd) {
        std::array<char, 4096> buffer{};
        // Ends when the library closes its side (0) or the connection fails (-1). The server
        // accepts nothing else meanwhile, so the next call's connection waits in the queue until
        // then.
        for (ssize_t got; (got = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
            received.Append(buffer.data(), static_cast<std::size_t>(got));
            const std::string reply =
                responder.Feed({buffer.data(), static_cast<std::size_t>(got)});
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        close(fd);
    };
}

TEST(NetworkPort, BytesArriveAndStatusIsAnswered) {
    Received received;
    StatusResponder responder;
    responder.SetAnswers({0x1A, 0x1E, ""});
    LoopbackServer server(printerThatAnswers(received, responder));
    NetworkSession printer(server.Port());
    const Result<ReplyText> cut = printer.session.Cut(1);
    ASSERT_TRUE(cut) << cut.Error().Reply();
    EXPECT_EQ(received.WaitFor(4), std::string("\x1D\x56\x41\x00", 4));
    EXPECT_TRUE(AnswersWith(printer.session.QueryStatus(StatusQuery::OnLine), 2));
    EXPECT_TRUE(AnswersWith(printer.session.QueryStatus(StatusQuery::PaperEnd), 1));
    EXPECT_TRUE(AnswersWith(printer.session.QueryStatus(StatusQuery::PaperLow), 2));
    EXPECT_TRUE(AnswersWith(printer.session.QueryStatus(StatusQuery::Drawer), 1));
}

// A printer's web page, or CUPS on 631 typed by mistake: its answer is no status byte, so
// no state is made up from it ("R" of "Request" fits the status form).
TEST(NetworkPort, AServerThatIsNoPrinterFailsAndSaysWhatItSent) {
    LoopbackServer server([](int fd) {
        char request[3];
        recv(fd, request, sizeof request, MSG_WAITALL);
        const std::string page = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        send(fd, page.data(), page.size(), MSG_NOSIGNAL);
        close(fd);
    });
    NetworkSession printer(server.Port());
    for (const StatusQuery query : {StatusQuery::OnLine, StatusQuery::PaperEnd}) {
        const Result<StatusAnswer> answer = printer.session.QueryStatus(query);
        ASSERT_TRUE(FailsSaying(answer, "recebeu"));
        EXPECT_EQ(answer.Error().Reply(),
                  "COM4 (tcp://127.0.0.1:" + std::to_string(server.Port()) +
                      "): nao responde como impressora ESC/POS (velocidade errada, "
                      "ou outro tipo de aparelho?); recebeu: HTTP/1.1 400...");
    }
}

TEST(NetworkPort, APeerThatClosesMidWriteFails) {
    LoopbackServer server(
        [](int fd) {
            char first = 0;
            recv(fd, &first, 1, 0);
            close(fd); // with data unread: the connection is reset
        },
        4096);
    const std::string job(8 << 20, 'x');
    EXPECT_TRUE(FailsSaying(SendThrough(Loopback(server.Port()), job), "fechou a conexao"));
}

// The job fits in the computer's send queue but not in the printer's window, so it is still
// waiting to leave when the printer resets the connection.
TEST(NetworkPort, AResetWhileTheJobWaitsToLeaveIsReportedAsSuch) {
    LoopbackServer server(
        [](int fd) {
            pollfd entry{fd, POLLIN, 0};
            poll(&entry, 1, 5000);
            std::this_thread::sleep_for(100ms);
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(fd);
        },
        4096);
    const std::string job(48 << 10, 'x');
    EXPECT_TRUE(FailsSaying(SendThrough(Loopback(server.Port()), job, {.writeTimeout = 3s}),
                            "fechou a conexao"));
}

TEST(NetworkPort, APeerThatNeverReadsStallsTheWriteUntilTheDeadline) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](int fd) { self->Keep(fd); }, 4096);
    self = &server;
    const std::string job(8 << 20, 'x');
    EXPECT_TRUE(FailsSaying(SendThrough(Loopback(server.Port()), job, {.writeTimeout = 100ms}),
                            "nao recebeu dados por 100 ms"));
}

TEST(NetworkPort, APeerThatNeverAnswersFailsAtTheResponseTime) {
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](int fd) { self->Keep(fd); });
    self = &server;
    NetworkSession printer(server.Port());
    printer.settings.responseTimeout = 50ms;
    EXPECT_TRUE(
        FailsSaying(printer.session.QueryStatus(StatusQuery::PaperLow), "nao respondeu em 50 ms"));
}

// The port carries answers, and reading one meets the end of the connection.
TEST(NetworkPort, APeerThatClosesBeforeAnsweringFails) {
    LoopbackServer server([](int fd) {
        pollfd entry{fd, POLLIN, 0};
        poll(&entry, 1, 5000);
        char request[16];
        // Taken in before the close, so that the peer ends the connection rather than
        // resetting it, which could come while the request is still being sent.
        [[maybe_unused]] const ssize_t taken = read(fd, request, sizeof request);
        close(fd);
    });
    const OpenedPort port = OpenPort(Loopback(server.Port()), {.use = PortUse::StatusQuery});
    ASSERT_TRUE(port) << port.Error().Reply();
    EXPECT_TRUE(port.Value()->CarriesAnswers());
    ASSERT_TRUE(port.Value()->Write("\x10\x04\x01"));
    EXPECT_TRUE(FailsSaying(port.Value()->ReadByte(Clock::now() + 5s), "fechou a conexao"));
}

TEST(NetworkPort, AHostThatNeverAcceptsFailsWithinTheResponseTime) {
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
    const OpenedPort port = OpenPort(Loopback(ntohs(address.sin_port)),
                                     {.responseTimeout = 50ms, .use = PortUse::StatusQuery});
    EXPECT_TRUE(FailsSaying(port, "sem resposta de 127.0.0.1:"));
    EXPECT_TRUE(FailsSaying(port, "em 50 ms"));
    for (int fd : fillers) {
        close(fd);
    }
    close(listener);
}

TEST(NetworkPort, ARefusedConnectionFails) {
    uint16_t unused = 0;
    {
        LoopbackServer closed([](int fd) { close(fd); });
        unused = closed.Port();
    }
    EXPECT_TRUE(FailsSaying(SendThrough(Loopback(unused), kDrawerPulse), "Connection refused"));
}

} // namespace
} // namespace vaskor::test
