// SPDX-License-Identifier: MIT
#include "PrinterSession.h"

#include "AbsentCharacters.h"
#include "EscPos.h"
#include "QrCode.h"
#include "ReplyText.h"
#include "SettingsFile.h"

#include <algorithm>
#include <optional>

namespace vaskor {

namespace {

// A failure's reason names the path again and ends in what to do, so the label takes only
// the room the reason leaves, but keeps the port's name and the end of its path.
constexpr std::size_t kLeastLabelInReply = 24;

Failure atPort(const LibrarySettings& settings, Failure failure) {
    const std::size_t rest = failure.reason.size() + 2;
    const std::size_t room = kReplyCapacity > rest ? kReplyCapacity - rest : 0;
    failure.reason = ShortenForReply(settings.PortLabel(), std::max(room, kLeastLabelInReply)) +
                     ": " + failure.reason;
    return failure;
}

Failure nothingSent(Failure failure) {
    failure.reason += "; nada foi enviado";
    return failure;
}

std::string formattingOn(const TableNumbers& tables, CodeTable table, bool underline, bool expanded,
                         bool bold) {
    return SelectTable(tables, table) + escpos::Underline(underline) +
           escpos::CharacterSize(expanded ? 2 : 1, 1) + escpos::Bold(bold);
}

std::string normalPrint() {
    return escpos::Bold(false) + escpos::CharacterSize(1, 1) + escpos::Underline(false);
}

bool beyondAscii(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The printer's table may have been changed since this session chose it (by a fiscal
// receipt, another program, a power cycle), so text that needs one brings its own.
std::string selectingTableWhenNeeded(const std::string& text, const TableNumbers& tables,
                                     CodeTable table) {
    return beyondAscii(text) ? SelectTable(tables, table) : std::string();
}

// Text in a table, as the printer's profile has it: the table asked for, or the one that
// stands in for it.
struct PrintedText {
    CodeTable asked;
    CodeTable served;
    TableText text;
    bool needsTable = false; // characters beyond ASCII, which only a table prints
};

PrintedText inPrinterTable(std::string_view text, CodeTable asked, const TableNumbers& tables) {
    const CodeTable served = tables.Serving(asked);
    return {asked, served, TranscodeNotingAbsent(text, served), beyondAscii(text)};
}

void appendNote(Result<std::string>& sent, const std::string& note) {
    sent.Value() += "; " + note;
}

// Text still prints when its table lacks a character (a receipt with '?' beats none), and
// the reply says which ones and where they are; text for a table the printer lacks prints in
// the one that stands in for it, and the reply says that too.
Result<std::string> notingAbsent(const PrintedText& printed, const PrinterProfile& printer,
                                 Result<std::string> sent) {
    if (!sent) {
        return sent;
    }
    if (printed.served != printed.asked && printed.needsTable) {
        appendNote(sent, std::string(CodeTableName(printed.asked)) + " ausente no perfil " +
                             ShortenForReply(printer.name, 16) + ", usada " +
                             CodeTableName(printed.served));
    }
    if (!printed.text.absent.empty()) {
        const std::size_t used = sent->size() + 2;
        appendNote(sent, AbsentCharactersNote(printed.text.absent, printed.served, printer.tables,
                                              used < kReplyCapacity ? kReplyCapacity - used : 0));
    }
    return sent;
}

// The reply says which values the printer could not take as they were given.
Result<std::string> noting(const FittedSetup& fitted, Result<std::string> sent) {
    if (sent && !fitted.adjustments.empty()) {
        sent.Value() += "; " + fitted.adjustments;
    }
    return sent;
}

Result<> checkFlag(int32_t value, const char* name) {
    if (value == 0 || value == 1) {
        return Done{};
    }
    return Refused(std::string(name) + " deve ser 0 ou 1; recebeu " + std::to_string(value));
}

} // namespace

PrinterSession::PrinterSession()
    : PrinterSession([file = std::make_shared<SettingsFile>()] { return file->Load(); },
                     &OpenPort) {}

PrinterSession::PrinterSession(SettingsLoader loadSettings, PortOpener openPort)
    : loadSettings_(std::move(loadSettings)), openPort_(std::move(openPort)) {}

Result<PrinterSession::SharedSettings> PrinterSession::printing() {
    SharedSettings settings = loadSettings_();
    if (!settings->printer) {
        return nothingSent(settings->printer.Error());
    }
    return settings;
}

Result<std::string> PrinterSession::deliver(const LibrarySettings& settings, std::string_view bytes,
                                            std::string_view what) {
    if (!settings.port) {
        return atPort(settings, settings.port.Error());
    }
    const OpenedPort port = openPort_(settings.port.Value(), settings, PortUse::Printing);
    if (!port) {
        return atPort(settings, port.Error());
    }
    if (const Result<> sent = port.Value()->Write(bytes); !sent) {
        return atPort(settings, sent.Error());
    }
    // Room is left for a note of the values the printer could not take as given.
    return std::string(what) + " enviado para " +
           ShortenForReply(settings.PortLabel(), 2 * kValueInReply) +
           (settings.ignoredLines.empty() ? "" : "; " + settings.ignoredLines);
}

Result<std::string> PrinterSession::sendInTable(std::string_view before, std::string_view text,
                                                std::string_view after, std::string_view what) {
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const PrinterProfile& printer = settings.Value()->printer.Value();
    const PrintedText printed = inPrinterTable(text, table_, printer.tables);
    std::string bytes =
        selectingTableWhenNeeded(printed.text.bytes, printer.tables, printed.served);
    bytes += before;
    bytes += printed.text.bytes;
    bytes += after;
    return notingAbsent(printed, printer, deliver(*settings.Value(), bytes, what));
}

Result<std::string> PrinterSession::SendBytes(std::string_view bytes, std::string_view what) {
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    return deliver(*settings.Value(), bytes, what);
}

Result<std::string> PrinterSession::SendText(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable({}, text, {}, "Texto");
}

Result<std::string> PrinterSession::SendFormatted(std::string_view text, int32_t table,
                                                  int32_t underline, int32_t expanded,
                                                  int32_t bold) {
    const std::optional<CodeTable> codeTable = CodeTableNumbered(table);
    if (!codeTable) {
        return nothingSent(Refused("Tabela de caracteres " + std::to_string(table) +
                                   " invalida; use " + CodeTableChoices()));
    }
    for (const auto& [value, name] :
         {std::pair{underline, "Sublinhado"}, std::pair{expanded, "Expandido"},
          std::pair{bold, "Negrito"}}) {
        if (const Result<> flag = checkFlag(value, name); !flag) {
            return nothingSent(flag.Error());
        }
    }
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const PrinterProfile& printer = settings.Value()->printer.Value();
    const PrintedText printed = inPrinterTable(text, *codeTable, printer.tables);
    std::string bytes =
        formattingOn(printer.tables, printed.served, underline == 1, expanded == 1, bold == 1);
    bytes += printed.text.bytes;
    bytes += normalPrint();
    Result<std::string> sent = deliver(*settings.Value(), bytes, "Texto formatado");
    if (sent) {
        table_ = *codeTable; // plain text from now on is in this table
    }
    return notingAbsent(printed, printer, std::move(sent));
}

Result<std::string> PrinterSession::SendBold(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable(escpos::Bold(true), text, escpos::Bold(false), "Texto em negrito");
}

Result<std::string> PrinterSession::SendExpanded(std::string_view text) {
    std::lock_guard lock(mutex_);
    return sendInTable(escpos::CharacterSize(2, 1), text, escpos::CharacterSize(1, 1),
                       "Texto expandido");
}

Result<std::string> PrinterSession::Cut(int32_t mode) {
    if (mode != 0 && mode != 1) {
        return nothingSent(Refused("Modo de corte " + std::to_string(mode) +
                                   " invalido; use 1 (total) ou 0 (parcial)"));
    }
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const PrinterProfile& printer = settings.Value()->printer.Value();
    const escpos::CutKind asked = mode == 1 ? escpos::CutKind::Full : escpos::CutKind::Partial;
    const std::optional<escpos::CutKind> made = CutMade(printer.cutter, asked);
    const std::string profile = ShortenForReply(printer.name, 16);
    const std::string what =
        !made            ? "Perfil " + profile + " sem guilhotina: avanco para destacar o papel"
        : *made == asked ? std::string(mode == 1 ? "Corte total" : "Corte parcial")
        : *made == escpos::CutKind::Full ? "Corte total (o unico do perfil " + profile + ")"
                                         : "Corte parcial (o unico do perfil " + profile + ")";
    return deliver(*settings.Value(), CutCommands(printer.cutter, asked), what);
}

Result<std::string> PrinterSession::CutPartial() {
    return Cut(0);
}

Result<std::string> PrinterSession::OpenDrawer() {
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    return deliver(*settings.Value(), escpos::DrawerPulse(settings.Value()->printer->drawer),
                   "Pulso de abertura da gaveta");
}

Result<std::string> PrinterSession::ConfigureBarcode(int32_t height, int32_t moduleWidth,
                                                     int32_t hriPosition, int32_t hriFont) {
    const FittedSetup fitted = FitBarcodeSetup(height, moduleWidth, hriPosition, hriFont);
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    moduleWidth_ = fitted.setup.moduleWidth;
    return noting(fitted, deliver(*settings.Value(), escpos::ConfigureBarcode(fitted.setup),
                                  "Ajuste do codigo de barras"));
}

Result<std::string> PrinterSession::printBarcode(Symbology symbology, std::string_view data,
                                                 int moduleWidth, const std::string& setup) {
    const Result<LinearBarcode> barcode = EncodeBarcode(symbology, data);
    if (!barcode) {
        return nothingSent(barcode.Error());
    }
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const LibrarySettings& current = *settings.Value();
    if (const Result<> fits =
            CheckBarcodeFits(symbology, barcode.Value(), moduleWidth, current.paper.Dots());
        !fits) {
        return nothingSent(fits.Error());
    }
    return deliver(current,
                   setup + escpos::BarcodeModuleWidth(moduleWidth) +
                       escpos::Barcode(static_cast<uint8_t>(symbology), barcode->data),
                   std::string("Codigo de barras ") + SymbologyName(symbology));
}

Result<std::string> PrinterSession::PrintBarcode(Symbology symbology, std::string_view data) {
    std::lock_guard lock(mutex_);
    return printBarcode(symbology, data, moduleWidth_, {});
}

Result<std::string> PrinterSession::PrintBarcode(Symbology symbology, std::string_view data,
                                                 int32_t height, int32_t moduleWidth,
                                                 int32_t hriPosition, int32_t hriFont) {
    const FittedSetup fitted = FitBarcodeSetup(height, moduleWidth, hriPosition, hriFont);
    std::lock_guard lock(mutex_);
    Result<std::string> sent = printBarcode(symbology, data, fitted.setup.moduleWidth,
                                            escpos::ConfigureBarcode(fitted.setup));
    if (sent.Ok() || sent.Error().kind == Failure::Kind::Unreachable) {
        moduleWidth_ = fitted.setup.moduleWidth; // the printer may hold it now
    }
    return noting(fitted, std::move(sent));
}

// A printer without GS ( k gets the symbol drawn by the library, from the left margin as the
// printer would start it.
Result<std::string> PrinterSession::PrintQrCode(int32_t errorCorrection, int32_t moduleSize,
                                                std::string_view data) {
    std::lock_guard lock(mutex_);
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const PrinterProfile& printer = settings.Value()->printer.Value();
    const Result<std::string> commands = QrCodeCommands(printer, errorCorrection, moduleSize, data,
                                                        settings.Value()->paper.Dots(), false);
    if (!commands) {
        return nothingSent(commands.Error());
    }
    return deliver(*settings.Value(), commands.Value(),
                   printer.qrCode == QrCodeMethod::Native ? "QR Code" : "QR Code (como imagem)");
}

// The printer's own image command, which its profile gives; a profile that cannot be used
// has refused the call before.
Result<std::shared_ptr<const images::PrintableImage>>
PrinterSession::loadImage(const std::string& path, int32_t width, const LibrarySettings& settings) {
    if (!settings.printer) {
        return settings.printer.Error();
    }
    return images_.Load(path, {width, settings.paper.Dots(), settings.printer->image});
}

Result<std::string> PrinterSession::PictureCommands(const std::string& path,
                                                    const LibrarySettings& settings) {
    const Result<std::shared_ptr<const images::PrintableImage>> image =
        loadImage(path, 0, settings);
    if (!image) {
        return image.Error();
    }
    return image.Value()->commands;
}

// The picture is decoded before the printer is taken, so a large one does not hold up
// other calls (a status query) meanwhile.
Result<std::string> PrinterSession::PrintImage(std::string_view path, int32_t width) {
    const Result<SharedSettings> settings = printing();
    if (!settings) {
        return settings.Error();
    }
    const LibrarySettings& current = *settings.Value();
    const Result<std::shared_ptr<const images::PrintableImage>> image =
        loadImage(std::string(path), width, current);
    if (!image) {
        return nothingSent(image.Error());
    }
    const images::PrintableImage& printable = *image.Value();
    std::lock_guard lock(mutex_);
    return deliver(current, printable.commands,
                   "Arquivo de imagem " + printable.name + " (" + std::to_string(printable.width) +
                       " x " + std::to_string(printable.height) + " pontos)");
}

Result<StatusAnswer> PrinterSession::QueryStatus(StatusQuery query) {
    std::lock_guard lock(mutex_);
    const std::shared_ptr<const LibrarySettings> settings = loadSettings_();
    if (!settings->port) {
        return atPort(*settings, settings->port.Error());
    }
    if (settings->printer && !settings->printer->answersStatus) {
        return atPort(*settings, Unreachable("a impressora do perfil " +
                                             ShortenForReply(settings->printer->name, 16) +
                                             " nao informa o estado (Status=nao)"));
    }
    // The query is three bytes: a line that will not take them (nobody reading, flow control
    // held back) is given up on as soon as a printer that does not answer would be.
    LibrarySettings asking = *settings;
    asking.writeTimeout = std::min(asking.writeTimeout, asking.responseTimeout);
    const OpenedPort port = openPort_(settings->port.Value(), asking, PortUse::StatusQuery);
    if (!port) {
        return atPort(*settings, port.Error());
    }
    const Result<uint8_t> answer = port.Value()->ReadStatus(query, settings->responseTimeout);
    if (!answer) {
        return atPort(*settings, answer.Error());
    }
    const bool inverted = query == StatusQuery::Drawer && settings->drawerInverted;
    const int32_t status = StatusFromByte(query, answer.Value(), inverted);
    return StatusAnswer{status, StatusText(query, status)};
}

std::shared_ptr<const LibrarySettings> PrinterSession::Settings() {
    std::lock_guard lock(mutex_);
    return loadSettings_();
}

} // namespace vaskor
