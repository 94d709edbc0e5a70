// SPDX-License-Identifier: MIT
#pragma once
// The printer's command line.

#include "framework/base/Result.h"
#include "tools/virtual-printer/printer/VirtualPrinter.h"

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

// The options to run with; refused, with what is wrong, for a command line the printer
// cannot run with (the arguments start with the program's name).
Result<Options> ParseOptions(const QStringList& arguments);

// The help, when a command line that parses asks for it.
std::optional<QString> HelpAsked(const QStringList& arguments);

} // namespace vaskor::vp
