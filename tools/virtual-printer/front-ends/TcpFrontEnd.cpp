// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/TcpFrontEnd.h"

#include "tools/virtual-printer/printer/PrinterConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <sys/socket.h>

namespace vaskor::vp {

// The connection being served: its socket, its parser state and its idle deadline. It ends
// when the client has gone and the printer has taken every byte it sent, or when the
// client stays silent past the idle timeout.
class TcpConnection : public QObject {
  public:
    TcpConnection(QTcpSocket* socket, VirtualPrinter& printer,
                  std::chrono::milliseconds idleTimeout, std::function<void()> onFinished)
        : QObject(socket), socket_(socket), connection_(printer), idleTimeout_(idleTimeout),
          onFinished_(std::move(onFinished)) {
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        connect(socket_, &QTcpSocket::readyRead, this, &TcpConnection::Read);
        connect(socket_, &QTcpSocket::disconnected, this, &TcpConnection::Read);
        connect(&printer, &VirtualPrinter::readyForData, this, &TcpConnection::Read);
        // It may have sent everything, and even gone, while it waited for its turn.
        QTimer::singleShot(0, this, &TcpConnection::Read);
    }

  private:
    // One chunk per turn, so the pseudo-terminal and the controls stay served.
    void Read() {
        if (finished_) {
            return;
        }
        const QByteArray offered = socket_->peek(TcpFrontEnd::kSocketBuffer);
        const Reception reception =
            connection_.Receive(std::string_view(offered.data(), std::size_t(offered.size())));
        socket_->read(qint64(reception.taken));
        Reply(reception.replies);
        if (reception.taken < std::size_t(offered.size())) {
            idle_.stop(); // the printer holds a full buffer; the client is not the one idling
        } else if (socket_->bytesAvailable() > 0) {
            QTimer::singleShot(0, this, &TcpConnection::Read);
        } else if (socket_->state() != QAbstractSocket::ConnectedState) {
            Finish();
        } else {
            idle_.start(idleTimeout_);
        }
    }

    void Reply(const std::string& replies) {
        // A client that asks and never reads must not make the printer hold its answers forever.
        const bool canHold = socket_->bytesToWrite() < TcpFrontEnd::kMaxUnreadReplies;
        if (!replies.empty() && canHold && socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->write(replies.data(), qint64(replies.size()));
        }
    }

    void Finish() {
        finished_ = true;
        idle_.stop();
        connection_.Abandon(); // a command its sender left unfinished
        socket_->deleteLater();
        onFinished_();
    }

    QTcpSocket* socket_;
    PrinterConnection connection_;
    std::chrono::milliseconds idleTimeout_;
    QTimer idle_;
    std::function<void()> onFinished_;
    bool finished_ = false;
};

void BoundedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    socket->setReadBufferSize(TcpFrontEnd::kSocketBuffer);
    if (socket->setSocketDescriptor(descriptor)) {
        addPendingConnection(socket);
    } else {
        delete socket;
    }
}

TcpFrontEnd::TcpFrontEnd(VirtualPrinter& printer, std::chrono::milliseconds idleTimeout)
    : printer_(printer), idleTimeout_(idleTimeout) {
    // One accepted connection waits here; the rest wait in the kernel's listen backlog.
    server_.setMaxPendingConnections(1);
    server_.setListenBacklogSize(kBacklog);
    connect(&server_, &QTcpServer::newConnection, this, &TcpFrontEnd::ServeNext);
}

TcpFrontEnd::~TcpFrontEnd() {
    // Sockets still open go with the server; they must not report back while it is torn down.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        socket->disconnect();
    }
}

Result<> TcpFrontEnd::Listen(const QHostAddress& address, quint16 port) {
    if (server_.listen(address, port)) {
        // Connections inherit it, from the window they first offer on.
        const int size = int(kSocketBuffer);
        setsockopt(int(server_.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        return Done{};
    }
    return Unreachable("listen", QString("cannot listen on %1:%2: %3")
                                     .arg(address.toString())
                                     .arg(port)
                                     .arg(server_.errorString())
                                     .toStdString());
}

void TcpFrontEnd::ServeNext() {
    if (serving_ != nullptr) {
        return;
    }
    if (QTcpSocket* socket = server_.nextPendingConnection()) {
        serving_ = new TcpConnection(socket, printer_, idleTimeout_, [this] {
            serving_ = nullptr;
            ServeNext();
        });
    }
}

} // namespace vaskor::vp
