#pragma once
// A transport over a file descriptor, with deadlines on every wait. Serial lines, USB
// printer devices, sockets and capture files differ only in how they are opened.

#include "Transport.h"
#include "UniqueFd.h"

#include <chrono>
#include <string>

namespace vaskor {

class FdTransport final : public Transport {
  public:
    enum class Kind { Terminal, Device, Socket, File };

    FdTransport(UniqueFd fd, Kind kind, std::chrono::milliseconds writeTimeout);
    ~FdTransport() override;

    IoResult Write(std::string_view bytes) override;
    bool CanRead() const override { return kind_ != Kind::File; }
    void DiscardInput() override;
    ReadResult ReadByte(Clock::time_point deadline) override;

  private:
    long writeSome(std::string_view bytes) const;
    long readSome(char* buffer, std::size_t size) const;
    IoResult waitUntilSent();
    IoResult failure(int error) const;
    IoResult stalled() const;
    ReadResult closed() const;
    int pendingError() const;

    UniqueFd fd_;
    Kind kind_;
    std::chrono::milliseconds writeTimeout_;
};

} // namespace vaskor
