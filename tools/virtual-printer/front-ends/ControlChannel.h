// SPDX-License-Identifier: MIT
#pragma once
// The control line protocol for scripts: one command per line on standard input, one
// reply line on standard output.
//
//   status                          -> "status on-line=1 paper-end=0 paper-near-end=0
//   drawer=closed" online | offline paper-end on|off   paper-near-end on|off   drawer open|closed
//   quit
//
// A change replies "ok" (the printer announces every change of state as a status line of
// its own); anything else gets "error <reason>".

#include "tools/virtual-printer/printer/VirtualPrinter.h"

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace vaskor::vp {

// Applies one control line; the reply, without a line end. quit is not handled here.
QString ApplyControlLine(VirtualPrinter& printer, const QString& line);

class ControlChannel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxLine = 1024;

    ControlChannel(VirtualPrinter& printer, std::function<void(const QString&)> reply);
    // Starts reading standard input.
    void Start();

  signals:
    void quitRequested();

  private:
    void Read();
    void HandleLine(const QByteArray& line);

    VirtualPrinter& printer_;
    std::function<void(const QString&)> reply_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    bool overlong_ = false; // the line being read is too long, and was answered for
};

} // namespace vaskor::vp
