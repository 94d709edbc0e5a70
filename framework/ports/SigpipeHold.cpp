// SPDX-License-Identifier: MIT
#include "framework/ports/SigpipeHold.h"

#include <pthread.h>

namespace vaskor {

// Blocks SIGPIPE for the current thread and notes whether one was already pending, so that the
// destructor, on the same thread, removes only a newer one.
SigpipeHold::SigpipeHold(bool needed) : needed_(needed) {
    if (!needed_) {
        return;
    }
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
}

SigpipeHold::~SigpipeHold() {
    if (!needed_) {
        return;
    }
    sigset_t pending;
    sigpending(&pending);
    if (!alreadyPending_ && sigismember(&pending, SIGPIPE) == 1) {
        const timespec noWait{};
        // Must come before the mask is restored, which would deliver the signal.
        sigtimedwait(&pipeOnly_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace vaskor
