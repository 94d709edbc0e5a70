// SPDX-License-Identifier: MIT
#pragma once
// A printer at the end of a serial wire: it takes the bytes no faster than the line carries
// them (10 bits a byte at its speed), a few at a time as a UART's FIFO would, and notes when
// the last one left the wire. An idle wire earns no credit: a gap between two calls is time
// the wire stood still. Over a pseudo-terminal (the serial path) or a loopback TCP
// connection with a printer's small receive buffer (the network path).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vaskor::bench {

using Clock = std::chrono::steady_clock;

class PacedPrinter {
  public:
    enum class Line { PseudoTerminal, Network };

    PacedPrinter(Line line, int baudRate);
    ~PacedPrinter();
    PacedPrinter(const PacedPrinter&) = delete;
    PacedPrinter& operator=(const PacedPrinter&) = delete;

    // What [Portas] names it by: the pseudo-terminal's path, or tcp://127.0.0.1:PORT.
    const std::string& PortValue() const { return portValue_; }

    // Once count bytes in all have arrived: when the last of them has left the wire. The
    // epoch when they do not come within the timeout.
    Clock::time_point WaitFor(std::size_t count, std::chrono::seconds timeout);
    // Everything received, once nothing has come for quiet.
    std::size_t WaitUntilQuiet(std::chrono::milliseconds quiet);

  private:
    void run();
    bool take(int fd);

    std::chrono::nanoseconds byteTime_;
    std::size_t fifoBytes_;
    int master_ = -1;   // the pseudo-terminal's printer side
    int slave_ = -1;    // held open so the line never hangs up between calls
    int listener_ = -1; // the network printer's
    std::vector<int> connections_;
    int wake_[2] = {-1, -1};
    std::string portValue_;
    Clock::time_point wireFreeAt_;

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::size_t received_ = 0;
    Clock::time_point lastLeft_;
    Clock::time_point lastArrived_;
    std::thread reader_;
};

} // namespace vaskor::bench
