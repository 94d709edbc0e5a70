// SPDX-License-Identifier: MIT
#pragma once
// A write to a pipe whose reader has left, or to a socket the other end has closed (when
// the code that writes does not ask the kernel to spare the signal, as libcups does not),
// raises SIGPIPE, which ends the host program unless it handles the signal.

#include <csignal>

namespace vaskor {

// Holds SIGPIPE back for this thread while it lives; one that came meanwhile is taken away
// before the thread's mask is given back.
class SigpipeHold {
  public:
    explicit SigpipeHold(bool needed = true);
    ~SigpipeHold();

    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;

  private:
    bool needed_;
    bool alreadyPending_ = false;
    sigset_t pipeOnly_{};
    sigset_t previous_{};
};

} // namespace vaskor
