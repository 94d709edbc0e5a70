// SPDX-License-Identifier: MIT
#pragma once
// Turns a stream of bytes, arriving in chunks of any size, into commands. A command
// cut in two by the transport waits for its remaining bytes; nothing else is held, so
// the bytes kept between chunks never exceed the longest command (the largest raster
// picture this printer takes: 1 048 328 bytes; GS ( with a 16-bit length: 65 540; a
// barcode: 259). Every byte is examined once whatever the size
// of the chunks, apart from the parameters of a refused command, which are read again
// as data.

#include "tools/virtual-printer/parser/EscPosCommand.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vaskor::vp {

class EscPosParser {
  public:
    // Each command with the bytes it came from.
    using Sink = std::function<void(const Command&, std::string_view raw)>;

    explicit EscPosParser(Sink sink) : sink_(std::move(sink)) {}

    void Feed(std::string_view bytes);

    // Bytes of a command that has not arrived whole.
    std::size_t PartialBytes() const { return pending_.size(); }
    std::string_view PartialCommand() const { return pending_; }
    // Forgets an unfinished command (its sender went away); reported as an unknown command.
    void DropPartialCommand();

  private:
    // Parses the commands in input; an unfinished one at its end is held.
    void ParseFrom(std::string_view input);
    std::string_view CompletePending(std::string_view bytes);
    // Parses one command at the start of input, whose first seen bytes were examined
    // before; returns the bytes used, 0 when the command is not complete yet.
    std::size_t ParseOne(std::string_view input, std::size_t seen);
    std::size_t ParseText(std::string_view input);
    std::size_t ParseEscape(std::string_view input, std::size_t seen);

    Sink sink_;
    std::string pending_;
};

} // namespace vaskor::vp
