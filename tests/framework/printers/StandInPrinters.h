// SPDX-License-Identifier: MIT
#pragma once
// Real stand-ins for a printer: a pseudo-terminal for the serial path, a loopback TCP
// server for the network path. They play the printer's side only, so the tests of the
// ports and of the whole library use the same ones.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <thread>
#include <vector>

namespace vaskor::test {

// Collects bytes a reader thread receives, and lets the test wait for them.
class Received {
  public:
    void Append(const char* data, std::size_t size);
    // Everything received once at least count bytes arrived (or the deadline passed).
    std::string WaitFor(std::size_t count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::string Snapshot();

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string bytes_;
};

// The status byte a printer answers to DLE EOT n, per n; noise is sent before each answer.
struct StatusAnswers {
    std::optional<uint8_t> printer; // n = 1
    std::optional<uint8_t> paper;   // n = 4
    std::string noise;
};

// Answers DLE EOT requests in the byte stream it is fed.
class StatusResponder {
  public:
    void SetAnswers(const StatusAnswers& answers);
    // The bytes to send back for these received bytes.
    std::string Feed(std::string_view bytes);

  private:
    std::mutex mutex_;
    StatusAnswers answers_;
    std::string pending_;
};

// The line as the printer side saw it when the last bytes arrived (while the library still
// held the port, when it waits for an answer).
struct LineState {
    termios mode{};
    bool exclusive = false; // TIOCEXCL: nobody else may open the line
};

// A pseudo-terminal pair: the library opens the slave path as its serial port, the
// printer side is the master, read by a thread that records and answers.
class PtyPrinter {
  public:
    PtyPrinter();
    ~PtyPrinter();

    const std::string& SlavePath() const { return slavePath_; }
    Received& Bytes() { return received_; }
    StatusResponder& Responder() { return responder_; }

    void Start();                                 // the printer side starts reading (and answering)
    void WriteToComputer(std::string_view bytes); // bytes the computer will find waiting
    void WaitUntilComputerCanRead();
    bool WaitUntilDataWaiting(std::chrono::milliseconds timeout); // unread bytes at the master
    void Unplug(); // closes the master: the port is gone
    LineState LineWhenBytesArrived();
    termios LineNow() const;
    void SetLine(const termios& mode) const;

  private:
    void run();

    int master_ = -1;
    int slave_ = -1; // held open so the line never hangs up between the library's calls
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    Received received_;
    StatusResponder responder_;
    std::mutex lineMutex_;
    LineState line_;
    std::thread reader_;
};

// A TCP server on 127.0.0.1 with an ephemeral port; each accepted connection goes to the
// handler on the server thread. Connections the handler keeps open are closed at the end.
class LoopbackServer {
  public:
    using Handler = std::function<void(int fd)>;
    explicit LoopbackServer(Handler handler, int receiveBuffer = 0);
    ~LoopbackServer();

    uint16_t Port() const { return port_; }
    void Keep(int fd); // the handler hands over a connection to close at the end
    int WakeFd() const { return wake_[0]; } // readable when the server stops

  private:
    void run();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    Handler handler_;
    std::mutex keptMutex_;
    std::vector<int> kept_;
    std::thread thread_;
};

} // namespace vaskor::test
