// SPDX-License-Identifier: MIT
#include "framework/fiscal/sat/SatDocument.h"

#include "framework/base/Digits.h"
#include "framework/fiscal/xml/FieldReader.h"
#include "framework/fiscal/xml/StateCodes.h"
#include "framework/fiscal/xml/XmlInput.h"
#include "framework/fiscal/xml/XmlText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <tuple>

namespace vaskor::sat {

namespace {

using fiscal::KeyCheckDigit;
using fiscal::ParseDecimal;
using xml::CleanText;
using xml::ElementText;
using xml::FieldPath;
using xml::LineBreaks;
using xml::Presence;
using xml::TrimBlanks;

// The CF-e's own fields: amounts in its decimal forms and its access key.
class SatFieldReader : public xml::FieldReader {
  public:
    // For callers that need only the value; the text as written is dropped. The defaults ask for
    // exactly two decimal places, which is what the money fields rely on when they pass no limits.
    Decimal Amount(pugi::xml_node parent, const char* name, const std::string& prefix,
                   Presence presence, int minPlaces = 2, int maxPlaces = 2) {
        return AmountWithText(parent, name, prefix, presence, minPlaces, maxPlaces).first;
    }

    // Returns the parsed number together with the text it came from, because the QR Code must
    // repeat vCFe exactly as the document writes it. Both an empty and an unreadable field give
    // zero with minPlaces places, so a caller always gets a usable Decimal; only the unreadable
    // one is reported here, and an absent one is left to Field and the presence it is given.
    std::pair<Decimal, std::string> AmountWithText(pugi::xml_node parent, const char* name,
                                                   const std::string& prefix, Presence presence,
                                                   int minPlaces = 2, int maxPlaces = 2) {
        const std::string text = Field(parent, name, prefix, presence);
        if (text.empty()) {
            return {Decimal{0, minPlaces}, text};
        }
        const std::optional<Decimal> amount = ParseDecimal(text, minPlaces, maxPlaces);
        if (!amount) {
            // Limits of 4 and 4 read "4", limits of 2 and 3 read "2 ou 3". Only the two bounds are
            // named, so a wider range such as 2 to 4 would need another wording.
            const std::string places = minPlaces == maxPlaces ? std::to_string(minPlaces)
                                                              : std::to_string(minPlaces) + " ou " +
                                                                    std::to_string(maxPlaces);
            Fail("Campo " + FieldPath(prefix, name) + " invalido: esperado numero com ponto e " +
                 places + " casas decimais");
            return {Decimal{0, minPlaces}, text};
        }
        return {*amount, text};
    }

    // "CFe" followed by the 44 digits of an access key whose check digit holds.
    std::string Key(pugi::xml_node infCFe, const char* attribute) {
        // The attribute's path is put together by hand, since the key is an attribute of infCFe
        // and not a child element. The same method serves Id and chCanc.
        const std::string field = std::string("infCFe/@") + attribute;
        const std::string value(TrimBlanks(infCFe.attribute(attribute).value()));
        if (value.empty()) {
            Missing(field);
            return {};
        }
        // The prefix is dropped when present and not demanded: with or without it, what remains
        // must be exactly 44 digits. SatDocument keeps the bare digits, as the barcode and the QR
        // Code need them.
        const std::string digits = value.starts_with("CFe") ? value.substr(3) : value;
        // The length and digit tests come first because the next branch reads digits[43] and turns
        // it into a number. The check digit is the 44th digit, computed over the 43 before it.
        if (digits.size() != 44 || !AllDigits(digits)) {
            Fail("Chave de acesso invalida em " + field + ": esperados CFe e 44 digitos");
        } else if (KeyCheckDigit(std::string_view(digits).substr(0, 43)) != digits[43] - '0') {
            Fail("Chave de acesso invalida em " + field + ": digito verificador incorreto");
        }
        // The digits are returned even after a failure was reported; ParseSatDocument throws the
        // whole document away in that case, so they never reach the paper.
        return digits;
    }
};

// ---- Groups --------------------------------------------------------------------

// Schema limits of the texts the extract prints, in characters.
constexpr size_t kNameLength = 60; // names, address parts, product code
constexpr size_t kProductLength = 120;
constexpr size_t kUnitLength = 6;
constexpr size_t kStateRegistrationLength = 14;
constexpr size_t kCityRegistrationLength = 15;
// Used for entrega/UF only; the issuer's state is derived from cUF.
constexpr size_t kStateLength = 2;
constexpr size_t kNoteFieldLength = 20;
constexpr size_t kNoteTextLength = 60;
// Counted over the whole of infCpl, line breaks included, since the limit is applied to the
// cleaned text.
constexpr size_t kNotesLength = 5000;
// An upper limit for signAC, but the exact length demanded of assinaturaQRCODE.
constexpr size_t kSignatureLength = 344;

// A SAT in test mode takes this text in place of the software house's signature; no
// production SAT accepts it. A cancellation carries no tpAmb, so this tells its
// environment.
constexpr std::string_view kTestSignAc = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";

// Reads the two digits starting at a position: in "20240315", position 4 gives 3 and position 6
// gives 15. Nothing is checked here, so both positions must exist and hold digits.
int twoDigits(std::string_view digits, size_t at) {
    return (digits[at] - '0') * 10 + (digits[at + 1] - '0');
}

// Expects the eight digits that readDateTime has made sure of. Month and day are each held to
// their own range; the year is not looked at.
bool validDate(std::string_view yyyymmdd) {
    const int month = twoDigits(yyyymmdd, 4);
    const int day = twoDigits(yyyymmdd, 6);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Expects six digits. The highest time accepted is 235959.
bool validTime(std::string_view hhmmss) {
    return twoDigits(hhmmss, 0) < 24 && twoDigits(hhmmss, 2) < 60 && twoDigits(hhmmss, 4) < 60;
}

// Reads dEmi and hEmi from the given parent: ide for the document's own moment, infCFe for the
// moment of a cancelled sale. The prefix only serves the messages.
std::pair<std::string, std::string> readDateTime(SatFieldReader& reader, pugi::xml_node parent,
                                                 const std::string& prefix) {
    std::string date = reader.Digits(parent, "dEmi", prefix, 8);
    std::string time = reader.Digits(parent, "hEmi", prefix, 6);
    // The range checks index fixed positions, so they may run only on complete fields. Failed
    // covers everything read so far, so a failure in an earlier field also ends the reading here,
    // with an empty date and time.
    if (reader.Failed()) {
        return {};
    }
    if (!validDate(date)) {
        reader.Fail("Campo " + FieldPath(prefix, "dEmi") + " invalido: data AAAAMMDD inexistente");
    }
    if (!validTime(time)) {
        reader.Fail("Campo " + FieldPath(prefix, "hEmi") + " invalido: hora HHMMSS inexistente");
    }
    return {date, time};
}

// Looks at the characters alone; the length is the caller's check. An empty text passes, which is
// why the caller tests for that first. The cast is needed because isalnum is undefined for
// negative char values.
bool isBase64(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
}

// tpAmb decides for a sale; a cancellation has none and is told by its signAC.
bool readTestEnvironment(SatFieldReader& reader, pugi::xml_node ide, bool cancellation) {
    // A cancellation without tpAmb must not fail for it, while a sale must state its environment.
    const Presence environment = cancellation ? Presence::Optional : Presence::Required;
    const std::string tpAmb = reader.Field(ide, "tpAmb", "ide", environment);
    if (!tpAmb.empty() && tpAmb != "1" && tpAmb != "2") {
        reader.Fail("Campo ide/tpAmb invalido: esperado 1 (producao) ou 2 (teste)");
    }
    // signAC is read for sales too, so its length limit holds for them as well, though its text
    // decides nothing once tpAmb is present.
    const std::string signAc =
        reader.Text(ide, "signAC", "ide", kSignatureLength, Presence::Optional);
    // A tpAmb that is present has the last word: "1" means production whatever signAC holds. The
    // signature is compared only when tpAmb is empty.
    return tpAmb == "2" || (tpAmb.empty() && signAc == kTestSignAc);
}

// Fills the part that sales and cancellations share. doc.cancellation must already be set, because
// it decides how the environment is told.
void readIdentification(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node ide = reader.Group(infCFe, "ide", "ide");
    const std::string cUF = reader.Digits(ide, "cUF", "ide", 2);
    doc.issuer.address.state = xml::StateOfCode(cUF);
    // An empty cUF is passed over here, so that a missing field is not also reported as an unknown
    // code.
    if (!cUF.empty() && doc.issuer.address.state.empty()) {
        reader.Fail("Campo ide/cUF invalido: codigo de UF desconhecido");
    }
    doc.satSerial = reader.Digits(ide, "nserieSAT", "ide", 9);
    doc.number = reader.Digits(ide, "nCFe", "ide", 6);
    std::tie(doc.date, doc.time) = readDateTime(reader, ide, "ide");
    doc.testEnvironment = readTestEnvironment(reader, ide, doc.cancellation);
    doc.qrSignature = reader.Field(ide, "assinaturaQRCODE", "ide", Presence::Required);
    // An empty signature is left to the Required read above; any other text must have the full
    // length and only Base64 characters.
    if (!doc.qrSignature.empty() &&
        (doc.qrSignature.size() != kSignatureLength || !isBase64(doc.qrSignature))) {
        reader.Fail("Campo ide/assinaturaQRCODE invalido: esperados 344 caracteres Base64");
    }
}

// enderEmit and entrega share the street-to-city part.
void readStreetAddress(SatFieldReader& reader, pugi::xml_node group, const std::string& prefix,
                       Presence number, Address& address) {
    // Writes only these five fields and leaves state and postalCode alone: readIdentification has
    // already put the issuer's state into the same Address, and replacing the struct would lose
    // it.
    address.street = reader.Text(group, "xLgr", prefix, kNameLength);
    address.number = reader.Text(group, "nro", prefix, kNameLength, number);
    address.complement = reader.Text(group, "xCpl", prefix, kNameLength, Presence::Optional);
    address.district = reader.Text(group, "xBairro", prefix, kNameLength);
    address.city = reader.Text(group, "xMun", prefix, kNameLength);
}

// The address's number is optional here, unlike in a delivery. IE and IM are children of emit, not
// of enderEmit, and go into the issuer itself.
void readIssuer(SatFieldReader& reader, pugi::xml_node infCFe, Issuer& issuer) {
    const pugi::xml_node emit = reader.Group(infCFe, "emit", "emit");
    issuer.cnpj = reader.Digits(emit, "CNPJ", "emit", 14);
    issuer.name = reader.Text(emit, "xNome", "emit", kNameLength);
    issuer.tradeName = reader.Text(emit, "xFant", "emit", kNameLength, Presence::Optional);
    const std::string prefix = "emit/enderEmit";
    const pugi::xml_node address = reader.Group(emit, "enderEmit", prefix);
    readStreetAddress(reader, address, prefix, Presence::Optional, issuer.address);
    issuer.address.postalCode = reader.Digits(address, "CEP", prefix, 8);
    issuer.stateRegistration = reader.Text(emit, "IE", "emit", kStateRegistrationLength);
    issuer.cityRegistration =
        reader.Text(emit, "IM", "emit", kCityRegistrationLength, Presence::Optional);
}

// The group is taken with child and not with Group, so a sale to an unnamed consumer is no
// failure: pugixml gives an empty node, whose fields are absent, and all three are optional.
void readConsumer(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node dest = infCFe.child("dest");
    doc.consumerCpf = reader.Digits(dest, "CPF", "dest", 11, Presence::Optional);
    doc.consumerCnpj = reader.Digits(dest, "CNPJ", "dest", 14, Presence::Optional);
    doc.consumerName = reader.Text(dest, "xNome", "dest", kNameLength, Presence::Optional);
}

void readDelivery(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node entrega = infCFe.child("entrega");
    // Without this return an absent group would fail on its required street fields. The optional
    // stays empty, and the layout then prints no delivery block.
    if (!entrega) {
        return;
    }
    Address address;
    readStreetAddress(reader, entrega, "entrega", Presence::Required, address);
    address.state = reader.Text(entrega, "UF", "entrega", kStateLength);
    doc.delivery = address;
}

// Reads one det. The position counts from 1 and is used in the messages alone, such as
// "det[3]/prod/vProd"; the number printed on the receipt is the document's own nItem.
Item readItem(SatFieldReader& reader, pugi::xml_node det, size_t position) {
    const std::string prefix = "det[" + std::to_string(position) + "]";
    Item item;
    item.number = reader.Ordinal(det, "nItem", prefix, static_cast<int>(kMaxItems));
    const std::string product = prefix + "/prod";
    const pugi::xml_node prod = reader.Group(det, "prod", product);
    item.code = reader.Text(prod, "cProd", product, kNameLength);
    item.description = reader.Text(prod, "xProd", product, kProductLength);
    item.unit = reader.Text(prod, "uCom", product, kUnitLength);
    // Quantities carry exactly four decimal places and unit prices two or three; the amounts below
    // keep the default of two.
    item.quantity = reader.Amount(prod, "qCom", product, Presence::Required, 4, 4);
    item.unitPrice = reader.Amount(prod, "vUnCom", product, Presence::Required, 2, 3);
    item.amount = reader.Amount(prod, "vProd", product, Presence::Required);
    item.discount = reader.Amount(prod, "vDesc", product, Presence::Optional);
    item.increase = reader.Amount(prod, "vOutro", product, Presence::Optional);
    item.subtotalDiscount = reader.Amount(prod, "vRatDesc", product, Presence::Optional);
    item.subtotalIncrease = reader.Amount(prod, "vRatAcr", product, Presence::Optional);
    const std::string taxes = prefix + "/imposto";
    // imposto and ISSQN may both be absent: child on an empty pugixml node gives another empty
    // node, so the optional amounts below simply become zero.
    const pugi::xml_node imposto = det.child("imposto");
    item.approximateTaxes = reader.Amount(imposto, "vItem12741", taxes, Presence::Optional);
    const pugi::xml_node issqn = imposto.child("ISSQN");
    item.issqnDeduction = reader.Amount(issqn, "vDeducISSQN", taxes + "/ISSQN", Presence::Optional);
    item.issqnBase = reader.Amount(issqn, "vBC", taxes + "/ISSQN", Presence::Optional);
    return item;
}

// Goes through the items twice: first only to count them, so that an oversized document is refused
// before any item is read, then to read them.
void readItems(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    size_t count = 0;
    for ([[maybe_unused]] pugi::xml_node det : infCFe.children("det")) {
        // Counting ends at the 501st item. The message writes the limit out as 500, so it has to
        // change together with kMaxItems.
        if (++count > kMaxItems) {
            reader.Fail("CF-e com mais de 500 itens (det): recusado");
            return;
        }
    }
    if (count == 0) {
        reader.Fail("Campo obrigatorio ausente: det (o CF-e nao tem itens)");
        return;
    }
    doc.items.reserve(count);
    for (pugi::xml_node det : infCFe.children("det")) {
        // The position is taken before the new item is added: with two items stored, the next is
        // det[3].
        doc.items.push_back(readItem(reader, det, doc.items.size() + 1));
        // One faulty item already refuses the document, so the remaining ones are not read.
        if (reader.Failed()) {
            return;
        }
    }
}

void readTotal(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node total = reader.Group(infCFe, "total", "total");
    // The value is for the printed total, the text for the QR payload.
    std::tie(doc.total, doc.totalText) =
        reader.AmountWithText(total, "vCFe", "total", Presence::Required);
    // The adjustments and the approximate taxes belong to a sale; for a cancellation they keep
    // their defaults.
    if (doc.cancellation) {
        return;
    }
    const pugi::xml_node adjustments = total.child("DescAcrEntr");
    const std::string prefix = "total/DescAcrEntr";
    doc.subtotalDiscount = reader.Amount(adjustments, "vDescSubtot", prefix, Presence::Optional);
    doc.subtotalIncrease = reader.Amount(adjustments, "vAcresSubtot", prefix, Presence::Optional);
    // Set only when the element exists, so that the layout can tell an absent amount from a stated
    // zero.
    if (total.child("vCFeLei12741")) {
        doc.approximateTaxes = reader.Amount(total, "vCFeLei12741", "total", Presence::Required);
    }
}

void readPayments(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node pgto = reader.Group(infCFe, "pgto", "pgto");
    for (pugi::xml_node mp : pgto.children("MP")) {
        // Each MP adds one payment, so the stored count plus one is the position of the current
        // element, counted from 1.
        const std::string prefix = "pgto/MP[" + std::to_string(doc.payments.size() + 1) + "]";
        Payment payment;
        payment.code = reader.Digits(mp, "cMP", prefix, 2);
        payment.amount = reader.Amount(mp, "vMP", prefix, Presence::Required);
        doc.payments.push_back(payment);
    }
    // The test of pgto keeps a missing group from being reported a second time as a missing MP.
    if (pgto && doc.payments.empty()) {
        reader.Fail("Campo obrigatorio ausente: pgto/MP");
    }
    doc.change = reader.Amount(pgto, "vTroco", "pgto", Presence::Optional);
}

// Appends to the notes already stored, so it can run once for each place that may hold them. The
// prefix brings its own slash, "infAdic/" or nothing. Numbering runs on between the calls: after
// two notes in infAdic, the first one under infCFe is reported as obsFisco[3].
void readTaxAuthorityNotes(SatFieldReader& reader, pugi::xml_node parent, const std::string& prefix,
                           SatDocument& doc) {
    for (pugi::xml_node obs : parent.children("obsFisco")) {
        const std::string path =
            prefix + "obsFisco[" + std::to_string(doc.taxAuthorityNotes.size() + 1) + "]";
        // xCampo is an attribute, so it is trimmed, cleaned and limited here, while the element
        // xTexto goes through Text.
        std::string field =
            CleanText(TrimBlanks(obs.attribute("xCampo").value()), LineBreaks::AsSpaces);
        TaxAuthorityNote note;
        note.field = reader.Limited(std::move(field), path + "/@xCampo", kNoteFieldLength);
        note.text = reader.Text(obs, "xTexto", path, kNoteTextLength, Presence::Optional);
        doc.taxAuthorityNotes.push_back(std::move(note));
    }
}

void readAdditionalInformation(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node infAdic = infCFe.child("infAdic");
    // The only free text that keeps its line breaks: without its limit, a file of line
    // breaks would become a receipt of millions of blank lines.
    doc.notes = reader.Limited(
        CleanText(TrimBlanks(ElementText(infAdic.child("infCpl"))), LineBreaks::Keep),
        "infAdic/infCpl", kNotesLength);
    // Up to layout 0.07 the notes sit in infAdic; from 0.08 directly under infCFe.
    readTaxAuthorityNotes(reader, infAdic, "infAdic/", doc);
    // Both places are read whatever the layout version; notes from infAdic come first.
    readTaxAuthorityNotes(reader, infCFe, "", doc);
}

// The steps do not stop at a failure: the reader remembers it and ParseSatDocument refuses the
// document at the end. readIdentification stands before readIssuer, and each fills its own part of
// doc.issuer.
void readSale(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    doc.key = reader.Key(infCFe, "Id");
    readIdentification(reader, infCFe, doc);
    readIssuer(reader, infCFe, doc.issuer);
    readConsumer(reader, infCFe, doc);
    readDelivery(reader, infCFe, doc);
    readItems(reader, infCFe, doc);
    readTotal(reader, infCFe, doc);
    readPayments(reader, infCFe, doc);
    readAdditionalInformation(reader, infCFe, doc);
}

void readCancellation(SatFieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    doc.key = reader.Key(infCFe, "Id");
    doc.cancelledKey = reader.Key(infCFe, "chCanc");
    // In a cancellation, dEmi and hEmi directly under infCFe belong to the cancelled sale; the
    // cancellation's own are in ide and are read by readIdentification. Delivery, items, payments
    // and notes are not read, so they stay empty.
    std::tie(doc.saleDate, doc.saleTime) = readDateTime(reader, infCFe, "infCFe");
    readIdentification(reader, infCFe, doc);
    readIssuer(reader, infCFe, doc.issuer);
    readConsumer(reader, infCFe, doc);
    readTotal(reader, infCFe, doc);
}

// The actual size is not used, but the parameter belongs to the signature SizeLimit is given. The
// limit is divided down to whole megabytes, here 4.
Failure tooLarge(uint64_t) {
    return Refused("sat", "Arquivo XML grande demais: limite de " +
                              std::to_string(kMaxFileSize / (1024 * 1024)) + " MB");
}

// Shared by the three public functions, so that a file and a document in memory are held to the
// same limit and refused with the same text.
constexpr xml::SizeLimit kSizeLimit{kMaxFileSize, tooLarge};

} // namespace

// Parses the XML, tells sale from cancellation by the root's name, lets one reader collect
// failures over all groups and gives either a complete document or a refusal. The texts of
// SatDocument are strings of their own, so the result does not depend on the XML tree, which ends
// with this call.
Result<SatDocument> ParseSatDocument(std::string_view contents) {
    xml::XmlTree xml;
    const Result<pugi::xml_node> root = xml::ParseXml(xml, contents, kSizeLimit);
    if (!root) {
        return root.Error();
    }
    const std::string_view rootName = root->name();
    if (rootName != "CFe" && rootName != "CFeCanc") {
        return Refused("sat", "XML nao e um CF-e SAT: a raiz deve ser CFe ou CFeCanc");
    }
    SatDocument doc;
    // Must be set before the groups are read: readIdentification and readTotal branch on it, and
    // BuildLayout later picks the receipt by it.
    doc.cancellation = rootName == "CFeCanc";
    SatFieldReader reader;
    const pugi::xml_node infCFe = reader.Group(root.Value(), "infCFe", "infCFe");
    // With no infCFe there is nothing to read, and going on would only look for every field in an
    // empty node.
    if (infCFe) {
        doc.cancellation ? readCancellation(reader, infCFe, doc) : readSale(reader, infCFe, doc);
    }
    // The one place where failures of single fields become a refusal; a partly filled doc is
    // dropped here.
    if (reader.Failed()) {
        return Refused("sat", reader.Error());
    }
    return doc;
}

// Hands ParseSatDocument over as the parser, so a file passes the same checks as a document in
// memory.
Result<SatDocument> ReadSatDocument(const std::string& path) {
    return xml::ReadXmlDocument(path, kSizeLimit, ParseSatDocument);
}

// Neither the root's name nor a field is checked here; that is left to ParseSatDocument.
Result<std::string> ReadSatFile(const std::string& path) {
    return xml::ReadXmlFile(path, kSizeLimit);
}

} // namespace vaskor::sat
