// SPDX-License-Identifier: MIT
#include "FiscalPrinting.h"

#include "DanfeNfce.h"
#include "SatExtract.h"
#include "XmlInput.h"

namespace vaskor::fiscal {

namespace {

constexpr std::string_view kSatExtract = "Extrato do cupom SAT";
constexpr std::string_view kDanfe = "DANFE NFC-e";

Result<std::string> send(PrinterSession& session, const Result<std::string>& job,
                         std::string_view what) {
    if (!job) {
        return job.Error();
    }
    return session.SendBytes(job.Value(), what);
}

nfce::DanfeOptions danfeOptions(PrinterSession& session) {
    return {session.Paper(), session.ContingencyCopies()};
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
        if (!document) {
            return document.Error();
        }
        return send(session, nfce::BuildDanfe(document.Value(), kind, danfeOptions(session)),
                    kDanfe);
    }
    const Result<sat::SatDocument> document = sat::ParseSatDocument(file.Value());
    if (!document) {
        return document.Error();
    }
    return send(session, sat::BuildExtract(document.Value(), kind, session.Paper()), kSatExtract);
}

} // namespace

Result<std::string> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                       receipt::ReceiptKind kind, Accepted accepted) {
    if (accepted == Accepted::Nfce) {
        return send(session, nfce::BuildDanfe(path, kind, danfeOptions(session)), kDanfe);
    }
    return printCfeOrNfce(session, path, kind);
}

} // namespace vaskor::fiscal
