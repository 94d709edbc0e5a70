#pragma once
// A pseudo-terminal whose slave side a client opens as if it were the printer's serial
// port. The printer keeps the slave open itself, so a client can come and go without
// the line hanging up.

#include "VirtualPrinter.h"

#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace vaskor::vp {

class PtyFrontEnd : public QObject {
    Q_OBJECT
  public:
    // A command left unfinished this long is the remains of a client that went away.
    static constexpr int kAbandonAfterMs = 1000;

    explicit PtyFrontEnd(VirtualPrinter& printer);
    ~PtyFrontEnd() override;

    bool Open(QString* error);
    const QString& SlavePath() const { return slavePath_; }

  private:
    void Read();

    PrinterSession session_;
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer abandon_;
};

} // namespace vaskor::vp
