// SPDX-License-Identifier: MIT
#include "EscPosParser.h"

#include <algorithm>
#include <array>

namespace vaskor::vp {
namespace {

constexpr char kEsc = 0x1B, kGs = 0x1D, kFs = 0x1C, kDle = 0x10, kLf = 0x0A, kCr = 0x0D;

uint8_t At(std::string_view bytes, std::size_t index) {
    return static_cast<uint8_t>(bytes[index]);
}

// How far a command at the start of the bytes reaches. length 0: more bytes are needed.
// refused: the first length bytes name a command whose parameters break its rules; what
// follows them is ordinary data.
struct Extent {
    std::size_t length = 0;
    bool refused = false;
};

// seen: how many of the bytes an earlier call already looked at, so that a search for the
// end of a command goes on where it stopped instead of starting again.
using Measure = Extent (*)(std::string_view bytes, std::size_t seen);

template <std::size_t N> Extent Fixed(std::string_view bytes, std::size_t) {
    return {bytes.size() >= N ? N : 0};
}

// GS V m: the feed-then-cut forms carry one more byte.
Extent MeasureCut(std::string_view bytes, std::size_t) {
    if (bytes.size() < 3) {
        return {};
    }
    const uint8_t m = At(bytes, 2);
    const bool withFeed = m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104;
    const std::size_t length = withFeed ? 4 : 3;
    return {bytes.size() >= length ? length : 0};
}

constexpr std::size_t kMaxBarcodeData = 255;

// GS k: function A (m 0..6) ends at a NUL after at most 255 bytes; function B carries
// its length.
Extent MeasureBarcode(std::string_view bytes, std::size_t seen) {
    if (bytes.size() < 4) {
        return {};
    }
    if (At(bytes, 2) > 6) {
        const std::size_t length = 4 + At(bytes, 3);
        return {bytes.size() >= length ? length : 0};
    }
    constexpr std::size_t kData = 3, kLongest = kData + kMaxBarcodeData + 1;
    const std::string_view candidates = bytes.substr(0, kLongest);
    const auto end = candidates.find('\0', std::max(kData, seen));
    if (end != std::string_view::npos) {
        return {end + 1};
    }
    return bytes.size() >= kLongest ? Extent{kData, true} : Extent{};
}

// GS ( x pL pH: every command of this family carries a 16-bit length.
Extent MeasureWithLength(std::string_view bytes, std::size_t) {
    if (bytes.size() < 5) {
        return {};
    }
    const std::size_t length = 5 + At(bytes, 3) + 256u * At(bytes, 4);
    return {bytes.size() >= length ? length : 0};
}

using Decode = Command (*)(CommandKind, std::string_view);

Command NoParameter(CommandKind kind, std::string_view) {
    return {kind, 0, 0, {}};
}
Command OneParameter(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), 0, {}};
}
Command TwoParameters(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), At(bytes, 3), {}};
}
Command DecodeCut(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), bytes.size() > 3 ? At(bytes, 3) : 0, {}};
}

Command DecodeBarcode(CommandKind kind, std::string_view bytes) {
    const uint8_t m = At(bytes, 2);
    if (m <= 6) { // function A numbers its symbologies from 0; function B from 65
        return {kind, m + 65, 0, std::string(bytes.substr(3, bytes.size() - 4))};
    }
    return {kind, m, 0, std::string(bytes.substr(4))};
}

// GS ( k cn fn ...: only the QR Code functions (cn 0x31) are known.
Command DecodeTwoDimensional(CommandKind, std::string_view bytes) {
    const Command unknown{CommandKind::Unknown, 0, 0, std::string(bytes)};
    if (At(bytes, 2) != 'k' || bytes.size() < 7 || At(bytes, 5) != 0x31) {
        return unknown;
    }
    const std::string_view body = bytes.substr(7);
    const auto first = [&] { return body.empty() ? 0 : static_cast<uint8_t>(body[0]); };
    switch (At(bytes, 6)) {
    case 0x41:
        return {CommandKind::QrModel, first(), 0, {}};
    case 0x43:
        return {CommandKind::QrModuleSize, first(), 0, {}};
    case 0x45:
        return {CommandKind::QrErrorCorrection, first(), 0, {}};
    case 0x50:
        return {CommandKind::QrStore, 0, 0,
                std::string(body.substr(std::min<std::size_t>(1, body.size())))};
    case 0x51:
        return {CommandKind::QrPrint, 0, 0, {}};
    default:
        return unknown;
    }
}

struct Entry {
    char prefix;
    char code;
    CommandKind kind;
    Measure measure;
    Decode decode;
};

// No command is longer: GS ( with the largest 16-bit length.
constexpr std::size_t kLongestCommand = 5 + 0xFFFF;

// Every command the driver library sends, plus the few that are common in the wild.
constexpr std::array kCommands{
    Entry{kEsc, '@', CommandKind::Initialize, Fixed<2>, NoParameter},
    Entry{kEsc, 't', CommandKind::SelectCodeTable, Fixed<3>, OneParameter},
    Entry{kEsc, 'E', CommandKind::Bold, Fixed<3>, OneParameter},
    Entry{kEsc, 'G', CommandKind::Bold, Fixed<3>, OneParameter}, // double-strike looks bold
    Entry{kEsc, '-', CommandKind::Underline, Fixed<3>, OneParameter},
    Entry{kEsc, '!', CommandKind::PrintMode, Fixed<3>, OneParameter},
    Entry{kEsc, 'a', CommandKind::Justify, Fixed<3>, OneParameter},
    Entry{kEsc, 'M', CommandKind::SelectFont, Fixed<3>, OneParameter},
    Entry{kEsc, 'd', CommandKind::FeedLines, Fixed<3>, OneParameter},
    Entry{kEsc, 'p', CommandKind::DrawerPulse, Fixed<5>, TwoParameters},
    Entry{kFs, '.', CommandKind::CancelKanji, Fixed<2>, NoParameter},
    Entry{kGs, '!', CommandKind::CharacterSize, Fixed<3>, OneParameter},
    Entry{kGs, 'V', CommandKind::Cut, MeasureCut, DecodeCut},
    Entry{kGs, 'h', CommandKind::BarcodeHeight, Fixed<3>, OneParameter},
    Entry{kGs, 'w', CommandKind::BarcodeModule, Fixed<3>, OneParameter},
    Entry{kGs, 'H', CommandKind::BarcodeHriPosition, Fixed<3>, OneParameter},
    Entry{kGs, 'f', CommandKind::BarcodeHriFont, Fixed<3>, OneParameter},
    Entry{kGs, 'k', CommandKind::Barcode, MeasureBarcode, DecodeBarcode},
    Entry{kGs, '(', CommandKind::Unknown, MeasureWithLength, DecodeTwoDimensional},
    Entry{kDle, 0x04, CommandKind::StatusQuery, Fixed<3>, OneParameter},
};

bool IsCommandPrefix(char byte) {
    return byte == kEsc || byte == kGs || byte == kFs || byte == kDle;
}

bool IsPrintable(char byte) {
    return static_cast<uint8_t>(byte) >= 0x20;
}

} // namespace

void EscPosParser::Feed(std::string_view bytes) {
    while (!pending_.empty() && !bytes.empty()) {
        bytes = CompletePending(bytes);
    }
    ParseFrom(bytes);
}

void EscPosParser::ParseFrom(std::string_view input) {
    for (std::size_t position = 0; position < input.size();) {
        const std::size_t used = ParseOne(input.substr(position), 0);
        if (used == 0) {
            pending_.assign(input.substr(position));
            return;
        }
        position += used;
    }
}

// The held command takes what it still needs from the new bytes; the rest is returned.
// What the held bytes were already examined for is not examined again.
std::string_view EscPosParser::CompletePending(std::string_view bytes) {
    const std::size_t seen = pending_.size();
    const std::size_t appended = std::min(bytes.size(), kLongestCommand - seen);
    pending_.append(bytes.substr(0, appended));
    const std::size_t used = ParseOne(pending_, seen);
    if (used == 0) {
        return bytes.substr(appended);
    }
    if (used >= seen) {
        pending_.clear();
        return bytes.substr(used - seen);
    }
    // A refused command gives back bytes that were held as its parameters: they are data.
    const std::string again = pending_.substr(used);
    pending_.clear();
    ParseFrom(again);
    return bytes.substr(appended);
}

void EscPosParser::DropPartialCommand() {
    if (pending_.empty()) {
        return;
    }
    const std::string dropped = std::move(pending_);
    pending_.clear();
    sink_({CommandKind::Unknown, 0, 0, dropped}, dropped);
}

std::size_t EscPosParser::ParseOne(std::string_view input, std::size_t seen) {
    const char first = input.front();
    if (IsPrintable(first)) {
        return ParseText(input);
    }
    if (first == kLf || first == kCr) {
        sink_({first == kLf ? CommandKind::LineFeed : CommandKind::CarriageReturn, 0, 0, {}},
              input.substr(0, 1));
        return 1;
    }
    if (IsCommandPrefix(first)) {
        return ParseEscape(input, seen);
    }
    sink_({CommandKind::Unknown, 0, 0, std::string(1, first)}, input.substr(0, 1));
    return 1;
}

std::size_t EscPosParser::ParseText(std::string_view input) {
    const auto end = std::find_if_not(input.begin(), input.end(), IsPrintable);
    const auto length = static_cast<std::size_t>(end - input.begin());
    sink_({CommandKind::Text, 0, 0, std::string(input.substr(0, length))}, input.substr(0, length));
    return length;
}

std::size_t EscPosParser::ParseEscape(std::string_view input, std::size_t seen) {
    if (input.size() < 2) {
        return 0;
    }
    const auto entry = std::find_if(kCommands.begin(), kCommands.end(), [&](const Entry& e) {
        return e.prefix == input[0] && e.code == input[1];
    });
    if (entry == kCommands.end()) {
        // Its length is unknown: skip the two bytes that name it and go on.
        sink_({CommandKind::Unknown, 0, 0, std::string(input.substr(0, 2))}, input.substr(0, 2));
        return 2;
    }
    const Extent extent = entry->measure(input, seen);
    const std::string_view command = input.substr(0, extent.length);
    if (extent.refused) {
        sink_({CommandKind::Unknown, 0, 0, std::string(command)}, command);
    } else if (extent.length > 0) {
        sink_(entry->decode(entry->kind, command), command);
    }
    return extent.length;
}

} // namespace vaskor::vp
