// SPDX-License-Identifier: MIT
#pragma once
// The vaskor-virtual-printer executable run by a test: an ephemeral port, an output
// folder of its own, the control channel on its standard input, and the readiness lines
// on its standard output. Stopped by its pid when the test ends.

#include "tests/virtual-printer/harness/ProcessLines.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace vaskor::vp::test {

class PrinterProcess {
  public:
    explicit PrinterProcess(const QStringList& extraArguments = {});
    ~PrinterProcess();

    bool Ready() const { return ready_; }
    quint16 Port() const { return port_; }
    const QString& PtyPath() const { return ptyPath_; }
    // The printer as a [Portas] value of VASKOR.INI: its pseudo-terminal or its TCP port.
    QString PortValue(bool overPty) const {
        return overPty ? ptyPath_ : QString("tcp://127.0.0.1:%1").arg(port_);
    }
    QString OutputFolder() const { return folder_.path(); }

    // The next announcement that starts with prefix (earlier ones are passed over);
    // nothing when none came before the deadline.
    std::optional<QString> WaitForLine(const QString& prefix, int timeoutMs = 20000);
    // The PNG path of the next receipt saved.
    QString WaitForReceipt(int timeoutMs = 20000);
    void Control(const QString& line);
    bool Running() const { return process_.state() == QProcess::Running; }
    QString Errors();
    // SIGTERM, and wait for the printer to save what it holds and end.
    void Stop();

  private:
    QTemporaryDir folder_;
    QProcess process_;
    ProcessLines lines_{process_};
    bool ready_ = false;
    quint16 port_ = 0;
    QString ptyPath_;
};

// Connects to the printer, sends bytes, and collects expectedReply bytes (or fewer at
// the deadline); the connection is closed afterwards.
std::string Exchange(quint16 port, const std::string& bytes, std::size_t expectedReply = 0,
                     int timeoutMs = 10000);

// The text file beside a receipt's PNG.
std::string Transcript(const QString& pngPath);

} // namespace vaskor::vp::test
