// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/NfceDocument.h"

#include "framework/fiscal/nfce/AccessKey.h"
#include "framework/fiscal/nfce/NfceFieldReader.h"
#include "framework/fiscal/nfce/QrCodeCheck.h"
#include "framework/fiscal/xml/Namespaces.h"
#include "framework/fiscal/xml/StateCodes.h"
#include "framework/fiscal/xml/XmlInput.h"
#include "framework/fiscal/xml/XmlText.h"

#include <pugixml.hpp>

#include <array>

namespace vaskor::nfce {

namespace {

using xml::FieldPath;

// Schema limits of the texts the DANFE prints, in characters.
constexpr size_t kNameLength = 60; // names, address parts, product code, xPag
constexpr size_t kProductLength = 120;
constexpr size_t kUnitLength = 6;
constexpr size_t kStateLength = 2;
constexpr size_t kPhoneLength = 14;
constexpr size_t kProductNoteLength = 500;
constexpr size_t kTaxAuthorityNotesLength = 2000;
constexpr size_t kContributorNotesLength = 5000;
constexpr size_t kKeyQueryUrlLength = 85;
constexpr size_t kQrCodeLength = 1000;
constexpr size_t kProtocolMessageLength = 200;
constexpr size_t kReasonLength = 255; // xMotivo
constexpr size_t kMebibyte = 1024 * 1024;

// ---- The kind of document ------------------------------------------------------

// Rounded up, to a tenth below 10 MB, so that a file just over the cap never reads as the cap.
std::string megabytes(uint64_t bytes) {
    // From 10 MB up only whole megabytes are shown, rounded up: 10 MB and one byte reads as 11.
    if (bytes >= 10 * kMebibyte) {
        return std::to_string((bytes + kMebibyte - 1) / kMebibyte);
    }
    // Counts tenths of a megabyte, rounded up. 1572864 bytes give 15 tenths and read as "1,5"; 1
    // MB and one byte gives 11 and reads as "1,1"; an exact 1 MB gives 10 and reads as "1",
    // without the decimal.
    const uint64_t tenths = (bytes * 10 + kMebibyte - 1) / kMebibyte;
    const std::string whole = std::to_string(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "," + std::to_string(tenths % 10);
}

Failure tooLarge(uint64_t bytes) {
    return Refused("nfce", "Arquivo de " + megabytes(bytes) +
                               " MB e grande demais para uma NFC-e (limite de " +
                               megabytes(kMaxFileSize) + " MB)");
}

// Both entry points use this one limit, ReadNfceDocument for the file and ParseNfceDocument for
// the text, so the operator gets the same message either way.
constexpr xml::SizeLimit kSizeLimit{kMaxFileSize, tooLarge};

// Only an NF-e document, in the NF-e's namespace, goes on; a CF-e has its own entry points.
Result<> checkRoot(pugi::xml_node root) {
    const std::string_view name = xml::LocalName(root);
    // Tested before the general root check, so that a CF-e gets the names of the functions that do
    // print it and not just a refusal.
    if (name == "CFe" || name == "CFeCanc") {
        return Refused("nfce", "Arquivo e um CF-e-SAT: use Vaskor_ImprimeCupomSATCompleto ou "
                               "Vaskor_ImprimeCupomSATResumido");
    }
    if (!IsNfceRootName(name)) {
        return Refused("nfce", "XML nao e uma NFC-e: a raiz deve ser nfeProc ou NFe");
    }
    const std::string_view uri = xml::NamespaceOf(root);
    // The root's name alone does not prove an NF-e, so the namespace must match as well. A missing
    // namespace and a foreign one are both refused, with different openings to the message.
    if (uri != kNfeNamespace) {
        return Refused("nfce", std::string(uri.empty() ? "XML sem o namespace da NF-e"
                                                       : "XML em outro namespace que o da NF-e") +
                                   ": esperado xmlns=\"" + std::string(kNfeNamespace) + "\"");
    }
    return Done{};
}

void checkLayoutVersion(NfceFieldReader& reader, pugi::xml_node infNFe) {
    // A missing versao attribute reads as an empty text in pugixml and is refused like a wrong
    // one. Without an infNFe there is no version to judge, so the check is skipped.
    if (infNFe && std::string_view(infNFe.attribute("versao").value()) != "4.00") {
        reader.Fail("Leiaute nao suportado: esperado infNFe/@versao 4.00");
    }
}

// ---- Identification ------------------------------------------------------------

// The model comes first: an NF-e (55) is a whole other document, printed on A4.
void readModel(NfceFieldReader& reader, pugi::xml_node ide) {
    const std::string model = reader.Digits(ide, "mod", "ide", 2);
    // Model 55 gets its own message because it is a valid NF-e, only not one for this paper. An
    // empty model means no value was read, and no second complaint is added about it.
    if (model == "55") {
        reader.Fail("Modelo 55 e NF-e, nao NFC-e: seu DANFE e impresso em A4");
    } else if (!model.empty() && model != "65") {
        reader.Fail("Modelo " + model + " nao e NFC-e: esperado ide/mod 65");
    }
}

// Kept as text and not as numbers, so that leading zeros still count when checkKeyAgrees compares
// them with the key's characters.
struct KeyFields { // ide's copies of the key's parts
    std::string state, code, checkDigit;
};

// Fills the document with what is printed and returns apart the parts that serve only to check the
// key. checkPrintable and checkKeyAgrees both depend on this having run.
KeyFields readIdentification(NfceFieldReader& reader, pugi::xml_node infNFe, NfceDocument& doc) {
    const pugi::xml_node ide = reader.Group(infNFe, "ide", "ide");
    readModel(reader, ide);
    KeyFields fields;
    fields.state = reader.Digits(ide, "cUF", "ide", 2);
    if (!fields.state.empty() && xml::StateOfCode(fields.state).empty()) {
        reader.Fail("Campo ide/cUF invalido: codigo de UF desconhecido");
    }
    fields.code = reader.Digits(ide, "cNF", "ide", 8);
    doc.series = reader.Counter(ide, "serie", "ide", 3);
    doc.number = reader.Counter(ide, "nNF", "ide", 9);
    doc.issuedAt = reader.Moment(ide, "dhEmi", "ide");
    const std::string emission = reader.Code(ide, "tpEmis", "ide", {"1", "9", "4"},
                                             "1 (normal), 9 (contingencia off-line) ou 4 (EPEC)");
    // front() on an empty string is undefined, so an emission type that could not be read becomes
    // '1'. checkPrintable looks at reader.Failed() before it relies on the value.
    doc.emissionType = emission.empty() ? '1' : emission.front();
    fields.checkDigit = reader.Digits(ide, "cDV", "ide", 1);
    const std::string environment =
        reader.Code(ide, "tpAmb", "ide", {"1", "2"}, "1 (producao) ou 2 (homologacao)");
    doc.environment = environment == "2" ? Environment::Homologation : Environment::Production;
    return fields;
}

// ---- Authorisation -------------------------------------------------------------

bool authorised(std::string_view status) {
    return status == "100" || status == "150";
}

// The authoriser's reason, in the reply's plain ASCII.
std::string rejection(const std::string& status, const std::string& reason) {
    // The reason is optional in the protocol. Without it the text ends at the number, as in
    // "Protocolo rejeitado (cStat 999)"; with it, a colon and the reason follow inside the
    // brackets.
    return "Protocolo rejeitado (cStat " + status +
           (reason.empty() ? "" : ": " + xml::AsciiApproximation(reason)) + ")";
}

// An nfeProc prints when its protocol authorises it; a bare NFe only when issued off line,
// as its protocol is yet to come.
void checkPrintable(NfceFieldReader& reader, pugi::xml_node root, const NfceDocument& doc) {
    // After an earlier failure the emission type may be only the default set in
    // readIdentification, and judging the document by it could give a misleading reason.
    if (reader.Failed()) {
        return;
    }
    if (xml::LocalName(root) == "NFe") {
        // Only '9' passes without a protocol. Type '4' is accepted by readIdentification but, like
        // '1', needs the nfeProc around it.
        if (doc.emissionType != '9') {
            reader.Fail(std::string("NFe sem protocolo e fora de contingencia nao e imprimivel ") +
                        "(ide/tpEmis " + doc.emissionType + "): falta o nfeProc autorizado");
        }
        return;
    }
    const std::string prefix = "protNFe/infProt";
    const pugi::xml_node infProt =
        reader.Group(reader.Group(root, "protNFe", "protNFe"), "infProt", prefix);
    const std::string status = reader.Digits(infProt, "cStat", prefix, 3);
    // An empty status was not read, so there is no rejection to report. xMotivo is read only here,
    // as it matters only to a protocol that does not authorise.
    if (!status.empty() && !authorised(status)) {
        reader.Fail(rejection(
            status, reader.Text(infProt, "xMotivo", prefix, kReasonLength, Presence::Optional)));
    }
}

// Runs only for an nfeProc and needs the key already read. checkPrintable has judged cStat by
// then; here it is read again to be kept with the rest of the protocol.
Protocol readProtocol(NfceFieldReader& reader, pugi::xml_node infProt, const std::string& key) {
    const std::string prefix = "protNFe/infProt";
    Protocol protocol;
    protocol.status = reader.Digits(infProt, "cStat", prefix, 3);
    protocol.number = reader.Digits(infProt, "nProt", prefix, 15);
    protocol.receivedAt = reader.Moment(infProt, "dhRecbto", prefix);
    protocol.message =
        reader.Text(infProt, "xMsg", prefix, kProtocolMessageLength, Presence::Optional);
    const std::string keyInProtocol = reader.Field(infProt, "chNFe", prefix, Presence::Required);
    // A protocol belongs to a single key. If the two differ, the authorisation is for another
    // document and must not be printed on this one.
    if (!keyInProtocol.empty() && keyInProtocol != key) {
        reader.Fail("Chave de acesso de protNFe/infProt/chNFe difere da chave da NFC-e");
    }
    return protocol;
}

// ---- The access key ------------------------------------------------------------

std::string readKey(NfceFieldReader& reader, pugi::xml_node infNFe) {
    const std::string id(xml::TrimBlanks(infNFe.attribute("Id").value()));
    // A missing attribute reads as an empty text, so an absent Id and a blank one both end here.
    if (id.empty()) {
        reader.Fail("Campo obrigatorio ausente: infNFe/@Id");
        return {};
    }
    // The prefix is removed only when it is there, and the next condition tests for it again: a
    // bare key of 44 characters would otherwise pass as a valid Id.
    const std::string key = id.starts_with("NFe") ? id.substr(3) : id;
    if (!id.starts_with("NFe") || !IsAccessKeyShape(key)) {
        reader.Fail("Chave de acesso invalida em infNFe/@Id: esperados NFe e 44 caracteres");
    } else if (AccessKeyCheckDigit(std::string_view(key).substr(0, 43)) != key.back()) {
        // Reached only with a key of the right shape, so taking its first 43 characters and its
        // last one stays within the text. The last character must equal the digit computed from
        // the other 43.
        reader.Fail("Chave de acesso com digito verificador errado");
    }
    return key;
}

// The key repeats ide and the issuer; a key that disagrees names another document.
void checkKeyAgrees(NfceFieldReader& reader, const NfceDocument& doc, const KeyFields& ide) {
    // The comparison means something only when ide, the key and the issuer were all read. With
    // empty or default values it would report disagreements that are not in the document.
    if (reader.Failed()) {
        return;
    }
    const AccessKeyParts key = SplitAccessKey(doc.key);
    // Counters were read as numbers, so they are padded back to the key's widths: series 1 becomes
    // "001" and number 123 becomes "000000123". The issuer always takes 14 places, so an 11-digit
    // CPF gets three zeros in front. doc.emissionType is a single char without a terminator, hence
    // the view of length 1.
    const std::array<std::pair<bool, const char*>, 8> agreements{{
        {key.state == ide.state, "ide/cUF"},
        {key.model == "65", "ide/mod"},
        {key.series == fiscal::ZeroPadded(doc.series, 3), "ide/serie"},
        {key.number == fiscal::ZeroPadded(doc.number, 9), "ide/nNF"},
        {key.emissionType == std::string_view(&doc.emissionType, 1), "ide/tpEmis"},
        {key.code == ide.code, "ide/cNF"},
        {key.checkDigit == ide.checkDigit, "ide/cDV"},
        {key.issuer == fiscal::ZeroPadded(doc.issuer.id.number, 14),
         doc.issuer.id.kind == PartyId::Kind::Cpf ? "emit/CPF" : "emit/CNPJ"},
    }};
    // Stops at the first disagreement, so the order of the array decides which field the operator
    // is told about.
    for (const auto& [agrees, field] : agreements) {
        if (!agrees) {
            reader.Fail(std::string("Chave de acesso nao confere com ") + field);
            return;
        }
    }
}

// ---- Parties -------------------------------------------------------------------

Address readAddress(NfceFieldReader& reader, pugi::xml_node group, const std::string& prefix) {
    // Shared by the issuer, the consumer and the delivery, whose address fields have the same
    // names. The prefix serves to name the field in messages; only the complement, postal code and
    // phone are marked optional.
    Address address;
    address.street = reader.Text(group, "xLgr", prefix, kNameLength);
    address.number = reader.Text(group, "nro", prefix, kNameLength);
    address.complement = reader.Text(group, "xCpl", prefix, kNameLength, Presence::Optional);
    address.district = reader.Text(group, "xBairro", prefix, kNameLength);
    address.city = reader.Text(group, "xMun", prefix, kNameLength);
    address.state = reader.Text(group, "UF", prefix, kStateLength);
    address.postalCode = reader.Digits(group, "CEP", prefix, 8, Presence::Optional);
    address.phone = reader.Text(group, "fone", prefix, kPhoneLength, Presence::Optional);
    return address;
}

void readIssuer(NfceFieldReader& reader, pugi::xml_node infNFe, Issuer& issuer) {
    const pugi::xml_node emit = reader.Group(infNFe, "emit", "emit");
    issuer.id = reader.Party(emit, "emit");
    // The issuer must have a CNPJ or a CPF, whatever other kinds of identification Party can
    // return. The emit test keeps this message for a group that exists but lacks both.
    if (emit && issuer.id.kind != PartyId::Kind::Cnpj && issuer.id.kind != PartyId::Kind::Cpf) {
        reader.Fail("Campo obrigatorio ausente: emit/CNPJ ou emit/CPF");
    }
    issuer.name = reader.Text(emit, "xNome", "emit", kNameLength);
    issuer.tradeName = reader.Text(emit, "xFant", "emit", kNameLength, Presence::Optional);
    const std::string prefix = "emit/enderEmit";
    issuer.address = readAddress(reader, reader.Group(emit, "enderEmit", prefix), prefix);
}

void readConsumer(NfceFieldReader& reader, pugi::xml_node infNFe, Consumer& consumer) {
    const pugi::xml_node dest = reader.Child(infNFe, "dest");
    consumer.id = reader.Party(dest, "dest");
    consumer.name = reader.Text(dest, "xNome", "dest", kNameLength, Presence::Optional);
    // readAddress asks for a street, number, district, city and state, so it is called only when
    // enderDest is there. A consumer without an address is accepted.
    if (const pugi::xml_node address = reader.Child(dest, "enderDest")) {
        consumer.address = readAddress(reader, address, "dest/enderDest");
    }
}

void readDelivery(NfceFieldReader& reader, pugi::xml_node infNFe, NfceDocument& doc) {
    const pugi::xml_node entrega = reader.Child(infNFe, "entrega");
    // The delivery is optional as a whole: without the group, doc.delivery is left as it was, and
    // no address is asked for.
    if (!entrega) {
        return;
    }
    Delivery delivery;
    delivery.name = reader.Text(entrega, "xNome", "entrega", kNameLength, Presence::Optional);
    // Here the address fields sit directly in entrega, beside the name, and not in a group of
    // their own as for the issuer and the consumer.
    delivery.address = readAddress(reader, entrega, "entrega");
    doc.delivery = std::move(delivery);
}

// ---- Items ---------------------------------------------------------------------

Item readItem(NfceFieldReader& reader, pugi::xml_node det, size_t position) {
    // The position counts from 1, so a message about the third item says det[3]. It comes from the
    // order in the file, not from nItem, which may itself be the field at fault.
    const std::string prefix = "det[" + std::to_string(position) + "]";
    Item item;
    item.number = reader.Ordinal(det, "nItem", prefix, static_cast<int>(kMaxItems));
    const std::string product = prefix + "/prod";
    const pugi::xml_node prod = reader.Group(det, "prod", product);
    item.code = reader.Text(prod, "cProd", product, kNameLength);
    item.description = reader.Text(prod, "xProd", product, kProductLength);
    item.quantity = reader.Number(prod, "qCom", product, NumberForm::Quantity);
    item.unit = reader.Text(prod, "uCom", product, kUnitLength);
    item.unitPrice = reader.Number(prod, "vUnCom", product, NumberForm::UnitPrice);
    item.amount = reader.Number(prod, "vProd", product, NumberForm::Money);
    const Presence optional = Presence::Optional;
    item.freight = reader.Number(prod, "vFrete", product, NumberForm::Money, optional);
    item.insurance = reader.Number(prod, "vSeg", product, NumberForm::Money, optional);
    item.discount = reader.Number(prod, "vDesc", product, NumberForm::Money, optional);
    item.otherCosts = reader.Number(prod, "vOutro", product, NumberForm::Money, optional);
    // vTotTrib is in imposto, a sibling of prod, so it takes another parent and another prefix
    // than the amounts above.
    item.approximateTaxes = reader.NumberIfPresent(reader.Child(det, "imposto"), "vTotTrib",
                                                   prefix + "/imposto", NumberForm::Money);
    item.additionalInformation =
        reader.Text(det, "infAdProd", prefix, kProductNoteLength, Presence::Optional);
    return item;
}

// Counted before any is read, as far as one too many.
void readItems(NfceFieldReader& reader, pugi::xml_node infNFe, NfceDocument& doc) {
    // Asking for one more than the limit is enough to tell a full document from one with too many,
    // without collecting every det of a huge file.
    const std::vector<pugi::xml_node> dets = reader.Children(infNFe, "det", kMaxItems + 1);
    if (dets.empty()) {
        reader.Fail("Campo obrigatorio ausente: det (a NFC-e nao tem itens)");
        return;
    }
    if (dets.size() > kMaxItems) {
        // The 990 is written out in the text, so it has to change together with kMaxItems.
        reader.Fail("NFC-e com mais de 990 itens (det): recusada");
        return;
    }
    doc.items.reserve(dets.size());
    for (pugi::xml_node det : dets) {
        // The size is taken before the item is added, so the first item is position 1.
        doc.items.push_back(readItem(reader, det, doc.items.size() + 1));
        // Stops at the first item that fails, as the document will be refused anyway and up to
        // hundreds more would be read for nothing.
        if (reader.Failed()) {
            return;
        }
    }
}

// ---- Totals and payments -------------------------------------------------------

void readTotals(NfceFieldReader& reader, pugi::xml_node infNFe, Totals& totals) {
    const std::string prefix = "total/ICMSTot";
    const pugi::xml_node icmsTot =
        reader.Group(reader.Group(infNFe, "total", "total"), "ICMSTot", prefix);
    const Presence optional = Presence::Optional;
    // The totals are the issuer's own figures from ICMSTot, not sums made from the items read
    // before.
    totals.products = reader.Number(icmsTot, "vProd", prefix, NumberForm::Money);
    totals.freight = reader.Number(icmsTot, "vFrete", prefix, NumberForm::Money, optional);
    totals.insurance = reader.Number(icmsTot, "vSeg", prefix, NumberForm::Money, optional);
    totals.discount = reader.Number(icmsTot, "vDesc", prefix, NumberForm::Money, optional);
    totals.otherCosts = reader.Number(icmsTot, "vOutro", prefix, NumberForm::Money, optional);
    totals.total = reader.Number(icmsTot, "vNF", prefix, NumberForm::Money);
    totals.approximateTaxes =
        reader.NumberIfPresent(icmsTot, "vTotTrib", prefix, NumberForm::Money);
}

void readPayments(NfceFieldReader& reader, pugi::xml_node infNFe, NfceDocument& doc) {
    const pugi::xml_node pag = reader.Group(infNFe, "pag", "pag");
    const std::vector<pugi::xml_node> details = reader.Children(pag, "detPag", kMaxPayments + 1);
    // An empty pag is reported here, while a missing one is left to the Group call above. In both
    // cases the loop has nothing to do and the function goes on to the change.
    if (pag && details.empty()) {
        reader.Fail("Campo obrigatorio ausente: pag/detPag");
    } else if (details.size() > kMaxPayments) {
        reader.Fail("NFC-e com mais de 100 formas de pagamento (pag/detPag): recusada");
        // Leaves before any payment is read; the 100 in the message has to follow kMaxPayments.
        return;
    }
    for (pugi::xml_node detPag : details) {
        const std::string prefix = "pag/detPag[" + std::to_string(doc.payments.size() + 1) + "]";
        Payment payment;
        payment.code = reader.Digits(detPag, "tPag", prefix, 2);
        payment.description = reader.Text(detPag, "xPag", prefix, kNameLength, Presence::Optional);
        payment.amount = reader.Number(detPag, "vPag", prefix, NumberForm::Money);
        doc.payments.push_back(std::move(payment));
    }
    // The change belongs to the whole payment, so it is read from pag and not from one of its
    // detPag entries.
    doc.change = reader.NumberIfPresent(pag, "vTroco", "pag", NumberForm::Money);
}

// ---- Messages, QR Code and key query -------------------------------------------

// The notes keep their line breaks: rare in an authorised document, but nothing is lost.
std::string readNotes(NfceFieldReader& reader, pugi::xml_node infAdic, std::string_view name,
                      size_t maxLength) {
    // Built from the xml helpers for the sake of LineBreaks::Keep. The length limit is applied
    // last, to the trimmed and cleaned text and not to the raw one.
    const std::string text = xml::CleanText(
        xml::TrimBlanks(xml::ElementText(reader.Child(infAdic, name))), xml::LineBreaks::Keep);
    return reader.Limited(text, FieldPath("infAdic", name), maxLength);
}

void readAdditionalInformation(NfceFieldReader& reader, pugi::xml_node infNFe, NfceDocument& doc) {
    const pugi::xml_node infAdic = reader.Child(infNFe, "infAdic");
    doc.taxAuthorityNotes = readNotes(reader, infAdic, "infAdFisco", kTaxAuthorityNotesLength);
    doc.contributorNotes = readNotes(reader, infAdic, "infCpl", kContributorNotesLength);
}

// The QR Code is printed exactly as the issuer wrote it: only the CDATA wrapping and the
// blanks around it go. Two of them would leave the consumer one of two notes.
void readSupplement(NfceFieldReader& reader, pugi::xml_node nfe, NfceDocument& doc) {
    const std::string prefix = "infNFeSupl";
    const pugi::xml_node supplement = reader.Child(nfe, "infNFeSupl");
    // Two are enough to tell a single QR Code from a repeated one.
    const std::vector<pugi::xml_node> qrCodes = reader.Children(supplement, "qrCode", 2);
    doc.qrCode = xml::TrimBlanks(xml::ElementText(reader.Child(supplement, "qrCode")));
    if (doc.qrCode.empty()) {
        reader.Fail("Campo obrigatorio ausente: infNFeSupl/qrCode");
    } else if (qrCodes.size() > 1) {
        reader.Fail("Campo infNFeSupl/qrCode repetido");
    } else if (doc.qrCode.size() > kQrCodeLength) {
        // The size is in bytes: 1000 are accepted, 1001 refused.
        reader.Fail("Campo infNFeSupl/qrCode invalido: mais de 1000 caracteres");
    } else if (const std::optional<std::string> mismatch =
                   reader.Failed() ? std::nullopt : QrCodeMismatch(doc.qrCode, doc.key)) {
        // The QR Code is compared with the key only if nothing has failed so far, since a key that
        // was refused proves nothing about it. This is why readKey must run before this function.
        reader.Fail("Campo infNFeSupl/qrCode invalido: " + *mismatch);
    }
    doc.keyQueryUrl = reader.Text(supplement, "urlChave", prefix, kKeyQueryUrlLength);
}

// ---- The document --------------------------------------------------------------

Result<NfceDocument> readDocument(pugi::xml_node root) {
    // One reader goes through all the steps and remembers failure, so the steps need not return
    // errors and the result is decided once, at the end. Their order matters: ide before
    // checkPrintable, which needs the emission type; the key and the issuer before checkKeyAgrees;
    // the key before the QR Code and the protocol, which are compared with it.
    NfceFieldReader reader;
    const bool processed = xml::LocalName(root) == "nfeProc";
    const pugi::xml_node nfe = processed ? reader.Group(root, "NFe", "NFe") : root;
    const pugi::xml_node infNFe = reader.Group(nfe, "infNFe", "infNFe");
    checkLayoutVersion(reader, infNFe);
    NfceDocument doc;
    const KeyFields keyFields = readIdentification(reader, infNFe, doc);
    checkPrintable(reader, root, doc);
    doc.key = readKey(reader, infNFe);
    readIssuer(reader, infNFe, doc.issuer);
    checkKeyAgrees(reader, doc, keyFields);
    readConsumer(reader, infNFe, doc.consumer);
    readDelivery(reader, infNFe, doc);
    readItems(reader, infNFe, doc);
    readTotals(reader, infNFe, doc.totals);
    readPayments(reader, infNFe, doc);
    readAdditionalInformation(reader, infNFe, doc);
    readSupplement(reader, nfe, doc);
    // A bare NFe leaves the protocol unset, which is what AuthorisedAtIssuerTime tests.
    if (processed) {
        const pugi::xml_node infProt = reader.Child(reader.Child(root, "protNFe"), "infProt");
        doc.protocol = readProtocol(reader, infProt, doc.key);
    }
    // The last gate: a document with any recorded failure is discarded here, so default values set
    // along the way never reach the caller.
    if (reader.Failed()) {
        return Refused("nfce", reader.Error());
    }
    return doc;
}

} // namespace

std::optional<DateTime> NfceDocument::AuthorisedAtIssuerTime() const {
    if (!protocol) {
        return std::nullopt;
    }
    // Both times on the DANFE then follow one clock: a reply at 10:30 at -4 for a document issued
    // at -3 is given as 11:30.
    return AtOffset(protocol->receivedAt, issuedAt.offsetHours);
}

bool IsNfceRootName(std::string_view localName) {
    return localName == "nfeProc" || localName == "NFe";
}

// The nodes are handles into the tree, so xml has to live until readDocument returns. The size is
// limited at parsing, and the root is judged before any field is read.
Result<NfceDocument> ParseNfceDocument(std::string_view contents) {
    xml::XmlTree xml;
    const Result<pugi::xml_node> root = xml::ParseXml(xml, contents, kSizeLimit);
    if (!root) {
        return root.Error();
    }
    if (const Result<> kind = checkRoot(root.Value()); !kind) {
        return kind.Error();
    }
    return readDocument(root.Value());
}

Result<NfceDocument> ReadNfceDocument(const std::string& path) {
    // ParseNfceDocument is passed as the parser, so a file goes through the same checks as a text
    // already in memory.
    return xml::ReadXmlDocument(path, kSizeLimit, ParseNfceDocument);
}

} // namespace vaskor::nfce
