// SPDX-License-Identifier: MIT
// Bad input on the wire: malformed HTTP, slow clients, half-closed sockets, too many
// connections. A clear answer or a closed connection, never a crash, a hang or a byte to the
// printer; the service answers the next client as ever.

#include "tests/service/ServiceHarness.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace vaskor::service::test {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Sends the service broken requests and awkward connections, then checks the answer and that it
// still serves others. SendRaw carries bytes that an HTTP library would refuse to write, while the
// tests about timing and half-closed sockets hold sockets of their own. Tests on the Wire fixture
// get a fresh Shop each. The last two build their own instead, one to lower the connection limit
// and one with a token that may also print raw bytes.
std::string statusLine(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n"));
}

class Wire : public testing::Test {
  protected:
    // Opens a new connection each time, so it shows that the service still accepts clients as well
    // as answers them.
    bool stillServes() { return Send(shop_.Port(), "GET", "/v1/hello").status == 200; }
    // The port is part of it because the service refuses a Host without its own port. The line
    // brings its own CRLF, so the cases can append the next header directly.
    std::string host() const { return "Host: 127.0.0.1:" + std::to_string(shop_.Port()) + "\r\n"; }

    Shop shop_;
};

TEST_F(Wire, MalformedRequestsGetAProblemOrAClosedConnection) {
    struct Case {
        std::string what;
        std::string bytes;
        std::string status; // the start of the answer's status line; empty: closed
    };
    // The sizes are judged by what is declared, not by what arrives: Content-Length 99999999 comes
    // with a single byte of body, and the chunk size 1000001 is hexadecimal for 16777217, one more
    // than 16 MiB, with only 4096 bytes sent.
    const std::vector<Case> cases = {
        {"no HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", "HTTP/1.1 400"},
        {"a bad method", "G=T /v1/hello HTTP/1.1\r\n" + host() + "\r\n", "HTTP/1.1 400"},
        {"a bad version", "GET /v1/hello HTTP/9.9\r\n" + host() + "\r\n", "HTTP/1.1 400"},
        {"a bad header", "GET /v1/hello HTTP/1.1\r\n" + host() + "Bad Header\r\n\r\n",
         "HTTP/1.1 400"},
        {"headers above 16 KiB",
         "GET /v1/hello HTTP/1.1\r\n" + host() + "X: " + std::string(20000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431"},
        {"a declared body above 16 MiB",
         "POST /v1/pair HTTP/1.1\r\n" + host() +
             "Content-Type: application/json\r\nContent-Length: 99999999\r\n\r\n{",
         "HTTP/1.1 413"},
        {"a chunked body above 16 MiB",
         "POST /v1/pair HTTP/1.1\r\n" + host() + "Transfer-Encoding: chunked\r\n\r\n1000001\r\n" +
             std::string(4096, 'x'),
         "HTTP/1.1 413"},
        {"a bad chunk",
         "POST /v1/pair HTTP/1.1\r\n" + host() + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
         "HTTP/1.1 400"},
        {"a body cut short",
         "POST /v1/pair HTTP/1.1\r\n" + host() + "Content-Length: 10\r\n\r\n{\"na", ""},
        {"HTTP/1.0 without Host", "GET /v1/hello HTTP/1.0\r\n\r\n", "HTTP/1.1 403"},
        {"an absolute target elsewhere",
         "GET http://evil.example/v1/hello HTTP/1.1\r\nHost: evil.example\r\n\r\n", "HTTP/1.1 403"},
    };
    for (const Case& c : cases) {
        // SendRaw ends its sending side after the bytes, so the service learns that the body cut
        // short will not be completed and closes without an answer.
        const std::string reply = SendRaw(shop_.Port(), c.bytes, std::chrono::seconds(2));
        if (c.status.empty()) {
            EXPECT_EQ(reply, "") << c.what;
        } else {
            EXPECT_TRUE(statusLine(reply).starts_with(c.status))
                << c.what << ": " << statusLine(reply);
        }
    }
    EXPECT_TRUE(stillServes());
    EXPECT_TRUE(shop_.Service().Running());
}

TEST_F(Wire, AClientThatSendsAByteASecondIsLetGoWithinTheDeadline) {
    net::io_context io;
    tcp::socket slow(io);
    slow.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), shop_.Port()));
    // No line end follows X-Slow, so the request stays incomplete however long the client goes on.
    // It has over 80 bytes, so at one a second the loop ends by a break and not by running out.
    const std::string request =
        "GET /v1/hello HTTP/1.1\r\n" + host() + "X-Slow: " + std::string(30, 'a');
    const auto start = std::chrono::steady_clock::now();
    boost::system::error_code error;
    for (char c : request) {
        // The first write after the service has closed can still succeed locally and only a later
        // one fails, so the close is noticed a little late.
        net::write(slow, net::buffer(&c, 1), error);
        if (error) {
            break;
        }
        EXPECT_TRUE(stillServes()); // others are served meanwhile
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            break;
        }
    }
    std::array<char, 64> buffer{};
    // Sets error afresh, so the check rests on the state of the socket now and not on how the loop
    // ended.
    slow.read_some(net::buffer(buffer), error);
    EXPECT_TRUE(error) << "the slow connection still open after "
                       << std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::steady_clock::now() - start)
                              .count()
                       << " s";
    // Below the 20 s at which the loop gives up, so a connection that lasted that long fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST_F(Wire, AHalfClosedSocketGetsItsAnswerAndIdleOnesAreClosed) {
    net::io_context io;
    tcp::socket half(io);
    half.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), shop_.Port()));
    net::write(half, net::buffer("GET /v1/hello HTTP/1.1\r\n" + host() + "\r\n"));
    // Only the sending side ends. The service must not take the end of input for a client that has
    // gone, and must still answer.
    half.shutdown(tcp::socket::shutdown_send);
    std::string reply;
    boost::system::error_code error;
    std::array<char, 1024> buffer{};
    // The read that reports the end returns 0 bytes, so the last append adds nothing. The loop
    // needs the service to close the connection after its answer.
    while (!error) {
        reply.append(buffer.data(), half.read_some(net::buffer(buffer), error));
    }
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    EXPECT_NE(reply.find("\"service\":\"vaskor\""), std::string::npos);

    tcp::socket idle(io); // connects, says nothing
    idle.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), shop_.Port()));
    const auto start = std::chrono::steady_clock::now();
    // Bytes or an error both count; what is measured is how long a silent connection is left
    // alone.
    idle.read_some(net::buffer(buffer), error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST(Connections, BeyondTheCapConnectionsAreClosedAndTheServiceStaysUp) {
    Shop shop({{"CAIXA", {}}}, "", "[Servico]\nConexoes=8\n");
    net::io_context io;
    std::vector<tcp::socket> held;
    for (int i = 0; i < 8; ++i) {
        // Sockets can be moved, so the connections survive when the vector grows.
        held.emplace_back(io).connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), shop.Port()));
    }
    // connect returns once the system has completed the handshake, which may be before the service
    // has accepted. The pause lets it count all eight; the one after clear lets it notice that
    // they are gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/hello").status, 0); // closed at once
    held.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/hello").status, 200);
}

TEST(Garbage, NothingOfAnyOfItReachesThePrinter) {
    Shop shop;
    // Holds both scopes, so a refusal below must come from the body and not from a missing right.
    const std::string token = shop.Token("balcao", "imprimir,bruto");
    for (const std::string body : {"{\"kind\":\"raw\",\"data\":\"%%%\"}", "{\"kind\":\"text\"}",
                                   "{\"kind\":\"image\",\"data\":\"AAAA\"}", "null", "\"text\"",
                                   "{\"kind\":\"text\",\"text\":\"x\",\"copies\":1e9}"}) {
        const Answer answer = Send(shop.Port(), "POST", "/v1/printers/CAIXA/jobs",
                                   Bearer(token, {{"Content-Type", "application/json"}}), body);
        EXPECT_TRUE(answer.status == 400 || answer.status == 422) << body << ": " << answer.status;
    }
    // Stopped before the folder is read, so no output can turn up after the check.
    shop.Printer().Stop();
    EXPECT_TRUE(std::filesystem::is_empty(shop.Printer().OutputFolder().toStdString()));
}

} // namespace
} // namespace vaskor::service::test
