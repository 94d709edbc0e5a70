// SPDX-License-Identifier: MIT
// The library's C entry points: each checks its arguments, calls the printer session
// and records the reply text. Nothing escapes them: no exception, no signal, no output.

#include "Vaskor_Declaracoes.h"
#include "framework/base/EntryPointName.h"
#include "framework/base/ReplyText.h"
#include "framework/session/FiscalPrinting.h"
#include "framework/session/PrinterSession.h"
#include "framework/session/ReceiptLinePrinting.h"

#include <cstring>
#include <exception>

namespace {

using vaskor::StatusQuery;
using vaskor::Symbology;
using vaskor::fiscal::Accepted;
using vaskor::receipt::ReceiptKind;

// Per thread, as each thread of the host program asks for the reply of its own last call;
// a fixed buffer, so recording a reply never allocates and nothing is left at exit.
thread_local char replyText[vaskor::kReplyCapacity + 1] = "";

// Cut at a UTF-8 character boundary, so a long reply never ends in half a character.
void recordReply(const std::string& text) {
    // A view into text, at most 200 bytes long. If text has 201 bytes and its last character takes
    // bytes 199 and 200, the cut falls on a continuation byte, so it moves back and 199 bytes are
    // kept.
    const std::string_view fitting = vaskor::CutToFit(text, vaskor::kReplyCapacity);
    std::memcpy(replyText, fitting.data(), fitting.size());
    // The view carries no terminator of its own. Its length is at most kReplyCapacity, so this
    // index stays within the buffer, which has one byte more.
    replyText[fitting.size()] = '\0';
}

// One session for all threads, built on the first call that needs it. Entry points reach it only
// inside the operation given to run, so an exception from its construction is caught there, and
// the next call tries again.
vaskor::PrinterSession& session() {
    static vaskor::PrinterSession instance;
    return instance;
}

// What an entry point returns and the reply it records.
struct Outcome {
    int32_t result = 0;
    std::string reply;
};

// Nothing sent because of the arguments, the data or the settings is -1; a port or printer
// that failed is 0.
Outcome toOutcome(const vaskor::Failure& failure) {
    // DataRefused and SettingsWrong give -1, the other three causes 0. Reply() already ends the
    // first two with the note that nothing was sent.
    return {failure.NothingSent() ? -1 : 0, failure.Reply()};
}

// 1 when the printer took the bytes.
Outcome toOutcome(const vaskor::Result<vaskor::ReplyText>& sent) {
    // Error() may be read only when the result holds a failure; on a success std::get would throw.
    return sent ? Outcome{1, sent->Text()} : toOutcome(sent.Error());
}

// The status (1 or 2) when the printer answered, else 0.
Outcome toOutcome(const vaskor::Result<vaskor::StatusAnswer>& answer) {
    if (answer) {
        return {answer->status, answer->text};
    }
    // Does not go through the Failure overload: a query that fails because of the settings also
    // returns 0, where that overload would give -1.
    return {0, answer.Error().Reply()};
}

// Lets run take operations that already yield an Outcome, such as those withText builds, through
// the same call as those that yield a Result.
Outcome toOutcome(Outcome outcome) {
    return outcome;
}

// entryPoint names the jobs the call sends, where the port keeps a name with them.
template <typename Operation> int32_t run(const char* entryPoint, Operation operation) noexcept {
    // Lives until run returns, so the name holds for the whole operation, and the name set before
    // it comes back even after an exception. Only the pointer is kept: the name must outlive the
    // call, as __func__ does.
    const vaskor::EntryPointScope scope(entryPoint);
    try {
        // The type the operation returns picks the toOutcome overload, and with it the meaning of
        // the number.
        const Outcome outcome = toOutcome(operation());
        recordReply(outcome.reply);
        return outcome.result;
    } catch (const std::exception& error) {
        // Building this message allocates and may itself throw; out of a noexcept function that
        // would end the host program.
        try {
            recordReply(std::string("Erro interno da biblioteca: ") + error.what());
        } catch (...) {
            // An empty reply needs no allocation, and it replaces the text of an earlier call,
            // which would otherwise be taken for this one's.
            recordReply({});
        }
    } catch (...) {
        recordReply({});
    }
    // Reached only after an exception.
    return 0;
}

Outcome nullArgument(const char* name) {
    // For "dados" the reply is "O argumento dados e nulo; nada foi enviado" and the result -1.
    return toOutcome(vaskor::Refused("argumento", std::string("O argumento ") + name + " e nulo"));
}

template <typename Operation>
int32_t withText(const char* entryPoint, const char* text, const char* name,
                 Operation operation) noexcept {
    // The null check runs inside run, so that a refusal records its reply too. An empty text is
    // not null and goes on to the operation. Both branches must be an Outcome, hence toOutcome
    // here already.
    return run(entryPoint, [&] {
        return text != nullptr ? toOutcome(operation(std::string_view(text))) : nullArgument(name);
    });
}

// The entry point hands down its own __func__; taken here, it would name this helper instead.
int32_t printBarcode(const char* entryPoint, Symbology symbology, const char* dados) noexcept {
    return withText(entryPoint, dados, "dados",
                    [&](std::string_view data) { return session().PrintBarcode(symbology, data); });
}

int32_t queryStatus(const char* entryPoint, StatusQuery query) noexcept {
    return run(entryPoint, [&] { return session().QueryStatus(query); });
}

int32_t printFiscalReceipt(const char* entryPoint, const char* caminho, ReceiptKind kind,
                           Accepted accepted) noexcept {
    return withText(entryPoint, caminho, "caminho", [&](std::string_view path) {
        return vaskor::fiscal::PrintFiscalReceipt(session(), std::string(path), kind, accepted);
    });
}

} // namespace

extern "C" {

int32_t Vaskor_EnviaBuffer(const char* texto) {
    return withText(__func__, texto, "texto",
                    [](std::string_view text) { return session().SendText(text); });
}

int32_t Vaskor_EnviaBufferTam(const char* dados, int32_t tamanho) {
    return run(__func__, [&] {
        // Checked before the cast to size_t below, which would turn -1 into an enormous length.
        if (tamanho < 0) {
            return toOutcome(
                vaskor::Refused("argumento", "Tamanho " + std::to_string(tamanho) + " invalido"));
        }
        // A null pointer with length 0 passes as an empty block.
        if (dados == nullptr && tamanho > 0) {
            return nullArgument("dados");
        }
        // The length comes from the caller, not from a terminator, so zero bytes within the data
        // are kept. The caller must own at least tamanho readable bytes.
        const std::string_view bytes(dados != nullptr ? dados : "",
                                     static_cast<std::size_t>(tamanho));
        return toOutcome(
            session().SendBytes(bytes, "Bloco de " + std::to_string(tamanho) + " bytes"));
    });
}

int32_t Vaskor_EnviaBufferFormatado(const char* texto, int32_t tabela, int32_t /*reservado*/,
                                    int32_t sublinhado, int32_t expandido, int32_t negrito) {
    // The table and the attributes go on as given; only the text is checked here. The reserved
    // argument is ignored, whatever its value.
    return withText(__func__, texto, "texto", [&](std::string_view text) {
        return session().SendFormatted(text, tabela, sublinhado, expandido, negrito);
    });
}

int32_t Vaskor_ImprimeNegrito(const char* texto) {
    return withText(__func__, texto, "texto",
                    [](std::string_view text) { return session().SendBold(text); });
}

int32_t Vaskor_ImprimeExpandido(const char* texto) {
    return withText(__func__, texto, "texto",
                    [](std::string_view text) { return session().SendExpanded(text); });
}

int32_t Vaskor_AcionaGuilhotina(int32_t modo) {
    return run(__func__, [&] { return session().Cut(modo); });
}

int32_t Vaskor_AcionaGuilhotinaParcial(void) {
    return run(__func__, [] { return session().CutPartial(); });
}

int32_t Vaskor_AcionaGaveta(void) {
    return run(__func__, [] { return session().OpenDrawer(); });
}

int32_t Vaskor_ConfiguraCodigoBarras(int32_t altura, int32_t largura, int32_t posicaoHri,
                                     int32_t fonteHri, int32_t /*reservado*/) {
    return run(__func__,
               [&] { return session().ConfigureBarcode(altura, largura, posicaoHri, fonteHri); });
}

int32_t Vaskor_ImprimeCodigoBarrasCODABAR(const char* dados) {
    return printBarcode(__func__, Symbology::Codabar, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasCODE128(const char* dados) {
    return printBarcode(__func__, Symbology::Code128, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasCODE39(const char* dados) {
    return printBarcode(__func__, Symbology::Code39, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasCODE93(const char* dados) {
    return printBarcode(__func__, Symbology::Code93, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasEAN13(const char* dados) {
    return printBarcode(__func__, Symbology::Ean13, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasEAN8(const char* dados) {
    return printBarcode(__func__, Symbology::Ean8, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasITF(const char* dados) {
    return printBarcode(__func__, Symbology::Itf, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasUPCA(const char* dados) {
    return printBarcode(__func__, Symbology::UpcA, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasUPCE(const char* dados) {
    return printBarcode(__func__, Symbology::UpcE, dados);
}

int32_t Vaskor_ImprimeCodigoBarrasQRCODE(int32_t correcaoErro, int32_t tamanhoModulo,
                                         const char* dados) {
    return withText(__func__, dados, "dados", [&](std::string_view data) {
        return session().PrintQrCode(correcaoErro, tamanhoModulo, data);
    });
}

int32_t Vaskor_ImprimeImagem(const char* caminho, int32_t largura) {
    return withText(__func__, caminho, "caminho",
                    [&](std::string_view path) { return session().PrintImage(path, largura); });
}

int32_t Vaskor_VerificaOnLine(void) {
    return queryStatus(__func__, StatusQuery::OnLine);
}

int32_t Vaskor_VerificaFimPapel(void) {
    return queryStatus(__func__, StatusQuery::PaperEnd);
}

int32_t Vaskor_VerificaPoucoPapel(void) {
    return queryStatus(__func__, StatusQuery::PaperLow);
}

int32_t Vaskor_VerificaEstadoGaveta(void) {
    return queryStatus(__func__, StatusQuery::Drawer);
}

// The two SAT calls accept SatOrNfce, the two DANFE calls below Nfce only; within each pair just
// the receipt kind differs.
int32_t Vaskor_ImprimeCupomSATCompleto(const char* caminho) {
    return printFiscalReceipt(__func__, caminho, ReceiptKind::Complete, Accepted::SatOrNfce);
}

int32_t Vaskor_ImprimeCupomSATResumido(const char* caminho) {
    return printFiscalReceipt(__func__, caminho, ReceiptKind::Summary, Accepted::SatOrNfce);
}

int32_t Vaskor_ImprimeDanfeNFCeCompleto(const char* caminho) {
    return printFiscalReceipt(__func__, caminho, ReceiptKind::Complete, Accepted::Nfce);
}

int32_t Vaskor_ImprimeDanfeNFCeResumido(const char* caminho) {
    return printFiscalReceipt(__func__, caminho, ReceiptKind::Summary, Accepted::Nfce);
}

// Takes the document's text itself, not a path to it.
int32_t Vaskor_ImprimeReceiptLine(const char* documento) {
    return withText(__func__, documento, "documento", [](std::string_view document) {
        return vaskor::receiptline::PrintReceiptLine(session(), document);
    });
}

// Does not go through run, so reading the reply leaves it in place for another read. It must be
// called on the thread whose call it asks about; a thread that has made none gets an empty text.
int32_t Vaskor_RetornoImpressora(char* buffer) {
    if (buffer != nullptr) {
        // Copies the terminator too. The buffer's size is not known here: it needs room for
        // kReplyCapacity + 1 bytes, that is 201.
        std::memcpy(buffer, replyText, std::strlen(replyText) + 1);
    }
    return 1;
}

} // extern "C"
