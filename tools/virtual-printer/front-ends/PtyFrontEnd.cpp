// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PtyFrontEnd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vaskor::vp {

PtyFrontEnd::PtyFrontEnd(VirtualPrinter& printer) : connection_(printer) {
    abandon_.setSingleShot(true);
    connect(&abandon_, &QTimer::timeout, this, [this] { connection_.Abandon(); });
    connect(&printer, &VirtualPrinter::readyForData, this, [this] {
        if (notifier_) {
            Deliver();
        }
    });
}

Result<> PtyFrontEnd::Open() {
    master_ = UniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const char* name =
        master_.Valid() && grantpt(master_.Get()) == 0 && unlockpt(master_.Get()) == 0
            ? ptsname(master_.Get())
            : nullptr;
    if (name) {
        slave_ = UniqueFd(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    }
    termios raw{};
    if (!slave_.Valid() || tcgetattr(slave_.Get(), &raw) != 0) {
        return Unreachable("pty",
                           std::string("cannot create a pseudo-terminal: ") + std::strerror(errno));
    }
    cfmakeraw(&raw); // a printer's serial line carries bytes, not a terminal session
    tcsetattr(slave_.Get(), TCSANOW, &raw);
    slavePath_ = QString::fromLocal8Bit(name);
    notifier_ = std::make_unique<QSocketNotifier>(master_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyFrontEnd::Read);
    return Done{};
}

std::size_t PtyFrontEnd::BytesToRead() const {
    const std::size_t room = connection_.Room();
    if (room > untaken_.size()) {
        return std::min(room - untaken_.size(), kReadChunk);
    }
    return connection_.MayBeStatusQuery(untaken_)
               ? PrinterConnection::kRealTimeCommand - untaken_.size()
               : 0;
}

void PtyFrontEnd::Read() {
    // Another sender may have filled the receive buffer since the line was last read.
    if (const std::size_t wanted = BytesToRead(); wanted > 0) {
        char buffer[kReadChunk];
        const ssize_t count = ::read(master_.Get(), buffer, std::min(sizeof buffer, wanted));
        if (count > 0) {
            untaken_.append(buffer, std::size_t(count));
        }
    }
    Deliver();
}

void PtyFrontEnd::Deliver() {
    const Reception reception = connection_.Receive(untaken_);
    untaken_.erase(0, reception.taken);
    if (!reception.replies.empty()) {
        // Status replies are a byte each; a client that does not read them loses them.
        [[maybe_unused]] const ssize_t written =
            ::write(master_.Get(), reception.replies.data(), reception.replies.size());
    }
    const bool reading = BytesToRead() > 0;
    notifier_->setEnabled(reading);
    // A line the printer stopped reading is quiet because of the printer, not the sender.
    if (reading && connection_.PartialBytes() > 0) {
        abandon_.start(kAbandonAfterMs);
    } else {
        abandon_.stop();
    }
}

} // namespace vaskor::vp
