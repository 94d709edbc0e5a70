// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/ControlChannel.h"

#include <map>
#include <unistd.h>

namespace vaskor::vp {
namespace {

using Switch = bool DeviceStatus::*;

// Pointers to members let one assignment in ApplyControlLine serve every switch here; a further
// bool of DeviceStatus needs only a line in this table.
const std::map<QString, Switch> kSwitches{
    {"paper-end", &DeviceStatus::paperEnd},
    {"paper-near-end", &DeviceStatus::paperNearEnd},
    {"drawer", &DeviceStatus::drawerOpen},
};

// "on"/"open" and "off"/"closed" for the switches; nothing for anything else.
std::optional<bool> SwitchValue(const QString& word) {
    if (word == "on" || word == "open") {
        return true;
    }
    if (word == "off" || word == "closed") {
        return false;
    }
    return std::nullopt;
}

} // namespace

// Works on a copy of the status and hands it back only once the line is understood, so a mistaken
// line leaves the printer as it was. "drawer open" sets drawerOpen to true and answers "ok";
// "status" answers without setting anything.
QString ApplyControlLine(VirtualPrinter& printer, const QString& line) {
    const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
    DeviceStatus status = printer.Status();
    if (words.size() == 1 && (words[0] == "online" || words[0] == "offline")) {
        status.offline = words[0] == "offline";
    } else if (words.size() == 2 && kSwitches.count(words[0]) && SwitchValue(words[1])) {
        status.*kSwitches.at(words[0]) = *SwitchValue(words[1]);
    } else if (words == QStringList{"status"}) {
        return "status " + QString::fromStdString(Describe(status));
    } else {
        // Cut to 80 characters, so a long mistake does not come back whole.
        return "error unknown control command: " + line.simplified().left(80);
    }
    printer.SetStatus(status);
    return "ok";
}

ControlChannel::ControlChannel(VirtualPrinter& printer, std::function<void(const QString&)> reply)
    : printer_(printer), reply_(std::move(reply)) {}

void ControlChannel::Start() {
    notifier_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ControlChannel::Read);
}

void ControlChannel::Read() {
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // 0 is the end of input, less is an error. The notifier goes off because a closed input stays
    // readable and would call Read again and again.
    if (count <= 0) {
        notifier_->setEnabled(false); // the controlling script is gone; keep printing
        return;
    }
    pending_.append(buffer, count);
    qsizetype end;
    // A read may end in the middle of a line. From "offline\nsta" the first line is handled and
    // "sta" stays in pending_ until its newline arrives.
    while ((end = pending_.indexOf('\n')) >= 0) {
        if (!overlong_) {
            HandleLine(pending_.left(end));
        }
        // This newline ended the overlong line, whose tail was dropped above; the next line counts
        // again.
        overlong_ = false;
        pending_.remove(0, end + 1);
    }
    // A line too long is one mistake: said once, and the rest of it passed over up to its end.
    if (pending_.size() > kMaxLine) {
        pending_.clear();
        if (!overlong_) {
            reply_("error control line too long");
        }
        overlong_ = true;
    }
}

// Trimming also removes the '\r' of a CRLF ending. Blank lines get no reply, and neither does
// "quit", which is only signalled to whoever is connected.
void ControlChannel::HandleLine(const QByteArray& line) {
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.isEmpty()) {
        return;
    }
    if (text == "quit") {
        emit quitRequested();
    } else {
        reply_(ApplyControlLine(printer_, text));
    }
}

} // namespace vaskor::vp
