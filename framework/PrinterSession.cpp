/*
 * Carries out printer commands as one open, send and close per call. Each public method checks or
 * encodes its arguments, takes mutex_, and passes finished bytes to deliver, which loads the
 * settings, opens the configured port and writes. Status queries open the port the same way but go
 * on to readStatus for an answer. Apart from the settings loader, what lasts between calls is
 * table_, the character table that plain, bold and expanded text is encoded in.
 */
#include "PrinterSession.h"

#include "EscPos.h"
#include "Transport.h"

#include <optional>

namespace vaskor {

namespace {

// Result -1 marks arguments refused before a port is opened; unreachable gives 0 for port trouble,
// and deliver gives 1 for bytes sent.
Outcome invalid(std::string reply) {
    return {-1, std::move(reply)};
}

// Every attribute is sent explicitly, on or off, so the text does not inherit what an earlier call
// left set. Kanji mode is cancelled first because in it the printer may read accented bytes as
// halves of two-byte characters.
std::string formattingOn(CodeTable table, bool underline, bool expanded, bool bold) {
    return escpos::CancelKanji() + escpos::SelectCodeTable(table) + escpos::Underline(underline) +
           escpos::CharacterSize(expanded ? 2 : 1, 1) + escpos::Bold(bold);
}

// The code table is left selected on purpose of the caller: SendFormatted records it in table_ for
// later text.
std::string normalPrint() {
    return escpos::Bold(false) + escpos::CharacterSize(1, 1) + escpos::Underline(false);
}

// The port as the operator knows it, in every reply: "COM1 (/dev/ttyUSB0)".
struct Opened {
    std::string where;
    OpenedTransport port;
};

Outcome unreachable(const Opened& opened, const std::string& erro) {
    return {0, opened.where + ": " + erro};
}

// Does not fail by itself: the caller must test port.transport for null and then read port.erro.
// When the name cannot be resolved, where holds the name alone, as there is no target to show.
Opened openPort(const LibrarySettings& settings, ConnectDeadline connectDeadline) {
    const std::string name = settings.PortName();
    const PortResolution resolution = settings.ResolvePort(name);
    if (!resolution.ok) {
        return {name, {nullptr, resolution.erro}};
    }
    return {name + " (" + resolution.target.text + ")",
            OpenTransport(resolution.target, settings, connectDeadline)};
}

std::optional<CodeTable> tableFromNumber(int32_t number) {
    switch (number) {
    case 0:
        return CodeTable::PC437;
    case 2:
        return CodeTable::PC850;
    case 3:
        return CodeTable::PC860;
    default:
        return std::nullopt;
    }
}

// An empty result means the flag is good; otherwise it holds the reply for the caller to pass to
// invalid.
std::optional<std::string> checkFlag(int32_t value, const char* name) {
    if (value == 0 || value == 1) {
        return std::nullopt;
    }
    return std::string(name) + " deve ser 0 ou 1; recebeu " + std::to_string(value) +
           "; nada foi enviado";
}

Outcome readStatus(const Opened& opened, const LibrarySettings& settings, StatusQuery query) {
    Transport& port = *opened.port.transport;
    // Must come before the request: a byte left over from earlier could otherwise be taken for
    // this query's answer.
    port.DiscardInput();
    if (const IoResult sent = port.Write(StatusRequest(query)); !sent.ok) {
        return unreachable(opened, sent.erro);
    }
    const std::chrono::milliseconds timeout = settings.ResponseTimeout();
    // Fixed once, outside the loop, so stray bytes that fail IsStatusByte are skipped without
    // extending the total wait.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const ReadResult answer = port.ReadByte(deadline);
        if (answer.kind == ReadResult::Kind::Byte && IsStatusByte(answer.byte)) {
            // The polarity setting is read for the drawer query only; the other queries pass
            // false.
            const bool inverted = query == StatusQuery::Drawer && settings.DrawerInverted();
            const int32_t status = StatusFromByte(query, answer.byte, inverted);
            return {status, StatusText(query, status)};
        }
        if (answer.kind == ReadResult::Kind::TimedOut) {
            return unreachable(opened, "a impressora nao respondeu em " +
                                           std::to_string(timeout.count()) +
                                           " ms; verifique se esta ligada e conectada");
        }
        // What remains here is a closed or failed read, which carries its own text in erro. A byte
        // that is not a status byte falls through to another read.
        if (answer.kind != ReadResult::Kind::Byte) {
            return unreachable(opened, answer.erro);
        }
    }
}

} // namespace

PrinterSession::PrinterSession() : PrinterSession(&LibrarySettings::Find) {}

PrinterSession::PrinterSession(SettingsLoader loadSettings)
    : loadSettings_(std::move(loadSettings)) {}

// Callers hold mutex_, so two threads cannot mix their bytes on the port. The transport belongs to
// the local opened and is destroyed on return, so no connection is kept between calls.
Outcome PrinterSession::deliver(std::string_view bytes, std::string_view what) {
    const Opened opened = openPort(loadSettings_(), ConnectDeadline::WriteTimeout);
    if (!opened.port.transport) {
        return unreachable(opened, opened.port.erro);
    }
    if (const IoResult sent = opened.port.transport->Write(bytes); !sent.ok) {
        return unreachable(opened, sent.erro);
    }
    return {1, std::string(what) + " enviado para " + opened.where};
}

// The prefix and suffix are printer commands and are added as they are; only the text is
// transcoded. One buffer carries all three, so the closing command travels in the same write as
// the text.
Outcome PrinterSession::sendInTable(std::string_view prefix, std::string_view text,
                                    std::string_view suffix, std::string_view what) {
    std::string bytes(prefix);
    bytes += TranscodeToTable(text, table_);
    bytes += suffix;
    return deliver(bytes, what);
}

Outcome PrinterSession::SendBytes(std::string_view bytes, std::string_view what) {
    std::lock_guard lock(mutex_);
    return deliver(bytes, what);
}

Outcome PrinterSession::SendText(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable({}, text, {}, "Texto");
}

Outcome PrinterSession::SendFormatted(std::string_view text, int32_t table, int32_t underline,
                                      int32_t expanded, int32_t bold) {
    // Arguments are checked before the lock and before any port is opened, so a refused call
    // reaches neither the printer nor table_.
    const std::optional<CodeTable> codeTable = tableFromNumber(table);
    if (!codeTable) {
        return invalid("Tabela de caracteres " + std::to_string(table) +
                       " invalida; use 0 (PC437), 2 (PC850) ou 3 (PC860); nada foi enviado");
    }
    for (const auto& [value, name] :
         {std::pair{underline, "Sublinhado"}, std::pair{expanded, "Expandido"},
          std::pair{bold, "Negrito"}}) {
        if (auto error = checkFlag(value, name)) {
            return invalid(*error);
        }
    }
    std::lock_guard lock(mutex_);
    std::string bytes = formattingOn(*codeTable, underline == 1, expanded == 1, bold == 1);
    bytes += TranscodeToTable(text, *codeTable);
    bytes += normalPrint();
    Outcome outcome = deliver(bytes, "Texto formatado");
    // A failed delivery keeps the former table. The update happens under the same lock as the
    // send, so no other text can be encoded between the two.
    if (outcome.result == 1) {
        table_ = *codeTable; // plain text from now on is in this table
    }
    return outcome;
}

Outcome PrinterSession::SendBold(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable(escpos::Bold(true), text, escpos::Bold(false), "Texto em negrito");
}

Outcome PrinterSession::SendExpanded(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable(escpos::CharacterSize(2, 1), text, escpos::CharacterSize(1, 1),
                       "Texto expandido");
}

Outcome PrinterSession::Cut(int32_t mode) {
    if (mode != 0 && mode != 1) {
        return invalid("Modo de corte " + std::to_string(mode) +
                       " invalido; use 1 (total) ou 0 (parcial); nada foi enviado");
    }
    std::lock_guard lock(mutex_);
    return mode == 1 ? deliver(escpos::FeedAndCut(escpos::CutKind::Full), "Corte total")
                     : deliver(escpos::FeedAndCut(escpos::CutKind::Partial), "Corte parcial");
}

// Takes no lock here because Cut takes it.
Outcome PrinterSession::CutPartial() {
    return Cut(0);
}

Outcome PrinterSession::OpenDrawer() {
    std::lock_guard lock(mutex_);
    return deliver(escpos::DrawerPulse(), "Pulso de abertura da gaveta");
}

Outcome PrinterSession::ConfigureBarcode(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                                         int32_t hriFont) {
    // Values are fitted instead of refused, so this method has no -1 result of its own. The
    // adjustments are appended to the reply whether or not the delivery succeeded.
    const FittedSetup fitted = FitBarcodeSetup(height, moduleWidth, hriPosition, hriFont);
    std::lock_guard lock(mutex_);
    Outcome outcome = deliver(escpos::ConfigureBarcode(fitted.setup), "Ajuste do codigo de barras");
    if (!fitted.adjustments.empty()) {
        outcome.reply += "; " + fitted.adjustments;
    }
    return outcome;
}

Outcome PrinterSession::PrintBarcode(Symbology symbology, std::string_view data) {
    // Encoding uses no session state, so it runs before the lock, and data that cannot be encoded
    // ends the call without opening the port.
    const EncodedBarcode encoded = EncodeBarcode(symbology, data);
    if (!encoded.ok) {
        return invalid(encoded.erro + "; nada foi enviado");
    }
    std::lock_guard lock(mutex_);
    return deliver(encoded.command, std::string("Codigo de barras ") + SymbologyName(symbology));
}

Outcome PrinterSession::PrintQrCode(int32_t errorCorrection, int32_t moduleSize,
                                    std::string_view data) {
    const EncodedBarcode encoded = EncodeQrCode(errorCorrection, moduleSize, data);
    if (!encoded.ok) {
        return invalid(encoded.erro + "; nada foi enviado");
    }
    std::lock_guard lock(mutex_);
    return deliver(encoded.command, "QR Code");
}

Outcome PrinterSession::QueryStatus(StatusQuery query) {
    std::lock_guard lock(mutex_);
    // Loaded once and used for both the opening and the reading, so the port and the response
    // timeout come from the same settings object.
    const LibrarySettings settings = loadSettings_();
    const Opened opened = openPort(settings, ConnectDeadline::ResponseTimeout);
    if (!opened.port.transport) {
        return unreachable(opened, opened.port.erro);
    }
    // A capture file can be opened but not read; without this test the request would be appended
    // to it.
    if (!opened.port.transport->CanRead()) {
        return unreachable(opened, "esta porta nao le o estado da impressora; use uma "
                                   "porta serial, USB ou de rede");
    }
    return readStatus(opened, settings, query);
}

// Opens no port; the lock covers the call to loadSettings_, as in the other methods.
int PrinterSession::Columns() {
    std::lock_guard lock(mutex_);
    return loadSettings_().Columns();
}

} // namespace vaskor
