// SPDX-License-Identifier: MIT
#pragma once
// One sender in front of the printer: a TCP connection or the pseudo-terminal. It keeps
// its own parser state, so commands from two senders never mix, and takes only what the
// printer's receive buffer has room for.

#include "tools/virtual-printer/parser/EscPosParser.h"
#include "tools/virtual-printer/printer/VirtualPrinter.h"

#include <string>
#include <string_view>

namespace vaskor::vp {

// What a connection took of the bytes offered to it, and the status bytes to send back.
struct Reception {
    std::size_t taken = 0;
    std::string replies;
};

// The parser state of one connection (or of the pseudo-terminal) in front of the printer.
class PrinterConnection {
  public:
    // DLE EOT n: the one command that passes ahead of a full receive buffer.
    static constexpr std::size_t kRealTimeCommand = 3;

    explicit PrinterConnection(VirtualPrinter& printer);

    // Takes as much of the bytes as the printer takes now: all of them while it prints;
    // while it holds, what fits its receive buffer, and after that only status queries.
    // The sender keeps the rest until readyForData.
    Reception Receive(std::string_view bytes);
    // Bytes the printer would take now, status queries aside.
    std::size_t Room() const;
    // Whether bytes the printer has not taken yet may still turn out to be a status query
    // (they, after any part of a command it holds, are its beginning), so that reading on
    // is worth it.
    bool MayBeStatusQuery(std::string_view untaken) const;
    // The sender went away in the middle of a command: forget its bytes.
    void Abandon();
    std::size_t PartialBytes() const { return parser_.PartialBytes(); }

  private:
    // The bytes at the start of rest that complete a status query, counting what the
    // parser holds of it; 0 when they do not.
    std::size_t StatusQueryRest(std::string_view rest) const;

    VirtualPrinter& printer_;
    std::string replies_;
    EscPosParser parser_;
};

} // namespace vaskor::vp
