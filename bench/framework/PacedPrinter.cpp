// SPDX-License-Identifier: MIT
#include "bench/framework/PacedPrinter.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace vaskor::bench {

namespace {

// A UART's transmit FIFO: what the wire takes in one go; for a fast wire, what it carries
// in a millisecond.
constexpr std::size_t kFifoBytes = 16;
constexpr std::size_t kMostAtOnce = 4096;
// A network printer's receive buffer: what it holds before its window closes.
constexpr int kPrinterBuffer = 4096;
constexpr int kBitsPerByte = 10;

void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::to_string(errno));
}

int openPseudoTerminal(std::string& slavePath, int& slave) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        fail("posix_openpt");
    }
    slavePath = ptsname(master);
    slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        fail("open slave");
    }
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    return master;
}

int listenOnLoopback(uint16_t& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Inherited by the connections accepted.
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &kPrinterBuffer, sizeof kPrinterBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("listen");
    }
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

PacedPrinter::PacedPrinter(Line line, int baudRate)
    : byteTime_(std::chrono::nanoseconds(int64_t(kBitsPerByte) * 1'000'000'000 / baudRate)),
      fifoBytes_(std::clamp<std::size_t>(std::size_t(baudRate / kBitsPerByte / 1000), kFifoBytes,
                                         kMostAtOnce)) {
    if (pipe2(wake_, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    if (line == Line::PseudoTerminal) {
        master_ = openPseudoTerminal(portValue_, slave_);
    } else {
        uint16_t port = 0;
        listener_ = listenOnLoopback(port);
        portValue_ = "tcp://127.0.0.1:" + std::to_string(port);
    }
    reader_ = std::thread([this] {
        // The wire's time is counted in microseconds: the reader must wake up as close to it.
        prctl(PR_SET_TIMERSLACK, 1UL);
        run();
    });
}

PacedPrinter::~PacedPrinter() {
    [[maybe_unused]] const ssize_t woken = write(wake_[1], "x", 1);
    reader_.join();
    for (int fd : connections_) {
        close(fd);
    }
    for (int fd : {master_, slave_, listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void PacedPrinter::run() {
    for (;;) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0},
                                {master_ >= 0 ? master_ : listener_, POLLIN, 0}};
        for (int fd : connections_) {
            fds.push_back({fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (listener_ >= 0 && (fds[1].revents & POLLIN) != 0) {
            // Every connection waiting: a program that opens one a call must not find the
            // queue full and wait for its connection request to be sent again.
            for (int connection;
                 (connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                connections_.push_back(connection);
            }
        } else if (master_ >= 0 && (fds[1].revents & POLLIN) != 0) {
            take(master_);
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !take(fds[i].fd)) {
                close(fds[i].fd);
                std::erase(connections_, fds[i].fd);
            }
        }
    }
}

// Takes what the wire carries in one go and keeps the wire busy for its time, then goes on
// at once with what came meanwhile: the wire idles only when nothing was waiting. False
// when the connection ended.
bool PacedPrinter::take(int fd) {
    std::vector<char> fifo(fifoBytes_);
    bool first = true;
    for (;;) {
        const ssize_t got = read(fd, fifo.data(), fifo.size());
        if (got <= 0) {
            return !first || (got < 0 && (errno == EINTR || errno == EAGAIN));
        }
        const Clock::time_point now = Clock::now();
        // Sleeps end on their own schedule, so a late wake-up is not taken for an idle wire.
        wireFreeAt_ = (first ? std::max(wireFreeAt_, now) : wireFreeAt_) + got * byteTime_;
        first = false;
        {
            std::lock_guard lock(mutex_);
            received_ += static_cast<std::size_t>(got);
            lastLeft_ = wireFreeAt_;
            lastArrived_ = now;
        }
        arrived_.notify_all();
        std::this_thread::sleep_until(wireFreeAt_);
        if (pollfd waiting{fd, POLLIN, 0};
            poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN)) {
            return true;
        }
    }
}

Clock::time_point PacedPrinter::WaitFor(std::size_t count, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return received_ >= count; })) {
        return {};
    }
    return lastLeft_;
}

std::size_t PacedPrinter::WaitUntilQuiet(std::chrono::milliseconds quiet) {
    std::unique_lock lock(mutex_);
    while (Clock::now() - lastArrived_ < quiet) {
        arrived_.wait_for(lock, quiet);
    }
    return received_;
}

} // namespace vaskor::bench
