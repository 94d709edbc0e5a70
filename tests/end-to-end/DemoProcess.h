// SPDX-License-Identifier: MIT
#pragma once
// The real Vaskor_Demo, copied with libVaskor_Framework.so into a folder of its own with
// its own VASKOR.INI, run on the offscreen platform with the operator (DemoOperator.cpp)
// preloaded to work its window.

#include "tests/virtual-printer/harness/ProcessLines.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace vaskor::vp::test {

class DemoProcess {
  public:
    // portTarget: what [Portas] COM1 holds, e.g. "tcp://127.0.0.1:9100" or "/dev/pts/3".
    explicit DemoProcess(const QString& portTarget);
    ~DemoProcess();

    bool Ready() const { return ready_; }
    // Performs one operator action; the lines the operator reported for it ("label ...",
    // "box ...", "text ..."), without the final "done". Empty with error set on failure.
    QStringList Do(const QString& action, QString* error = nullptr);
    QString Errors();

  private:
    std::optional<QString> NextLine(int timeoutMs);

    QTemporaryDir folder_;
    QProcess process_;
    ProcessLines lines_{process_};
    bool ready_ = false;
};

} // namespace vaskor::vp::test
