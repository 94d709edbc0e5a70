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

Result<std::string> send(PrinterSession& session, const Setup& setup,
                         const Result<std::string>& job, std::string_view what) {
    if (!job) {
        return job.Error();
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
                               receipt::ReceiptKind kind) {
    const Result<Setup> setup = setupFor(session);
    if (!setup) {
        return setup.Error();
    }
    return send(session, setup.Value(),
                nfce::BuildDanfe(document, kind, danfeOptions(setup.Value()), setup->logo), kDanfe);
}

Result<std::string> printExtract(PrinterSession& session, const sat::SatDocument& document,
                                 receipt::ReceiptKind kind) {
    const Result<Setup> setup = setupFor(session);
    if (!setup) {
        return setup.Error();
    }
    return send(
        session, setup.Value(),
        sat::BuildExtract(document, kind, setup->settings->paper, setup->Printer(), setup->logo),
        kSatExtract);
}

// The file is read once, within the larger cap of the two documents, and its document
// element picks the reader, which parses it once.
Result<std::string> printCfeOrNfce(PrinterSession& session, const std::string& path,
                                   receipt::ReceiptKind kind) {
    const Result<std::string> file = sat::ReadSatFile(path);
    if (!file) {
        return file.Error();
    }
    if (nfce::IsNfceRootName(xml::DocumentElementName(file.Value()))) {
        const Result<nfce::NfceDocument> document = nfce::ParseNfceDocument(file.Value());
        return document ? printDanfe(session, document.Value(), kind) : document.Error();
    }
    const Result<sat::SatDocument> document = sat::ParseSatDocument(file.Value());
    return document ? printExtract(session, document.Value(), kind) : document.Error();
}

} // namespace

Result<std::string> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                       receipt::ReceiptKind kind, Accepted accepted) {
    if (accepted == Accepted::Nfce) {
        const Result<nfce::NfceDocument> document = nfce::ReadNfceDocument(path);
        return document ? printDanfe(session, document.Value(), kind) : document.Error();
    }
    return printCfeOrNfce(session, path, kind);
}

} // namespace vaskor::fiscal
