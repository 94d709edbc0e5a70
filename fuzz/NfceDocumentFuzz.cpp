// SPDX-License-Identifier: MIT
// The NFC-e reader, then the DANFE's layout and its ESC/POS bytes at 48, 42 and 32 columns
// (and 42 on 512 dots), complete and summarised, every copy. A document is refused with a
// one-line reason or read whole, and what is read holds what the DANFE relies on: a key
// that checks and names this document, a printable state (authorised, or pending in
// off-line contingency), texts that are printable and within their schema lengths, exact
// amounts in the schema's forms, date-times that exist, and the QR Code's text as the file
// held it. The DANFE then fits the paper, reaches the printer as commands it knows, and
// carries the QR Code as read, or is refused for a QR Code too dense to read on that paper.

#include "framework/fiscal/nfce/AccessKey.h"
#include "framework/fiscal/nfce/DanfeNfce.h"
#include "framework/fiscal/nfce/NfceDocument.h"
#include "framework/fiscal/xml/XmlText.h"
#include "framework/printer/QrCode.h"
#include "framework/settings/PrinterLanguages.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ReceiptChecks.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace vaskor::nfce;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;
using vaskor::xml::CharacterCount;

// Refuses the C0 controls, DEL and the C1 range 0x7F to 0x9F. Even with lineBreaks set, only '\n'
// gets through, so a tab or a '\r' still fails.
bool printable(char32_t c, bool lineBreaks) {
    return (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) || (lineBreaks && c == '\n');
}

// The UTF-8 check comes first because the loop below splits the text into characters and relies on
// whole sequences. The limit is compared with CharacterCount, not with the size in bytes, so
// accented letters do not use up the length twice. An empty text passes, so callers that need one
// to be present check that themselves.
void checkText(std::string_view text, std::size_t maxLength, std::string_view what,
               bool lineBreaks = false) {
    Check(vaskor::fuzz::IsUtf8(text), what, [&] { return "not UTF-8: " + Escaped(text); });
    for (std::string_view rest = text; !rest.empty();) {
        const auto [c, length] = vaskor::fuzz::FirstUtf8Character(rest);
        Check(printable(c, lineBreaks), what, [&] { return "control: " + Escaped(text); });
        rest.remove_prefix(length);
    }
    Check(CharacterCount(text) <= maxLength, what, [&] { return "too long: " + Escaped(text); });
}

// Every part may be empty. The postal code is the one field with an exact length, either absent or
// 8 characters; the others have only an upper limit.
void checkAddress(const Address& address, std::string_view what) {
    for (const std::string* part : {&address.street, &address.number, &address.complement,
                                    &address.district, &address.city}) {
        checkText(*part, 60, what);
    }
    checkText(address.state, 2, what);
    checkText(address.phone, 14, what);
    Check(address.postalCode.empty() || address.postalCode.size() == 8, what);
}

// The scale must be exactly 2, not merely at most 2: 12.50 has to arrive as units 1250 with places
// 2, and 125 with places 1 fails although the value is the same. Zero passes, a negative amount
// does not.
void checkMoney(Decimal amount, std::string_view what) {
    Check(amount.places == 2 && amount.units >= 0, what,
          [&] { return std::to_string(amount.units) + "/" + std::to_string(amount.places); });
}

// The sign is chosen apart from the hours because %02d would print -3 as "-3". With the absolute
// value an offset of -3 becomes "-03:00", and zero becomes "+00:00". Offsets are whole hours, so
// the minutes are fixed.
std::string written(const DateTime& moment) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:00", moment.year,
                  moment.month, moment.day, moment.hour, moment.minute, moment.second,
                  moment.offsetHours < 0 ? '-' : '+', std::abs(moment.offsetHours));
    return text;
}

// A date-time that exists, and the same instant at any other offset and back.
void checkMoment(const DateTime& moment, std::string_view what) {
    // Existence is tested by a round trip: the moment is written out, parsed again, and has to
    // come back with the same fields.
    Check(ParseDateTime(written(moment)) == moment, what, [&] { return written(moment); });
    // Going to -5 and back makes the date carry as well as the hour: 01:00 at -03:00 is 23:00 of
    // the day before at -05:00, which on 1 January also changes the month and the year.
    Check(AtOffset(AtOffset(moment, -5), moment.offsetHours) == moment, what,
          [&] { return written(moment); });
}

// The shape is checked first, since the steps after it take the first 43 characters, the last one
// and fixed fields of the key.
void checkKey(const NfceDocument& doc) {
    Check(IsAccessKeyShape(doc.key), "the key has the shape of an access key",
          [&] { return Escaped(doc.key); });
    Check(AccessKeyCheckDigit(std::string_view(doc.key).substr(0, 43)) == doc.key.back(),
          "the key's check digit holds", [&] { return doc.key; });
    const AccessKeyParts parts = SplitAccessKey(doc.key);
    // The key pads its fields with zeros to a fixed width while the document holds them unpadded,
    // hence ends_with: 000000123 in the key matches the number 123, and an 11-digit CPF matches
    // the end of the 14-digit issuer field.
    Check(parts.model == "65" && parts.emissionType[0] == doc.emissionType &&
              parts.number.ends_with(doc.number) && parts.series.ends_with(doc.series) &&
              parts.issuer.ends_with(doc.issuer.id.number),
          "the key names this document", [&] { return doc.key; });
}

void checkPrintable(const NfceDocument& doc) {
    Check(doc.emissionType == '1' || doc.emissionType == '4' || doc.emissionType == '9',
          "tpEmis is one an NFC-e takes");
    // Without a protocol only emission type 9 may print. The return is needed too, as everything
    // below dereferences the protocol.
    if (!doc.protocol) {
        Check(doc.emissionType == '9', "only an off-line contingency issue prints unauthorised");
        return;
    }
    Check(doc.protocol->status == "100" || doc.protocol->status == "150",
          "the protocol authorises the document", [&] { return doc.protocol->status; });
    Check(doc.protocol->number.size() == 15, "the protocol number has 15 digits");
    checkMoment(doc.protocol->receivedAt, "dhRecbto exists");
    // The protocol may carry another offset than the issue date, so the converted time is what is
    // compared. Its result is dereferenced without a test because a protocol is present by this
    // point.
    Check(doc.AuthorisedAtIssuerTime()->offsetHours == doc.issuedAt.offsetHours,
          "the authorisation is shown at the issuer's offset");
    checkText(doc.protocol->message, 200, "xMsg is printable");
}

// The issuer must be identified and named, whereas the consumer's id and name may be empty. The
// consumer's address and the delivery are optional and are checked only when present.
void checkParties(const NfceDocument& doc) {
    const PartyId::Kind issuer = doc.issuer.id.kind;
    Check(issuer == PartyId::Kind::Cnpj || issuer == PartyId::Kind::Cpf,
          "the issuer has a CNPJ or a CPF");
    checkText(doc.issuer.name, 60, "the issuer's name is printable");
    Check(!doc.issuer.name.empty(), "the issuer has a name");
    checkText(doc.issuer.tradeName, 60, "the trade name is printable");
    checkAddress(doc.issuer.address, "the issuer's address is printable");
    checkText(doc.consumer.id.number, 20, "the consumer's id is printable");
    checkText(doc.consumer.name, 60, "the consumer's name is printable");
    if (doc.consumer.address) {
        checkAddress(*doc.consumer.address, "the consumer's address is printable");
    }
    if (doc.delivery) {
        checkText(doc.delivery->name, 60, "the delivery name is printable");
        checkAddress(doc.delivery->address, "the delivery address is printable");
    }
}

void checkItems(const NfceDocument& doc) {
    Check(!doc.items.empty() && doc.items.size() <= kMaxItems, "1 to 990 items");
    for (const Item& item : doc.items) {
        Check(item.number >= 1 && item.number <= 990, "nItem is 1 to 990");
        checkText(item.code, 60, "cProd is printable");
        checkText(item.description, 120, "xProd is printable");
        checkText(item.unit, 6, "uCom is printable");
        checkText(item.additionalInformation, 500, "infAdProd is printable");
        // Quantities and unit prices keep the scale they were read with, up to a limit, so 1.5 may
        // be units 15 with places 1. The amounts below must have exactly two places.
        Check(item.quantity.places <= 4 && item.quantity.units >= 0, "qCom has 0 to 4 decimals");
        Check(item.unitPrice.places <= 10 && item.unitPrice.units >= 0,
              "vUnCom has 0 to 10 decimals");
        // A missing tax amount is replaced by a zero with two places so that it passes checkMoney;
        // Decimal{0, 0} would fail on its scale.
        for (const Decimal amount :
             {item.amount, item.discount, item.freight, item.insurance, item.otherCosts,
              item.approximateTaxes.value_or(Decimal{0, 2})}) {
            checkMoney(amount, "an item's amounts are money");
        }
    }
}

// Each amount is checked by itself, with no sum compared. The optional taxes and change get the
// same two-place zero as in checkItems.
void checkTotalsAndPayments(const NfceDocument& doc) {
    const Totals& totals = doc.totals;
    for (const Decimal amount :
         {totals.products, totals.discount, totals.freight, totals.insurance, totals.otherCosts,
          totals.total, totals.approximateTaxes.value_or(Decimal{0, 2}),
          doc.change.value_or(Decimal{0, 2})}) {
        checkMoney(amount, "the totals are money");
    }
    Check(!doc.payments.empty() && doc.payments.size() <= kMaxPayments, "1 to 100 payments");
    for (const Payment& payment : doc.payments) {
        Check(payment.code.size() == 2, "tPag has 2 digits");
        checkText(payment.description, 60, "xPag is printable");
        checkMoney(payment.amount, "vPag is money");
    }
}

void checkSupplementAndNotes(const NfceDocument& doc) {
    const std::string_view blanks = " \t\r\n";
    // The empty test must stay first: front() and back() are undefined on an empty string, and &&
    // stops before them. Blanks are refused only at the two ends.
    Check(!doc.qrCode.empty() && doc.qrCode.size() <= 1000 &&
              blanks.find(doc.qrCode.front()) == std::string_view::npos &&
              blanks.find(doc.qrCode.back()) == std::string_view::npos,
          "the QR Code holds 1 to 1000 characters without blanks around",
          [&] { return Escaped(doc.qrCode); });
    checkText(doc.keyQueryUrl, 85, "urlChave is printable");
    Check(!doc.keyQueryUrl.empty(), "urlChave is there");
    checkText(doc.taxAuthorityNotes, 2000, "infAdFisco is printable", true);
    checkText(doc.contributorNotes, 5000, "infCpl is printable", true);
}

// Every copy on every paper: laid out and encoded as the printer reads it, with the QR Code
// at level M as the XML holds it; refused only for a QR Code that cannot be read there.
void checkDanfe(const NfceDocument& doc) {
    using vaskor::PaperGeometry;
    // 42 columns appear twice because the dots across the paper change the room for the QR Code
    // while the columns stay the same. With both kinds, each document is built eight times.
    for (const PaperGeometry& paper :
         {PaperGeometry(48), PaperGeometry(42), PaperGeometry(32), PaperGeometry(42, 512)}) {
        for (const DanfeKind kind : {DanfeKind::Complete, DanfeKind::Summary}) {
            const vaskor::Result<vaskor::receipt::Job> job = BuildDanfe(doc, kind, {paper, 2});
            if (!job) {
                Check(job.Reason().find("QR Code") != std::string::npos,
                      "a DANFE is refused only for its QR Code", [&] { return job.Reason(); });
                // A refusal ends only this combination; a QR Code too dense for 32 columns may
                // still fit at 48, so the other papers are tried.
                continue;
            }
            // Each copy is encoded as a job of its own, because CheckPrinterReads expects one
            // layout with one cut before the final reset.
            for (const vaskor::receipt::Layout& copy : job->layouts) {
                vaskor::fuzz::CheckLayout(copy);
                vaskor::fuzz::CheckPrinterReads(
                    copy, vaskor::LanguageOf(vaskor::PrinterProfile{})->Encode({{copy}}));
                const auto qr = std::ranges::find_if(copy.elements, [](const auto& element) {
                    return std::holds_alternative<vaskor::receipt::QrSymbol>(element);
                });
                // The end test guards the dereferences after it. The payload is compared byte for
                // byte, and 49 is how ESC/POS writes level M.
                Check(qr != copy.elements.end() &&
                          std::get<vaskor::receipt::QrSymbol>(*qr).payload == doc.qrCode &&
                          std::get<vaskor::receipt::QrSymbol>(*qr).errorCorrection == 49,
                      "the DANFE carries the QR Code as read, at level M");
            }
        }
    }
}

// Accented letters fail whether char is signed or not: a byte above 0x7F is either negative, and
// so below 0x20, or over the upper bound.
void checkReason(const std::string& reason) {
    Check(!reason.empty(), "a refused document says why");
    for (const char c : reason) {
        Check(c >= 0x20 && c < 0x7F, "the reason is one line of ASCII",
              [&] { return Escaped(reason); });
    }
}

} // namespace

// The fields are checked before the DANFE is built from them, so a bad value is reported under its
// own name before it can show up as a layout problem. A refused document has only its reason
// checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const vaskor::Result<NfceDocument> document = ParseNfceDocument(xml);
    if (!document) {
        checkReason(document.Reason());
        return 0;
    }
    const NfceDocument& doc = document.Value();
    checkKey(doc);
    checkMoment(doc.issuedAt, "dhEmi exists");
    checkPrintable(doc);
    checkParties(doc);
    checkItems(doc);
    checkTotalsAndPayments(doc);
    checkSupplementAndNotes(doc);
    checkDanfe(doc);
    return 0;
}
