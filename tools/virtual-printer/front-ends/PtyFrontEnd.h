// SPDX-License-Identifier: MIT
#pragma once
// A pseudo-terminal whose slave side a client opens as if it were the printer's serial
// port. The printer keeps the slave open itself, so a client can come and go without
// the line hanging up. While the printer holds a full receive buffer it reads no more
// than a status query's worth ahead, so the sender's writes stall as on a busy line.

#include "framework/base/Result.h"
#include "support/UniqueFd.h"
#include "tools/virtual-printer/printer/PrinterConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <string>

namespace vaskor::vp {

class PtyFrontEnd : public QObject {
    Q_OBJECT
  public:
    // A command left unfinished this long is the remains of a client that went away.
    static constexpr int kAbandonAfterMs = 1000;
    static constexpr std::size_t kReadChunk = 16384;

    explicit PtyFrontEnd(VirtualPrinter& printer);

    // The pseudo-terminal, unless the system cannot give one.
    Result<> Open();
    const QString& SlavePath() const { return slavePath_; }

  private:
    void Read();
    // Hands what was read to the printer and reads on while it takes more.
    void Deliver();
    std::size_t BytesToRead() const;

    PrinterConnection connection_;
    std::string untaken_; // read from the line, not yet taken by the printer
    UniqueFd master_;
    UniqueFd slave_;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_; // after the descriptors: it goes first
    QTimer abandon_;
};

} // namespace vaskor::vp
