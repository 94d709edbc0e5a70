#pragma once
// Raw TCP (port 9100 by convention): each connection gets its own session in front of
// the one printer.

#include "VirtualPrinter.h"

#include <QHostAddress>
#include <QTcpServer>

namespace vaskor::vp {

class TcpFrontEnd : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxConnections = 16;
    static constexpr qint64 kReadChunk = 64 * 1024;        // bytes taken from a socket per turn
    static constexpr int kIdleTimeoutMs = 120000;          // a silent client loses its connection
    static constexpr qint64 kMaxUnreadReplies = 64 * 1024; // status bytes waiting for a reader

    explicit TcpFrontEnd(VirtualPrinter& printer);
    ~TcpFrontEnd() override;

    bool Listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 Port() const { return server_.serverPort(); }
    QHostAddress Address() const { return server_.serverAddress(); }

  private:
    void Accept();

    VirtualPrinter& printer_;
    QTcpServer server_;
    int connections_ = 0;
};

} // namespace vaskor::vp
