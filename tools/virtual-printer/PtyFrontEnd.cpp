/*
 * Creates a pseudo-terminal pair and passes what a client writes to the slave into a printer
 * session, with the replies going back the same way. Open has to succeed before any bytes flow;
 * from then on the notifier calls Read from the event loop.
 */
#include "PtyFrontEnd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vaskor::vp {

PtyFrontEnd::PtyFrontEnd(VirtualPrinter& printer) : session_(printer) {
    abandon_.setSingleShot(true);
    connect(&abandon_, &QTimer::timeout, this, [this] { session_.Abandon(); });
}

PtyFrontEnd::~PtyFrontEnd() {
    // The notifier watches master_, so it goes before the descriptor is closed.
    notifier_.reset();
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

// On failure the descriptors opened so far stay in the members, and the destructor closes them.
bool PtyFrontEnd::Open(QString* error) {
    // Non-blocking, so a client that leaves replies unread cannot stall the event loop in write.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char* name = master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0
                           ? ptsname(master_)
                           : nullptr;
    if (name) {
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
    }
    termios raw{};
    if (slave_ < 0 || tcgetattr(slave_, &raw) != 0) {
        *error = QString("cannot create a pseudo-terminal: %1").arg(std::strerror(errno));
        return false;
    }
    cfmakeraw(&raw); // a printer's serial line carries bytes, not a terminal session
    // In the default mode the line would echo replies back to the master, where Read would take
    // them for commands.
    tcsetattr(slave_, TCSANOW, &raw);
    slavePath_ = QString::fromLocal8Bit(name);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyFrontEnd::Read);
    return true;
}

void PtyFrontEnd::Read() {
    char buffer[16384];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) {
        return;
    }
    const std::string replies = session_.Receive(std::string_view(buffer, std::size_t(count)));
    // Status replies are a byte each; a client that does not read them loses them.
    if (!replies.empty() && ::write(master_, replies.data(), replies.size()) < 0) {
        return;
    }
    // The rest of a split command stops the countdown if it arrives in time; otherwise the session
    // abandons the part it holds.
    if (session_.PartialBytes() > 0) {
        abandon_.start(kAbandonAfterMs);
    } else {
        abandon_.stop();
    }
}

} // namespace vaskor::vp
