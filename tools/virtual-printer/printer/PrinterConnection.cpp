// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/printer/PrinterConnection.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vaskor::vp {

// Feeds one sender's bytes to its own parser in steps no larger than the printer's free room, and
// lets a whole status query through when there is none. The parser's callback runs each command in
// the shared printer, which can change that room, so it is measured again before every step.
// Answers gather in replies_ until Receive hands them over.
PrinterConnection::PrinterConnection(VirtualPrinter& printer)
    : printer_(printer), parser_([this](const Command& command, std::string_view raw) {
          printer_.Execute(command, raw, replies_);
      }) {}

Reception PrinterConnection::Receive(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const std::string_view rest = bytes.substr(taken);
        std::size_t step = std::min(Room(), rest.size());
        // A full buffer still lets a whole status query through.
        if (step == 0) {
            step = StatusQueryRest(rest);
        }
        if (step == 0) {
            break;
        }
        parser_.Feed(rest.substr(0, step));
        taken += step;
    }
    // The exchange empties replies_, so the next call does not send the same answers again.
    return {taken, std::exchange(replies_, {})};
}

std::size_t PrinterConnection::Room() const {
    if (printer_.Status().CanPrint()) {
        return std::numeric_limits<std::size_t>::max();
    }
    // The start of a status query takes no room: the query passes ahead of the buffer, and
    // the buffer may fill before the query's last byte comes.
    const std::size_t partial = MayBeStatusQuery({}) ? 0 : parser_.PartialBytes();
    const std::size_t used = printer_.HeldBytes() + partial;
    // With 4090 bytes held and 2 of an ordinary command begun, 4096 - 4092 leaves 4; the
    // comparison keeps the unsigned subtraction from wrapping.
    return used < VirtualPrinter::kReceiveBuffer ? VirtualPrinter::kReceiveBuffer - used : 0;
}

bool PrinterConnection::MayBeStatusQuery(std::string_view untaken) const {
    static constexpr std::string_view kStatusQuery("\x10\x04", 2);
    if (parser_.PartialBytes() + untaken.size() >= kRealTimeCommand) {
        return false;
    }
    const std::string begun = std::string(parser_.PartialCommand()) + std::string(untaken);
    return kStatusQuery.substr(0, begun.size()) == begun;
}

std::size_t PrinterConnection::StatusQueryRest(std::string_view rest) const {
    // With one byte of the query in the parser, 3 - 1 = 2 are missing; a longer partial command is
    // capped at 3 and gives 0.
    const std::size_t missing =
        kRealTimeCommand - std::min(parser_.PartialBytes(), kRealTimeCommand);
    if (missing == 0 || rest.size() < missing) {
        return 0;
    }
    // The last byte, n, is left out of the comparison, so a query passes whatever its n.
    return MayBeStatusQuery(rest.substr(0, missing - 1)) ? missing : 0;
}

void PrinterConnection::Abandon() {
    const std::size_t dropped = parser_.PartialBytes();
    if (dropped == 0) {
        return;
    }
    parser_.DropPartialCommand();
    emit printer_.commandAbandoned(qsizetype(dropped));
}

} // namespace vaskor::vp
