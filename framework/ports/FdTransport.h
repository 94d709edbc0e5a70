// SPDX-License-Identifier: MIT
#pragma once
// A transport over a file descriptor, with a deadline on every wait. What sets one kind of
// port apart (a serial line, a USB printer, a socket, a file or FIFO) is a small value that
// the part which opens it fills in.

#include "framework/ports/Transport.h"
#include "support/UniqueFd.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace vaskor {

struct FdPortTraits {
    // When written bytes count as passed on: at once (a file), when the output queue has
    // emptied (a serial line; a socket once it has sent them all), or when the device takes
    // writes again (a USB printer, whose driver accepts a write while its transfer is still
    // in flight).
    enum class Delivery { OnWrite, QueueEmpty, WritableAgain };

    Delivery delivery = Delivery::OnWrite;
    bool answers = false;          // the printer's answers can be read back
    bool socket = false;           // sent without SIGPIPE; a reset shows in SO_ERROR
    bool pipe = false;             // a write after the reader left raises SIGPIPE
    bool idleReadsNothing = false; // a terminal with VMIN = VTIME = 0 reads 0 bytes when idle
    // How long the bytes still queued take to leave: the wait for an emptied queue sleeps
    // that long before it looks again (their time on a serial line, a round trip on a
    // socket). Given the descriptor and the bytes queued.
    std::function<std::chrono::microseconds(int fd, int queued)> drainTime;
    // The reply when the other end went away during a write, and when reading found its end.
    std::string_view peerGone =
        "a impressora fechou a conexao durante o envio; verifique se esta ligada";
    std::string_view endOfAnswers = "a impressora fechou a conexao";
    // Gives back what opening changed (a terminal's settings), just before the close.
    std::function<void(int fd)> release;
};

class FdTransport final : public Transport {
  public:
    FdTransport(UniqueFd fd, FdPortTraits traits, std::chrono::milliseconds writeTimeout);
    ~FdTransport() override;
    FdTransport(const FdTransport&) = delete;
    FdTransport& operator=(const FdTransport&) = delete;

    Result<> Write(std::string_view bytes) override;
    bool CarriesAnswers() const override { return traits_.answers; }
    void DiscardInput() override;
    Result<std::optional<uint8_t>> ReadByte(Clock::time_point deadline) override;
    bool StillConnected() override;
    void UseWriteTimeout(std::chrono::milliseconds writeTimeout) override {
        writeTimeout_ = writeTimeout;
    }

  private:
    long writeSome(std::string_view bytes) const;
    long readSome(char* buffer, std::size_t size) const;
    Result<> waitUntilPassedOn() const;
    Result<> waitUntilQueueEmpty() const;
    Result<int> queued() const;
    Failure failed(int error) const;
    Failure stalled() const;
    int pendingError() const;

    UniqueFd fd_;
    FdPortTraits traits_;
    std::chrono::milliseconds writeTimeout_;
};

} // namespace vaskor
