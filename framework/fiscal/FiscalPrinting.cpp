// SPDX-License-Identifier: MIT
#include "FiscalPrinting.h"

#include "DanfeNfce.h"
#include "SatExtract.h"
#include "XmlInput.h"

namespace vaskor::fiscal {

namespace {

constexpr std::string_view kSatExtract = "Extrato do cupom SAT";
constexpr std::string_view kDanfe = "DANFE NFC-e";

// What the job needs of the settings, taken once so that every copy follows the same ones.
struct Setup {
    std::shared_ptr<const LibrarySettings> settings;
    std::string logo;     // the picture's commands; empty without one
    std::string logoNote; // why a logo that is set was left out

    const PrinterProfile& Printer() const { return settings->printer.Value(); }
};

// A logo that cannot be printed does not stop the receipt: it prints without it, and the
// reply says why. A printer profile that cannot be used stops it, as it stops every call
// that prints.
Result<Setup> setupFor(PrinterSession& session) {
    Setup setup{session.Settings(), {}, {}};
    if (!setup.settings->printer) {
        return Refused(setup.settings->printer.Reason() + "; nada foi enviado");
    }
    if (setup.settings->logo.empty()) {
        return setup;
    }
    const Result<std::string> logo = session.PictureCommands(setup.settings->logo, *setup.settings);
    if (logo) {
        setup.logo = logo.Value();
    } else {
        setup.logoNote = "; sem o logotipo: " + logo.Reason();
    }
    return setup;
}

// A job is sent, or only made: a print service checks a document before it takes it.
enum class Delivery { Send, Commands };

Result<std::string> send(PrinterSession& session, const Setup& setup,
                         const Result<std::string>& job, std::string_view what, Delivery delivery) {
    if (!job || delivery == Delivery::Commands) {
        return job;
    }
    Result<std::string> sent = session.SendBytes(job.Value(), what);
    if (sent) {
        sent.Value() += setup.logoNote;
    }
    return sent;
}

nfce::DanfeOptions danfeOptions(const Setup& setup) {
    return {setup.settings->paper, setup.settings->contingencyCopies, setup.Printer()};
}

// The settings are taken, and the logo made, only for a document that will print.
Result<std::string> printDanfe(PrinterSession& session, const nfce::NfceDocument& document,
                               receipt::ReceiptKind kind, Delivery delivery) {
    const Result<Setup> setup = setupFor(session);
    if (!setup) {
        return setup.Error();
    }
    return send(session, setup.Value(),
                nfce::BuildDanfe(document, kind, danfeOptions(setup.Value()), setup->logo), kDanfe,
                delivery);
}

Result<std::string> printExtract(PrinterSession& session, const sat::SatDocument& document,
                                 receipt::ReceiptKind kind, Delivery delivery) {
    const Result<Setup> setup = setupFor(session);
    if (!setup) {
        return setup.Error();
    }
    return send(
        session, setup.Value(),
        sat::BuildExtract(document, kind, setup->settings->paper, setup->Printer(), setup->logo),
        kSatExtract, delivery);
}

// The document element picks the reader, which parses the text once.
Result<std::string> printCfeOrNfce(PrinterSession& session, std::string_view contents,
                                   receipt::ReceiptKind kind, Delivery delivery) {
    if (nfce::IsNfceRootName(xml::DocumentElementName(contents))) {
        const Result<nfce::NfceDocument> document = nfce::ParseNfceDocument(contents);
        return document ? printDanfe(session, document.Value(), kind, delivery) : document.Error();
    }
    const Result<sat::SatDocument> document = sat::ParseSatDocument(contents);
    return document ? printExtract(session, document.Value(), kind, delivery) : document.Error();
}

Result<std::string> printText(PrinterSession& session, std::string_view contents,
                              receipt::ReceiptKind kind, Accepted accepted, Delivery delivery) {
    if (accepted == Accepted::Nfce) {
        const Result<nfce::NfceDocument> document = nfce::ParseNfceDocument(contents);
        return document ? printDanfe(session, document.Value(), kind, delivery) : document.Error();
    }
    return printCfeOrNfce(session, contents, kind, delivery);
}

} // namespace

Result<std::string> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                       receipt::ReceiptKind kind, Accepted accepted) {
    if (accepted == Accepted::Nfce) {
        const Result<nfce::NfceDocument> document = nfce::ReadNfceDocument(path);
        return document ? printDanfe(session, document.Value(), kind, Delivery::Send)
                        : document.Error();
    }
    // The file is read once, within the larger cap of the two documents.
    const Result<std::string> file = sat::ReadSatFile(path);
    if (!file) {
        return file.Error();
    }
    return printCfeOrNfce(session, file.Value(), kind, Delivery::Send);
}

Result<std::string> PrintFiscalText(PrinterSession& session, std::string_view contents,
                                    receipt::ReceiptKind kind, Accepted accepted) {
    return printText(session, contents, kind, accepted, Delivery::Send);
}

Result<std::string> FiscalTextCommands(PrinterSession& session, std::string_view contents,
                                       receipt::ReceiptKind kind, Accepted accepted) {
    return printText(session, contents, kind, accepted, Delivery::Commands);
}

} // namespace vaskor::fiscal
