// SPDX-License-Identifier: MIT
#include "ReceiptLinePrinting.h"

#include "AbsentCharacters.h"
#include "ReceiptLineEncoder.h"
#include "ReplyText.h"

namespace vaskor::receiptline {

namespace {

void note(std::string& reply, const std::string& what) {
    reply += "; " + what;
}

} // namespace

Result<std::string> PrintReceiptLine(PrinterSession& session, std::string_view document) {
    // Held for the whole call, since printer below is a reference into these settings.
    const std::shared_ptr<const LibrarySettings> settings = session.Settings();
    if (!settings->printer) {
        return Refused(settings->printer.Reason() + "; nada foi enviado");
    }
    const PrinterProfile& printer = settings->printer.Value();
    const Result<EncodedJob> job =
        BuildReceiptLine(document, settings->paper, printer, settings->receiptLineCommands);
    if (!job) {
        return Refused(job.Reason() + "; nada foi enviado");
    }
    // The whole document is encoded before this point, so a refused one sends no bytes. A failure
    // from here on is returned without the "nada foi enviado" ending.
    Result<std::string> sent = session.SendBytes(job->bytes, "Documento ReceiptLine");
    if (!sent) {
        return sent;
    }
    if (job->commandsLeftOut) {
        note(sent.Value(), "command nao enviado (ReceiptLineComandos)");
    }
    if (!job->absent.empty()) {
        // The 2 is the "; " that note() puts first: a reply of 40 bytes counts as 42. With no room
        // left, 0 is passed, as the unsigned subtraction would wrap.
        const std::size_t used = sent->size() + 2;
        note(sent.Value(), AbsentCharactersNote(job->absent, job->table, printer.tables,
                                                used < kReplyCapacity ? kReplyCapacity - used : 0));
    }
    return sent;
}

} // namespace vaskor::receiptline
