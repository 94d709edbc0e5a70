// SPDX-License-Identifier: MIT
#pragma once
// The printer's command line.

#include "VirtualPrinter.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace vaskor::vp {

struct Options {
    bool tcp = true;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 9100;
    int idleTimeoutSeconds = 5; // a TCP client that sends nothing this long is let go
    bool pty = false;
    QString outputFolder = QStringLiteral("receipts");
    bool window = false;
    bool control = false;
    PrinterSettings printer;
};

struct OptionsResult {
    std::optional<Options> options; // empty: print message and stop
    QString message;                // help text or the error
    bool error = false;
};

OptionsResult ParseOptions(const QStringList& arguments);

} // namespace vaskor::vp
