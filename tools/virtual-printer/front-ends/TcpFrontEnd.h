// SPDX-License-Identifier: MIT
#pragma once
// Raw TCP (port 9100 by convention), served as a raw-port printer serves it: one
// connection at a time, in the order they were accepted. The others wait in the listen
// backlog, pushed back by the backlog and their own connect deadline; none is ever
// closed to make room, and nothing a client sent is dropped.

#include "framework/base/Result.h"
#include "tools/virtual-printer/printer/VirtualPrinter.h"

#include <QHostAddress>
#include <QTcpServer>

#include <chrono>

namespace vaskor::vp {

class TcpConnection;

// Accepted connections read into a bounded buffer: a client that floods while it waits for
// its turn fills its own socket, not the printer's memory.
class BoundedTcpServer : public QTcpServer {
  protected:
    void incomingConnection(qintptr descriptor) override;
};

class TcpFrontEnd : public QObject {
    Q_OBJECT
  public:
    // A network printer's TCP window is a few KiB, so a sender whose data the printer
    // cannot take stalls soon after its receive buffer fills: this much is read ahead from
    // the socket, and the kernel is asked to keep no more than this for it either.
    static constexpr qint64 kSocketBuffer = 4096;
    static constexpr qint64 kMaxUnreadReplies = 64 * 1024; // status bytes waiting for a reader
    static constexpr int kBacklog = 128;                   // connections waiting their turn

    // A client that sends nothing for idleTimeout loses its connection: the next one waits.
    TcpFrontEnd(VirtualPrinter& printer, std::chrono::milliseconds idleTimeout);
    ~TcpFrontEnd() override;

    // Listening, unless the address cannot be listened on.
    Result<> Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return server_.serverPort(); }
    QHostAddress Address() const { return server_.serverAddress(); }

  private:
    // Takes the next waiting connection when none is being served.
    void ServeNext();

    VirtualPrinter& printer_;
    std::chrono::milliseconds idleTimeout_;
    BoundedTcpServer server_;
    TcpConnection* serving_ = nullptr;
};

} // namespace vaskor::vp
