// SPDX-License-Identifier: MIT
#include "tests/framework/printers/StandInPrinters.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace vaskor::test {

namespace {

// Plays the printer's end of a pseudo-terminal and of a TCP connection on real descriptors, each
// served by one background thread. Both threads block in readableUntilWoken, and the destructors
// write a byte to the wake pipe and join the thread before closing the descriptors. On the
// terminal, a read is followed by sampling the line state, storing the bytes in Received and
// sending back what StatusResponder makes of them. PtyPrinter reads nothing until Start, whereas
// LoopbackServer accepts from its constructor on.
void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::to_string(errno));
}

void makeRaw(int fd) {
    termios mode{};
    tcgetattr(fd, &mode);
    cfmakeraw(&mode);
    tcsetattr(fd, TCSANOW, &mode);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        // write may take fewer bytes than offered: of 10 with 4 written, the next round offers the
        // last 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Waits until fd has something to read (true), or the wake pipe asks the thread to end. fd
// is looked at again at each wait: a printer unplugged meanwhile has none any more.
bool readableUntilWoken(const int& fd, int wake) {
    for (;;) {
        // poll ignores a negative descriptor, so once fd is -1 only the wake pipe can end the
        // wait.
        std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {wake, POLLIN, 0}}};
        // A signal ends poll with EINTR and leaves both revents at zero, so the loop simply waits
        // again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return false;
        }
        // Tested before fd, so a request to stop wins even when data is waiting.
        if (fds[1].revents != 0) {
            return false;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            return true;
        }
    }
}

} // namespace

void Received::Append(const char* data, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        bytes_.append(data, size);
    }
    arrived_.notify_all();
}

std::string Received::WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate also runs before sleeping, so bytes that came earlier count. A timeout is no
    // error: the caller gets what is there, perhaps less than count.
    arrived_.wait_for(lock, timeout, [&] { return bytes_.size() >= count; });
    return bytes_;
}

std::string Received::Snapshot() {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void StatusResponder::SetAnswers(const StatusAnswers& answers) {
    std::lock_guard lock(mutex_);
    answers_ = answers;
}

std::string StatusResponder::Feed(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    pending_ += bytes;
    std::string reply;
    // A request is the three bytes 10 04 n, and n must have arrived before it can be read. With
    // only 10 04 pending the loop ends and the next Feed completes the request.
    for (std::size_t at = pending_.find("\x10\x04");
         at != std::string::npos && at + 2 < pending_.size(); at = pending_.find("\x10\x04")) {
        const char function = pending_[at + 2];
        // An n other than 1 or 4, or one whose answer is unset, gets no reply but is still
        // consumed below.
        const std::optional<uint8_t> answer = function == 1   ? answers_.printer
                                              : function == 4 ? answers_.paper
                                                              : std::nullopt;
        if (answer) {
            reply += answers_.noise;
            reply += static_cast<char>(*answer);
        }
        pending_.erase(0, at + 3);
    }
    // Only the start of a request split across reads is worth keeping.
    const auto last = pending_.rfind('\x10');
    // At most two bytes survive: after 41 10 04, rfind gives 1 and the tail 10 04 is kept, so a
    // following 01 completes the request.
    pending_ = last == std::string::npos || pending_.size() - last > 2 ? "" : pending_.substr(last);
    return reply;
}

PtyPrinter::PtyPrinter() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side must be granted and unlocked before it can be opened.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        fail("posix_openpt");
    }
    slavePath_ = ptsname(master_);
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        fail("open slave");
    }
    // Raw mode keeps the terminal layer from echoing the printer's answers or translating bytes
    // such as CR and LF.
    makeRaw(slave_);
}

PtyPrinter::~PtyPrinter() {
    if (wake_[1] >= 0) {
        writeAll(wake_[1], "x");
    }
    // Not joinable when Start was never called.
    if (reader_.joinable()) {
        reader_.join();
    }
    for (int fd : {master_, slave_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void PtyPrinter::Start() {
    reader_ = std::thread([this] { run(); });
}

void PtyPrinter::run() {
    std::array<char, 4096> buffer{};
    while (readableUntilWoken(master_, wake_[0])) {
        const ssize_t got = read(master_, buffer.data(), buffer.size());
        if (got <= 0) {
            continue;
        }
        // Sampled before the bytes are published, so a test woken by WaitFor finds a line state at
        // least as recent as those bytes.
        LineState line;
        tcgetattr(slave_, &line.mode);
        int exclusive = 0;
        // The exclusive flag belongs to the terminal, not to a descriptor, so one set through
        // another open of the slave shows here.
        ioctl(slave_, TIOCGEXCL, &exclusive);
        line.exclusive = exclusive != 0;
        {
            std::lock_guard lock(lineMutex_);
            line_ = line;
        }
        received_.Append(buffer.data(), static_cast<std::size_t>(got));
        writeAll(master_, responder_.Feed({buffer.data(), static_cast<std::size_t>(got)}));
    }
}

void PtyPrinter::WriteToComputer(std::string_view bytes) {
    writeAll(master_, bytes);
}

// Waits at most 5 seconds and returns the same way whether bytes showed up or the time ran out.
void PtyPrinter::WaitUntilComputerCanRead() {
    pollfd entry{slave_, POLLIN, 0};
    poll(&entry, 1, 5000);
}

bool PtyPrinter::WaitUntilDataWaiting(std::chrono::milliseconds timeout) {
    // Only looks, so the bytes stay queued; after Start the reader thread may take them first.
    pollfd entry{master_, POLLIN, 0};
    return poll(&entry, 1, static_cast<int>(timeout.count())) == 1;
}

LineState PtyPrinter::LineWhenBytesArrived() {
    std::lock_guard lock(lineMutex_);
    return line_;
}

termios PtyPrinter::LineNow() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
}

void PtyPrinter::SetLine(const termios& mode) const {
    tcsetattr(slave_, TCSANOW, &mode);
}

void PtyPrinter::Unplug() {
    close(master_);
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

LoopbackServer::LoopbackServer(Handler handler, int receiveBuffer) : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        fail("socket");
    }
    if (receiveBuffer > 0) {
        // Inherited by accepted connections: a small window makes a long job stall early.
        setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so bind picks a free one and getsockname writes it back into
    // address.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("bind");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // run never reads this byte, so WakeFd stays readable for a handler that is waiting on it; the
    // join lasts until that handler returns.
    writeAll(wake_[1], "x");
    thread_.join();
    for (int fd : kept_) {
        close(fd);
    }
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        close(fd);
    }
}

void LoopbackServer::Keep(int fd) {
    std::lock_guard lock(keptMutex_);
    kept_.push_back(fd);
}

void LoopbackServer::run() {
    while (readableUntilWoken(listener_, wake_[0])) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // The handler runs inline, so later connections queue until it returns. It also owns
        // client: it closes it or passes it to Keep.
        if (client >= 0) {
            handler_(client);
        }
    }
}

} // namespace vaskor::test
