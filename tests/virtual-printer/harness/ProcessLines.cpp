// SPDX-License-Identifier: MIT
#include "tests/virtual-printer/harness/ProcessLines.h"

#include <algorithm>

namespace vaskor::vp::test {

// Takes whole lines out of partial_, asking the process for more output only while no newline is
// buffered, so one read that brings several lines serves several calls.
std::optional<QString> ProcessLines::Next(const QDeadlineTimer& deadline) {
    for (;;) {
        const qsizetype end = partial_.indexOf('\n');
        if (end >= 0) {
            const QString line = QString::fromUtf8(partial_.left(end));
            partial_.remove(0, end + 1);
            return line;
        }
        // Checked after the search, so a line already buffered is returned even past the deadline.
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            return std::nullopt;
        }
        process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        partial_ += process_.readAllStandardOutput();
    }
}

} // namespace vaskor::vp::test
