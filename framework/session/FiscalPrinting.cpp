// SPDX-License-Identifier: MIT
#include "FiscalPrinting.h"

#include "DanfeNfce.h"
#include "SatExtract.h"
#include "XmlInput.h"

namespace vaskor::fiscal {

namespace {

constexpr std::string_view kSatExtract = "Extrato do cupom SAT";
constexpr std::string_view kDanfe = "DANFE NFC-e";

// The receipt is laid out for the settings of the call, so that every copy follows the same
// ones, and only for a document that will print.
Result<ReplyText> printDanfe(PrinterSession& session, const nfce::NfceDocument& document,
                             receipt::ReceiptKind kind) {
    return session.PrintReceipts([&](const LibrarySettings& settings) -> Result<PreparedJob> {
        Result<receipt::Job> job =
            nfce::BuildDanfe(document, kind, {settings.paper, settings.contingencyCopies});
        if (!job) {
            return job.Error();
        }
        return PreparedJob{std::move(job).Value(), std::string(kDanfe)};
    });
}

Result<ReplyText> printExtract(PrinterSession& session, const sat::SatDocument& document,
                               receipt::ReceiptKind kind) {
    return session.PrintReceipts([&](const LibrarySettings& settings) {
        return Result<PreparedJob>(PreparedJob{sat::BuildExtract(document, kind, settings.paper),
                                               std::string(kSatExtract)});
    });
}

// The file is read once, within the larger cap of the two documents, and its document
// element picks the reader, which parses it once.
Result<ReplyText> printCfeOrNfce(PrinterSession& session, const std::string& path,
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

Result<ReplyText> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                     receipt::ReceiptKind kind, Accepted accepted) {
    if (accepted == Accepted::Nfce) {
        const Result<nfce::NfceDocument> document = nfce::ReadNfceDocument(path);
        return document ? printDanfe(session, document.Value(), kind) : document.Error();
    }
    return printCfeOrNfce(session, path, kind);
}

} // namespace vaskor::fiscal
