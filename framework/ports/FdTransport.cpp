// SPDX-License-Identifier: MIT
#include "framework/ports/FdTransport.h"

#include "framework/ports/SigpipeHold.h"

#include <array>
#include <cerrno>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor {

namespace {

// How often the output queue is looked at while the port passes bytes on, for a port that
// cannot tell how long its bytes take.
constexpr std::chrono::microseconds kQueuePoll{2000};

bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool peerClosed(int error) {
    return error == 0 || error == EPIPE || error == ECONNRESET;
}

} // namespace

FdTransport::FdTransport(UniqueFd fd, FdPortTraits traits, std::chrono::milliseconds writeTimeout)
    : fd_(std::move(fd)), traits_(std::move(traits)), writeTimeout_(writeTimeout) {}

FdTransport::~FdTransport() {
    // Unread input makes a socket's close a reset, which can drop bytes still queued.
    if (traits_.socket) {
        DiscardInput();
    }
    if (traits_.release) {
        traits_.release(fd_.Get());
    }
}

long FdTransport::writeSome(std::string_view bytes) const {
    if (traits_.socket) {
        return send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    return write(fd_.Get(), bytes.data(), bytes.size());
}

long FdTransport::readSome(char* buffer, std::size_t size) const {
    return read(fd_.Get(), buffer, size);
}

Failure FdTransport::failed(int error) const {
    if (peerClosed(error)) {
        return Unreachable("porta.envio", std::string(traits_.peerGone));
    }
    return Unreachable("porta.envio", "falha ao enviar (" + SystemReason(error) +
                                          "); verifique se a impressora esta ligada e conectada");
}

Failure FdTransport::stalled() const {
    return NotReady("impressora.parada", "a impressora nao recebeu dados por " +
                                             std::to_string(writeTimeout_.count()) +
                                             " ms; verifique papel, tampa e cabo");
}

// Why the descriptor reported an error or a hang-up: a socket keeps the reason (a reset),
// a pipe's only one is that its reader left.
int FdTransport::pendingError() const {
    if (traits_.pipe) {
        return EPIPE;
    }
    if (!traits_.socket) {
        return EIO;
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(fd_.Get(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error;
}

Result<> FdTransport::Write(std::string_view bytes) {
    const SigpipeHold hold(traits_.pipe);
    auto deadline = Clock::now() + writeTimeout_;
    bool begun = false;
    while (!bytes.empty()) {
        const long written = writeSome(bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            deadline = Clock::now() + writeTimeout_;
            begun = true;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && !wouldBlock(errno)) {
            return LeftMidJob(failed(errno), begun);
        } else if (const Wait wait = WaitFor(fd_.Get(), POLLOUT, deadline); wait != Wait::Ready) {
            return LeftMidJob(wait == Wait::TimedOut ? stalled() : failed(pendingError()), begun);
        }
    }
    return LeftMidJob(waitUntilPassedOn(), true);
}

// The bytes left the program, but a serial line or socket may still hold them and a USB
// printer's driver may still be sending them; closing now could lose them. Waiting turns a
// printer that stopped taking data into an error instead of a silent loss.
Result<> FdTransport::waitUntilPassedOn() const {
    switch (traits_.delivery) {
    case FdPortTraits::Delivery::QueueEmpty:
        return waitUntilQueueEmpty();
    case FdPortTraits::Delivery::WritableAgain:
        if (const Wait wait = WaitFor(fd_.Get(), POLLOUT, Clock::now() + writeTimeout_);
            wait != Wait::Ready) {
            return wait == Wait::TimedOut ? stalled() : failed(pendingError());
        }
        break;
    case FdPortTraits::Delivery::OnWrite:
        break;
    }
    return Done{};
}

// A line's bytes are passed on when they have left its output queue; a socket's when they
// have been sent into the printer's window. Waiting for the printer to acknowledge them too
// would add its delayed acknowledgement (40 ms and more) to every call on a connection kept
// open, and a printer that stopped taking data closes its window all the same.
// A line that hung up meanwhile (its device went after the bytes were taken) fails: they
// reached no printer.
Result<int> FdTransport::queued() const {
    int pending = 0;
    if (ioctl(fd_.Get(), traits_.socket ? SIOCOUTQNSD : TIOCOUTQ, &pending) != 0) {
        return errno == EIO ? Result<int>(failed(EIO)) : Result<int>(0);
    }
    return pending;
}

Result<> FdTransport::waitUntilQueueEmpty() const {
    int last = -1;
    auto deadline = Clock::now() + writeTimeout_;
    for (;;) {
        const Result<int> queue = queued();
        if (!queue) {
            return queue.Error();
        }
        const int pending = queue.Value();
        if (pending <= 0) {
            break;
        }
        if (last < 0 || pending < last) {
            last = pending;
            deadline = Clock::now() + writeTimeout_;
        } else if (Clock::now() >= deadline) {
            return stalled();
        }
        // The bytes' own time to leave, rather than a fixed pace of looks: a till's line of
        // text leaves a 115200-baud line in 3 ms. The pause ends at once when the other end
        // resets or hangs up: a reset socket keeps reporting its lost bytes as queued.
        const std::chrono::microseconds pause =
            traits_.drainTime ? traits_.drainTime(fd_.Get(), pending) : kQueuePoll;
        if (WaitFor(fd_.Get(), 0, std::min(Clock::now() + pause, deadline)) == Wait::HungUp) {
            return failed(pendingError());
        }
    }
    if (traits_.socket) {
        if (const int error = pendingError(); error != 0) {
            return failed(error);
        }
    }
    return Done{};
}

// A line or socket whose other end went while the port was kept reports a hang-up or an
// error; a printer that closed the connection, the end of its side.
bool FdTransport::StillConnected() {
    pollfd entry{fd_.Get(), static_cast<short>(traits_.socket ? POLLIN | POLLRDHUP : 0), 0};
    if (poll(&entry, 1, 0) < 0) {
        return false;
    }
    // Answers it sent before are no reason to stop: they are discarded before any question.
    return (entry.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) == 0;
}

void FdTransport::DiscardInput() {
    // Bounded, so a device that never stops talking cannot hold the call.
    std::array<char, 4096> buffer{};
    for (int round = 0; round < 16; ++round) {
        const long got = readSome(buffer.data(), buffer.size());
        const bool more = got > 0 || (got < 0 && errno == EINTR);
        if (!more) {
            return;
        }
    }
}

Result<std::optional<uint8_t>> FdTransport::ReadByte(Clock::time_point deadline) {
    for (;;) {
        char byte = 0;
        const long got = readSome(&byte, 1);
        if (got == 1) {
            return std::optional<uint8_t>(static_cast<uint8_t>(byte));
        }
        if ((got == 0 && !traits_.idleReadsNothing) || (got < 0 && peerClosed(errno))) {
            return Unreachable("porta.envio", std::string(traits_.endOfAnswers));
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && !wouldBlock(errno)) {
            return Unreachable("porta.envio",
                               "falha ao ler a resposta (" + SystemReason(errno) + ")");
        }
        const Wait wait = WaitFor(fd_.Get(), POLLIN, deadline);
        if (wait == Wait::TimedOut) {
            return std::optional<uint8_t>();
        }
        if (wait == Wait::HungUp) {
            return Unreachable("porta.envio", std::string(traits_.endOfAnswers));
        }
    }
}

} // namespace vaskor
