#include "TcpFrontEnd.h"

#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace vaskor::vp {

TcpFrontEnd::TcpFrontEnd(VirtualPrinter& printer) : printer_(printer) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpFrontEnd::Accept);
}

TcpFrontEnd::~TcpFrontEnd() {
    // Sockets still open go with the server; they must not report back while it is torn down.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        socket->disconnect();
    }
}

bool TcpFrontEnd::Listen(const QHostAddress& address, quint16 port, QString* error) {
    if (server_.listen(address, port)) {
        return true;
    }
    *error = QString("cannot listen on %1:%2: %3")
                 .arg(address.toString())
                 .arg(port)
                 .arg(server_.errorString());
    return false;
}

namespace {

// One client: its socket, its session and its idle deadline.
class TcpConnection : public QObject {
  public:
    TcpConnection(QTcpSocket* socket, VirtualPrinter& printer, std::function<void()> onClosed)
        : QObject(socket), socket_(socket), session_(printer), onClosed_(std::move(onClosed)) {
        socket_->setReadBufferSize(TcpFrontEnd::kReadChunk);
        idle_.setSingleShot(true);
        idle_.start(TcpFrontEnd::kIdleTimeoutMs);
        connect(&idle_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        connect(socket_, &QTcpSocket::readyRead, this, &TcpConnection::ReadChunk);
        connect(socket_, &QTcpSocket::disconnected, this, &TcpConnection::Close);
    }

  private:
    // One chunk per turn, so a flooding client cannot starve the others.
    void ReadChunk() {
        idle_.start(TcpFrontEnd::kIdleTimeoutMs);
        const QByteArray bytes = socket_->read(TcpFrontEnd::kReadChunk);
        const std::string replies = session_.Receive(std::string_view(bytes.data(), bytes.size()));
        // A client that asks and never reads must not make the printer hold its answers forever.
        const bool canHold = socket_->bytesToWrite() < TcpFrontEnd::kMaxUnreadReplies;
        if (!replies.empty() && canHold && socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->write(replies.data(), qint64(replies.size()));
        }
        if (socket_->bytesAvailable() > 0) {
            QTimer::singleShot(0, this, &TcpConnection::ReadChunk);
        }
    }

    // What the client sent before it went away is still printed.
    void Close() {
        while (socket_->bytesAvailable() > 0) {
            const QByteArray bytes = socket_->read(TcpFrontEnd::kReadChunk);
            session_.Receive(std::string_view(bytes.data(), bytes.size()));
        }
        session_.Abandon();
        onClosed_();
        socket_->deleteLater();
    }

    QTcpSocket* socket_;
    PrinterSession session_;
    QTimer idle_;
    std::function<void()> onClosed_;
};

} // namespace

void TcpFrontEnd::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (connections_ >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        new TcpConnection(socket, printer_, [this] { --connections_; });
    }
}

} // namespace vaskor::vp
