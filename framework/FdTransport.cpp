#include "FdTransport.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace vaskor {

namespace {

// How often the output queue is looked at while the port passes bytes on.
constexpr std::chrono::milliseconds kDrainPoll{2};

bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool peerClosed(int error) {
    return error == EPIPE || error == ECONNRESET;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

enum class Wait { Ready, TimedOut, HungUp };

// Waits for the events until the deadline. HungUp: the other end is gone (or the
// descriptor reports an error) and the events will never come.
Wait waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0) {
            return (entry.revents & events) != 0 ? Wait::Ready : Wait::HungUp;
        }
        if (ready == 0) {
            return Wait::TimedOut;
        }
        if (errno != EINTR) {
            return Wait::HungUp;
        }
    }
}

} // namespace

FdTransport::FdTransport(UniqueFd fd, Kind kind, std::chrono::milliseconds writeTimeout)
    : fd_(std::move(fd)), kind_(kind), writeTimeout_(writeTimeout) {}

FdTransport::~FdTransport() {
    // Unread input makes the socket's close a reset, which can drop bytes still queued.
    if (kind_ == Kind::Socket) {
        DiscardInput();
    }
}

long FdTransport::writeSome(std::string_view bytes) const {
    if (kind_ == Kind::Socket) {
        return send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    return write(fd_.Get(), bytes.data(), bytes.size());
}

long FdTransport::readSome(char* buffer, std::size_t size) const {
    if (kind_ == Kind::Socket) {
        return recv(fd_.Get(), buffer, size, MSG_DONTWAIT);
    }
    return read(fd_.Get(), buffer, size);
}

IoResult FdTransport::failure(int error) const {
    if (error == 0 || peerClosed(error)) {
        return {false, "a impressora fechou a conexao durante o envio; verifique se esta ligada"};
    }
    return {false, "falha ao enviar (" + SystemReason(error) +
                       "); verifique se a impressora esta ligada e conectada"};
}

IoResult FdTransport::stalled() const {
    return {false, "a impressora nao recebeu dados por " + std::to_string(writeTimeout_.count()) +
                       " ms; verifique papel, tampa e cabo"};
}

IoResult FdTransport::Write(std::string_view bytes) {
    auto deadline = Clock::now() + writeTimeout_;
    while (!bytes.empty()) {
        const long written = writeSome(bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            deadline = Clock::now() + writeTimeout_;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && !wouldBlock(errno)) {
            return failure(errno);
        } else if (const Wait wait = waitFor(fd_.Get(), POLLOUT, deadline); wait != Wait::Ready) {
            return wait == Wait::TimedOut ? stalled() : failure(pendingError());
        }
    }
    return waitUntilSent();
}

// The bytes left the program; a serial line or socket may still hold them. Waiting for
// them to go out turns a printer that stopped taking data into an error instead of a
// silent loss, and keeps close() from blocking on a stalled line.
IoResult FdTransport::waitUntilSent() {
    if (kind_ != Kind::Terminal && kind_ != Kind::Socket) {
        return {};
    }
    int pending = 0;
    int last = -1;
    auto deadline = Clock::now() + writeTimeout_;
    while (ioctl(fd_.Get(), TIOCOUTQ, &pending) == 0 && pending > 0) {
        if (last < 0 || pending < last) {
            last = pending;
            deadline = Clock::now() + writeTimeout_;
        } else if (Clock::now() >= deadline) {
            if (kind_ == Kind::Terminal) {
                tcflush(fd_.Get(), TCOFLUSH);
            }
            return stalled();
        }
        std::this_thread::sleep_for(kDrainPoll);
    }
    if (kind_ == Kind::Socket) {
        if (const int error = pendingError(); error != 0) {
            return failure(error);
        }
    }
    return {};
}

// The error a socket holds after the peer reset it; for other ports, a generic one.
int FdTransport::pendingError() const {
    if (kind_ != Kind::Socket) {
        return EIO;
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(fd_.Get(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error;
}

void FdTransport::DiscardInput() {
    if (kind_ == Kind::Terminal) {
        tcflush(fd_.Get(), TCIFLUSH);
    }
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

// The end of the answers: a network printer hung up; a printer device without a
// return channel (or one unplugged) has nothing to say.
ReadResult FdTransport::closed() const {
    if (kind_ == Kind::Device) {
        return {ReadResult::Kind::Closed, 0,
                "o dispositivo nao devolve respostas; a impressora pode nao ter canal de retorno"};
    }
    return {ReadResult::Kind::Closed, 0, "a impressora fechou a conexao"};
}

ReadResult FdTransport::ReadByte(Clock::time_point deadline) {
    for (;;) {
        char byte = 0;
        const long got = readSome(&byte, 1);
        if (got == 1) {
            return {ReadResult::Kind::Byte, static_cast<uint8_t>(byte), {}};
        }
        // A terminal with VMIN = VTIME = 0 reads nothing rather than failing with EAGAIN;
        // its hang-up shows in poll instead.
        if ((got == 0 && kind_ != Kind::Terminal) || (got < 0 && peerClosed(errno))) {
            return closed();
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && !wouldBlock(errno)) {
            return {ReadResult::Kind::Failed, 0,
                    "falha ao ler a resposta (" + SystemReason(errno) + ")"};
        }
        const Wait wait = waitFor(fd_.Get(), POLLIN, deadline);
        if (wait == Wait::TimedOut) {
            return {ReadResult::Kind::TimedOut, 0, {}};
        }
        if (wait == Wait::HungUp) {
            return closed();
        }
    }
}

} // namespace vaskor
