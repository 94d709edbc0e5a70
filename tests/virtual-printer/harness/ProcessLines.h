// SPDX-License-Identifier: MIT
#pragma once
// The lines a child process writes on its standard output, read one at a time with a
// deadline, so tests wait for what a process announces instead of sleeping.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <optional>

namespace vaskor::vp::test {

class ProcessLines {
  public:
    explicit ProcessLines(QProcess& process) : process_(process) {}

    // The next whole line; nothing when none came before the deadline or the process ended.
    std::optional<QString> Next(const QDeadlineTimer& deadline);

  private:
    QProcess& process_;
    QByteArray partial_;
};

} // namespace vaskor::vp::test
