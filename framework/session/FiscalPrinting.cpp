// SPDX-License-Identifier: MIT
#include "framework/session/FiscalPrinting.h"

#include "framework/fiscal/nfce/DanfeNfce.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/fiscal/xml/XmlInput.h"

namespace vaskor::fiscal {

namespace {

// Parses a fiscal XML document into a builder, a function that lays the receipt out once the
// session calls it with its settings. Where both kinds of document are accepted, the root element
// chooses the parser. Parse errors return before the session is used, while layout errors come out
// of the builder. Printing and checking text share the same builders and differ only in the
// session call that receives them.
constexpr std::string_view kSatExtract = "Extrato do cupom SAT";
constexpr std::string_view kDanfe = "DANFE NFC-e";

using Builder = PrinterSession::JobBuilder;

// The receipt is laid out for the settings of the call, so that every copy follows the same
// ones, and only for a document that will print.
Builder danfe(nfce::NfceDocument document, receipt::ReceiptKind kind) {
    // The closure owns the document, so the builder does not depend on the parser's result staying
    // alive. It is not mutable, so a call leaves the document intact for another.
    return [document = std::move(document),
            kind](const LibrarySettings& settings) -> Result<PreparedJob> {
        Result<receipt::Job> job =
            nfce::BuildDanfe(document, kind, {settings.paper, settings.contingencyCopies});
        // A DANFE can still be refused at layout; the error goes back unchanged and no job is
        // made.
        if (!job) {
            return job.Error();
        }
        return PreparedJob{std::move(job).Value(), std::string(kDanfe)};
    };
}

Builder extract(sat::SatDocument document, receipt::ReceiptKind kind) {
    return [document = std::move(document), kind](const LibrarySettings& settings) {
        // BuildExtract gives a job and not a Result, so it is wrapped here to match the builder's
        // type.
        return Result<PreparedJob>(PreparedJob{sat::BuildExtract(document, kind, settings.paper),
                                               std::string(kSatExtract)});
    };
}

// The document element picks the reader, which parses the text once.
Result<Builder> cfeOrNfce(std::string_view contents, receipt::ReceiptKind kind) {
    // Any root that is not an NFC-e name goes to the SAT parser, so that parser's error is the one
    // returned for an unknown document.
    if (nfce::IsNfceRootName(xml::DocumentElementName(contents))) {
        return nfce::ParseNfceDocument(contents).AndThen([kind](nfce::NfceDocument document) {
            return Result<Builder>(danfe(std::move(document), kind));
        });
    }
    return sat::ParseSatDocument(contents).AndThen([kind](sat::SatDocument document) {
        return Result<Builder>(extract(std::move(document), kind));
    });
}

Result<Builder> builderOf(std::string_view contents, receipt::ReceiptKind kind, Accepted accepted) {
    // The root is not looked at here: a CF-e goes to the NFC-e parser as well, and the outcome is
    // that parser's.
    if (accepted == Accepted::Nfce) {
        return nfce::ParseNfceDocument(contents).AndThen([kind](nfce::NfceDocument document) {
            return Result<Builder>(danfe(std::move(document), kind));
        });
    }
    return cfeOrNfce(contents, kind);
}

} // namespace

Result<ReplyText> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                     receipt::ReceiptKind kind, Accepted accepted) {
    // The NFC-e reader takes the path itself. The other branch needs the contents first, since the
    // root element decides which parser gets them.
    if (accepted == Accepted::Nfce) {
        return nfce::ReadNfceDocument(path).AndThen([&](nfce::NfceDocument document) {
            return session.PrintReceipts(danfe(std::move(document), kind));
        });
    }
    // The file is read once, within the larger cap of the two documents.
    return sat::ReadSatFile(path).AndThen([&](const std::string& file) {
        return cfeOrNfce(file, kind).AndThen([&](const Builder& build) {
            return session.PrintReceipts(build);
        });
    });
}

Result<ReplyText> PrintFiscalText(PrinterSession& session, std::string_view contents,
                                  receipt::ReceiptKind kind, Accepted accepted) {
    return builderOf(contents, kind, accepted).AndThen([&](const Builder& build) {
        return session.PrintReceipts(build);
    });
}

Result<> CheckFiscalText(PrinterSession& session, std::string_view contents,
                         receipt::ReceiptKind kind, Accepted accepted) {
    return builderOf(contents, kind, accepted).AndThen([&](const Builder& build) {
        // Prepare runs the builder, so layout errors show up as well as parse errors; a job that
        // succeeds is dropped and only Done is returned.
        return session.Prepare(build).AndThen([](const PreparedJob&) { return Result<>(Done{}); });
    });
}

} // namespace vaskor::fiscal
