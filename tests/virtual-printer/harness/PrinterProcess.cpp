// SPDX-License-Identifier: MIT
#include "tests/virtual-printer/harness/PrinterProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>

namespace vaskor::vp::test {

// Port 0 lets the system choose a free port, so printers in parallel tests do not collide. The
// real port, or the terminal's path, is read from the lines printed before "ready".
PrinterProcess::PrinterProcess(const QStringList& extraArguments) {
    process_.setProgram(QStringLiteral(VASKOR_VIRTUAL_PRINTER));
    process_.setArguments(QStringList{"--port", "0", "--out", folder_.path(), "--control"} +
                          extraArguments);
    process_.start();
    if (!process_.waitForStarted(20000)) {
        return;
    }
    for (;;) {
        const auto line = WaitForLine(QString());
        if (!line || *line == "ready") {
            break;
        }
        if (line->startsWith("listening tcp ")) {
            port_ = quint16(line->section(':', -1).toUInt());
        }
        if (line->startsWith("pty ")) {
            ptyPath_ = line->mid(4);
        }
    }
    // A printer that has exited, for instance over a bad option, prints no "ready" and leaves this
    // false.
    ready_ = Running();
}

PrinterProcess::~PrinterProcess() {
    Stop();
}

void PrinterProcess::Stop() {
    if (!Running()) {
        return;
    }
    process_.terminate(); // SIGTERM to this process's pid only
    // Waiting for the end lets a caller read the files the printer saves while stopping.
    if (!process_.waitForFinished(20000)) {
        process_.kill();
    }
}

// One deadline covers all lines read. Lines that do not match are consumed and lost, so callers
// must wait for lines in the order they are printed.
std::optional<QString> PrinterProcess::WaitForLine(const QString& prefix, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (const std::optional<QString> line = lines_.Next(deadline)) {
        if (line->startsWith(prefix)) {
            return line;
        }
    }
    return std::nullopt;
}

QString PrinterProcess::WaitForReceipt(int timeoutMs) {
    const auto line = WaitForLine("receipt ", timeoutMs);
    return line ? line->section(' ', 2) : QString();
}

void PrinterProcess::Control(const QString& line) {
    // The newline ends the command. No event loop runs here, so the write has to be pushed out by
    // the wait that follows.
    process_.write((line + '\n').toUtf8());
    process_.waitForBytesWritten(5000);
}

QString PrinterProcess::Errors() {
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

// Returns a shorter reply, or none, when time runs out. Writing and reading share one deadline.
std::string Exchange(quint16 port, const std::string& bytes, std::size_t expectedReply,
                     int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs)) {
        return {};
    }
    socket.write(bytes.data(), qint64(bytes.size()));
    const QDeadlineTimer deadline(timeoutMs);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        // The lower bound of 1 keeps a negative time from reaching Qt, which would take it as no
        // limit at all.
        socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    std::string reply;
    while (reply.size() < expectedReply && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        reply += socket.readAll().toStdString();
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        // Waiting for the close ends this connection before the caller opens the next.
        socket.waitForDisconnected(timeoutMs);
    }
    return reply;
}

// The transcript lies beside the picture with .txt for .png. A missing file gives an empty string,
// so the caller's comparison fails.
std::string Transcript(const QString& pngPath) {
    QFile file(QString(pngPath).replace(QRegularExpression("\\.png$"), ".txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace vaskor::vp::test
