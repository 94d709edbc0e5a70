// SPDX-License-Identifier: MIT
// The virtual printer's parser on its own. The stream is fed whole and again cut at up to
// three fuzzed points: the transport's slicing must never change the commands, every
// byte is accounted for exactly once, and the parser never holds more than one command.

#include "fuzz/FuzzSupport.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vaskor::vp;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

constexpr std::size_t kLongestCommand = 1048328; // GS v 0 of 256 x 4095 bytes
constexpr std::size_t kLongestBarcodeData = 255;

struct Parsed {
    std::vector<Command> commands;
    std::string raw;     // the bytes of every command, joined
    std::string pending; // an unfinished command at the end, as DropPartialCommand gives it
};

void CheckCommand(const Command& command, std::string_view raw) {
    Check(!raw.empty(), "every command comes from at least one byte");
    if (command.kind == CommandKind::Text) {
        Check(!command.data.empty() && command.data == raw, "text is its own bytes",
              [&] { return Escaped(raw); });
        Check(std::ranges::all_of(command.data,
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x20; }),
              "text holds no control byte", [&] { return Escaped(raw); });
    }
    if (command.kind == CommandKind::Barcode) {
        Check(command.data.size() <= kLongestBarcodeData, "barcode data is at most 255 bytes",
              [&] { return Escaped(raw); });
        Check(static_cast<uint8_t>(raw[2]) > 6 || command.data.find('\0') == std::string::npos,
              "function A barcode data ends at its NUL", [&] { return Escaped(raw); });
    }
}

// Feeds the stream in the pieces between the cuts.
Parsed Parse(std::string_view stream, std::vector<std::size_t> cuts) {
    Parsed parsed;
    EscPosParser parser([&](const Command& command, std::string_view raw) {
        CheckCommand(command, raw);
        parsed.commands.push_back(command);
        parsed.raw.append(raw);
    });
    cuts.push_back(stream.size());
    std::ranges::sort(cuts);
    std::size_t at = 0;
    for (const std::size_t cut : cuts) {
        parser.Feed(stream.substr(at, cut - at));
        at = cut;
        Check(parser.PartialBytes() <= kLongestCommand, "at most one command is held");
    }
    const std::size_t held = parser.PartialBytes();
    parser.DropPartialCommand();
    Check(parser.PartialBytes() == 0, "a dropped command leaves nothing held");
    if (held > 0) {
        const Command dropped = parsed.commands.back();
        Check(dropped.kind == CommandKind::Unknown && dropped.data.size() == held,
              "a dropped command is reported whole as unknown");
        parsed.commands.pop_back();
        parsed.pending = parsed.raw.substr(parsed.raw.size() - held);
        parsed.raw.resize(parsed.raw.size() - held);
    }
    return parsed;
}

// Text runs split where the transport splits them; nothing else may split.
std::vector<Command> JoinText(const std::vector<Command>& commands) {
    std::vector<Command> joined;
    for (const Command& command : commands) {
        if (command.kind == CommandKind::Text && !joined.empty() &&
            joined.back().kind == CommandKind::Text) {
            joined.back().data += command.data;
        } else {
            joined.push_back(command);
        }
    }
    return joined;
}

bool Same(const Command& a, const Command& b) {
    return a.kind == b.kind && a.value == b.value && a.extra == b.extra && a.data == b.data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const std::size_t cutCount = input.Byte() % 4;
    std::vector<uint16_t> cutAt;
    for (std::size_t i = 0; i < cutCount; ++i) {
        cutAt.push_back(input.Word());
    }
    const std::string_view stream = input.Rest();
    std::vector<std::size_t> cuts;
    for (const uint16_t at : cutAt) {
        cuts.push_back(at % (stream.size() + 1));
    }

    const Parsed whole = Parse(stream, {});
    Check(whole.raw + whole.pending == stream, "every byte belongs to one command, in order");
    const Parsed pieces = Parse(stream, cuts);
    Check(pieces.raw == whole.raw && pieces.pending == whole.pending,
          "the same bytes make the same commands however the stream is cut");
    const std::vector<Command> joinedWhole = JoinText(whole.commands);
    const std::vector<Command> joinedPieces = JoinText(pieces.commands);
    Check(std::ranges::equal(joinedWhole, joinedPieces, Same),
          "cutting the stream changes no command");
    return 0;
}
