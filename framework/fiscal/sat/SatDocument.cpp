#include "SatDocument.h"

#include "Digits.h"
#include "SatText.h"
#include "ShortPath.h"
#include "UniqueFd.h"
#include "Utf8.h"
#include "XmlProblem.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace vaskor::sat {

namespace {

// ---- Text cleaning -------------------------------------------------------------

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// A byte that is not part of a UTF-8 character is read as Latin-1: one byte, one
// character, so it takes the one cell the width checks count for it.
void appendLatin1(std::string& out, unsigned char byte) {
    if (byte < 0xA0) {
        out += '?';
        return;
    }
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

// Valid UTF-8 without control characters, so that one code point is one printed cell
// and no stray command byte reaches the printer. Line breaks survive only where the
// field may hold them.
std::string cleanText(std::string_view text, bool keepLineBreaks) {
    const char lineBreak = keepLineBreaks ? '\n' : ' ';
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = DecodeUtf8(text.substr(i));
        if (sequence.length == 0) {
            appendLatin1(out, static_cast<unsigned char>(text[i++]));
            continue;
        }
        const char32_t c = sequence.codePoint;
        const bool crBeforeLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (c == '\r' || c == '\n') {
            if (!crBeforeLf) {
                out += lineBreak;
            }
        } else if (isControl(c)) {
            out += ' ';
        } else {
            out.append(text.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    return out;
}

std::string_view trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// ---- Field reading -------------------------------------------------------------

// All of an element's text: a note may mix plain text and CDATA sections, and the
// first text lives in the element itself (parse_embed_pcdata).
std::string elementText(pugi::xml_node element) {
    std::string text = element.value();
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

enum class Presence { Required, Optional };

std::string fieldPath(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + "/" + std::string(name);
}

// Reads fields and keeps the first problem found; after a problem the values read are
// harmless defaults and the document is thrown away.
class FieldReader {
  public:
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void Fail(const std::string& message) {
        if (error_.empty()) {
            error_ = message;
        }
    }

    pugi::xml_node Group(pugi::xml_node parent, const char* name, const std::string& path) {
        const pugi::xml_node group = parent.child(name);
        if (!group) {
            missing(path);
        }
        return group;
    }

    // Free text that the extract prints, at most maxLength characters as the schema says.
    std::string Text(pugi::xml_node parent, const char* name, const std::string& prefix,
                     size_t maxLength, Presence presence = Presence::Required) {
        return Limited(Field(parent, name, prefix, presence), fieldPath(prefix, name), maxLength);
    }

    std::string Limited(std::string value, const std::string& path, size_t maxLength) {
        if (Width(value) > maxLength) {
            Fail("Campo " + path + " invalido: mais de " + std::to_string(maxLength) +
                 " caracteres");
        }
        return value;
    }

    // A field's text, cleaned, for the caller to check.
    std::string Field(pugi::xml_node parent, const char* name, const std::string& prefix,
                      Presence presence) {
        std::string value = cleanText(trim(elementText(parent.child(name))), false);
        if (value.empty() && presence == Presence::Required) {
            missing(fieldPath(prefix, name));
        }
        return value;
    }

    std::string Digits(pugi::xml_node parent, const char* name, const std::string& prefix,
                       size_t count, Presence presence = Presence::Required) {
        const std::string value = Field(parent, name, prefix, presence);
        if (!value.empty() && (value.size() != count || !AllDigits(value))) {
            Fail("Campo " + fieldPath(prefix, name) + " invalido: esperados " +
                 std::to_string(count) + " digitos");
        }
        return value;
    }

    Decimal Amount(pugi::xml_node parent, const char* name, const std::string& prefix,
                   Presence presence, int minPlaces = 2, int maxPlaces = 2) {
        return AmountWithText(parent, name, prefix, presence, minPlaces, maxPlaces).first;
    }

    std::pair<Decimal, std::string> AmountWithText(pugi::xml_node parent, const char* name,
                                                   const std::string& prefix, Presence presence,
                                                   int minPlaces = 2, int maxPlaces = 2) {
        const std::string text = Field(parent, name, prefix, presence);
        if (text.empty()) {
            return {Decimal{0, minPlaces}, text};
        }
        const std::optional<Decimal> amount = ParseDecimal(text, minPlaces, maxPlaces);
        if (!amount) {
            const std::string places = minPlaces == maxPlaces ? std::to_string(minPlaces)
                                                              : std::to_string(minPlaces) + " ou " +
                                                                    std::to_string(maxPlaces);
            Fail("Campo " + fieldPath(prefix, name) + " invalido: esperado numero com ponto e " +
                 places + " casas decimais");
            return {Decimal{0, minPlaces}, text};
        }
        return {*amount, text};
    }

    // "CFe" followed by the 44 digits of an access key whose check digit holds.
    std::string Key(pugi::xml_node infCFe, const char* attribute) {
        const std::string field = std::string("infCFe/@") + attribute;
        const std::string value(trim(infCFe.attribute(attribute).value()));
        if (value.empty()) {
            missing(field);
            return {};
        }
        const std::string digits = value.starts_with("CFe") ? value.substr(3) : value;
        if (digits.size() != 44 || !AllDigits(digits)) {
            Fail("Chave de acesso invalida em " + field + ": esperados CFe e 44 digitos");
        } else if (KeyCheckDigit(std::string_view(digits).substr(0, 43)) != digits[43] - '0') {
            Fail("Chave de acesso invalida em " + field + ": digito verificador incorreto");
        }
        return digits;
    }

  private:
    void missing(const std::string& path) { Fail("Campo obrigatorio ausente: " + path); }

    std::string error_;
};

// ---- Groups --------------------------------------------------------------------

// Schema limits of the texts the extract prints, in characters.
constexpr size_t kNameLength = 60; // names, address parts, product code
constexpr size_t kProductLength = 120;
constexpr size_t kUnitLength = 6;
constexpr size_t kStateRegistrationLength = 14;
constexpr size_t kCityRegistrationLength = 15;
constexpr size_t kStateLength = 2;
constexpr size_t kNoteFieldLength = 20;
constexpr size_t kNoteTextLength = 60;
constexpr size_t kNotesLength = 5000;
constexpr size_t kSignatureLength = 344;

// A SAT in test mode takes this text in place of the software house's signature; no
// production SAT accepts it. A cancellation carries no tpAmb, so this tells its
// environment.
constexpr std::string_view kTestSignAc = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";

std::string stateOfCode(std::string_view cUF) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kStates{{
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
        {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
        {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
        {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
        {"51", "MT"}, {"52", "GO"}, {"53", "DF"},
    }};
    for (const auto& [code, state] : kStates) {
        if (code == cUF) {
            return std::string(state);
        }
    }
    return {};
}

int twoDigits(std::string_view digits, size_t at) {
    return (digits[at] - '0') * 10 + (digits[at + 1] - '0');
}

bool validDate(std::string_view yyyymmdd) {
    const int month = twoDigits(yyyymmdd, 4);
    const int day = twoDigits(yyyymmdd, 6);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool validTime(std::string_view hhmmss) {
    return twoDigits(hhmmss, 0) < 24 && twoDigits(hhmmss, 2) < 60 && twoDigits(hhmmss, 4) < 60;
}

std::pair<std::string, std::string> readDateTime(FieldReader& reader, pugi::xml_node parent,
                                                 const std::string& prefix) {
    std::string date = reader.Digits(parent, "dEmi", prefix, 8);
    std::string time = reader.Digits(parent, "hEmi", prefix, 6);
    if (reader.Failed()) {
        return {};
    }
    if (!validDate(date)) {
        reader.Fail("Campo " + fieldPath(prefix, "dEmi") + " invalido: data AAAAMMDD inexistente");
    }
    if (!validTime(time)) {
        reader.Fail("Campo " + fieldPath(prefix, "hEmi") + " invalido: hora HHMMSS inexistente");
    }
    return {date, time};
}

bool isBase64(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
}

// tpAmb decides for a sale; a cancellation has none and is told by its signAC.
bool readTestEnvironment(FieldReader& reader, pugi::xml_node ide, bool cancellation) {
    const Presence environment = cancellation ? Presence::Optional : Presence::Required;
    const std::string tpAmb = reader.Field(ide, "tpAmb", "ide", environment);
    if (!tpAmb.empty() && tpAmb != "1" && tpAmb != "2") {
        reader.Fail("Campo ide/tpAmb invalido: esperado 1 (producao) ou 2 (teste)");
    }
    const std::string signAc =
        reader.Text(ide, "signAC", "ide", kSignatureLength, Presence::Optional);
    return tpAmb == "2" || (tpAmb.empty() && signAc == kTestSignAc);
}

void readIdentification(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node ide = reader.Group(infCFe, "ide", "ide");
    const std::string cUF = reader.Digits(ide, "cUF", "ide", 2);
    doc.issuer.address.state = stateOfCode(cUF);
    if (!cUF.empty() && doc.issuer.address.state.empty()) {
        reader.Fail("Campo ide/cUF invalido: codigo de UF desconhecido");
    }
    doc.satSerial = reader.Digits(ide, "nserieSAT", "ide", 9);
    doc.number = reader.Digits(ide, "nCFe", "ide", 6);
    std::tie(doc.date, doc.time) = readDateTime(reader, ide, "ide");
    doc.testEnvironment = readTestEnvironment(reader, ide, doc.cancellation);
    doc.qrSignature = reader.Field(ide, "assinaturaQRCODE", "ide", Presence::Required);
    if (!doc.qrSignature.empty() &&
        (doc.qrSignature.size() != kSignatureLength || !isBase64(doc.qrSignature))) {
        reader.Fail("Campo ide/assinaturaQRCODE invalido: esperados 344 caracteres Base64");
    }
}

// enderEmit and entrega share the street-to-city part.
void readStreetAddress(FieldReader& reader, pugi::xml_node group, const std::string& prefix,
                       Presence number, Address& address) {
    address.street = reader.Text(group, "xLgr", prefix, kNameLength);
    address.number = reader.Text(group, "nro", prefix, kNameLength, number);
    address.complement = reader.Text(group, "xCpl", prefix, kNameLength, Presence::Optional);
    address.district = reader.Text(group, "xBairro", prefix, kNameLength);
    address.city = reader.Text(group, "xMun", prefix, kNameLength);
}

void readIssuer(FieldReader& reader, pugi::xml_node infCFe, Issuer& issuer) {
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

void readConsumer(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node dest = infCFe.child("dest");
    doc.consumerCpf = reader.Digits(dest, "CPF", "dest", 11, Presence::Optional);
    doc.consumerCnpj = reader.Digits(dest, "CNPJ", "dest", 14, Presence::Optional);
    doc.consumerName = reader.Text(dest, "xNome", "dest", kNameLength, Presence::Optional);
}

void readDelivery(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node entrega = infCFe.child("entrega");
    if (!entrega) {
        return;
    }
    Address address;
    readStreetAddress(reader, entrega, "entrega", Presence::Required, address);
    address.state = reader.Text(entrega, "UF", "entrega", kStateLength);
    doc.delivery = address;
}

int readItemNumber(FieldReader& reader, pugi::xml_node det, const std::string& prefix) {
    const std::string text(trim(det.attribute("nItem").value()));
    const int number = AllDigits(text) && text.size() <= 3 ? std::stoi(text) : 0;
    if (number < 1 || number > static_cast<int>(kMaxItems)) {
        reader.Fail("Campo " + prefix + "/@nItem invalido: esperado numero de 1 a 500");
    }
    return number;
}

Item readItem(FieldReader& reader, pugi::xml_node det, size_t position) {
    const std::string prefix = "det[" + std::to_string(position) + "]";
    Item item;
    item.number = readItemNumber(reader, det, prefix);
    const std::string product = prefix + "/prod";
    const pugi::xml_node prod = reader.Group(det, "prod", product);
    item.code = reader.Text(prod, "cProd", product, kNameLength);
    item.description = reader.Text(prod, "xProd", product, kProductLength);
    item.unit = reader.Text(prod, "uCom", product, kUnitLength);
    item.quantity = reader.Amount(prod, "qCom", product, Presence::Required, 4, 4);
    item.unitPrice = reader.Amount(prod, "vUnCom", product, Presence::Required, 2, 3);
    item.amount = reader.Amount(prod, "vProd", product, Presence::Required);
    item.discount = reader.Amount(prod, "vDesc", product, Presence::Optional);
    item.increase = reader.Amount(prod, "vOutro", product, Presence::Optional);
    item.subtotalDiscount = reader.Amount(prod, "vRatDesc", product, Presence::Optional);
    item.subtotalIncrease = reader.Amount(prod, "vRatAcr", product, Presence::Optional);
    const std::string taxes = prefix + "/imposto";
    const pugi::xml_node imposto = det.child("imposto");
    item.approximateTaxes = reader.Amount(imposto, "vItem12741", taxes, Presence::Optional);
    const pugi::xml_node issqn = imposto.child("ISSQN");
    item.issqnDeduction = reader.Amount(issqn, "vDeducISSQN", taxes + "/ISSQN", Presence::Optional);
    item.issqnBase = reader.Amount(issqn, "vBC", taxes + "/ISSQN", Presence::Optional);
    return item;
}

void readItems(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    size_t count = 0;
    for ([[maybe_unused]] pugi::xml_node det : infCFe.children("det")) {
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
        doc.items.push_back(readItem(reader, det, doc.items.size() + 1));
        if (reader.Failed()) {
            return;
        }
    }
}

void readTotal(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node total = reader.Group(infCFe, "total", "total");
    std::tie(doc.total, doc.totalText) =
        reader.AmountWithText(total, "vCFe", "total", Presence::Required);
    if (doc.cancellation) {
        return;
    }
    const pugi::xml_node adjustments = total.child("DescAcrEntr");
    const std::string prefix = "total/DescAcrEntr";
    doc.subtotalDiscount = reader.Amount(adjustments, "vDescSubtot", prefix, Presence::Optional);
    doc.subtotalIncrease = reader.Amount(adjustments, "vAcresSubtot", prefix, Presence::Optional);
    if (total.child("vCFeLei12741")) {
        doc.approximateTaxes = reader.Amount(total, "vCFeLei12741", "total", Presence::Required);
    }
}

void readPayments(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node pgto = reader.Group(infCFe, "pgto", "pgto");
    for (pugi::xml_node mp : pgto.children("MP")) {
        const std::string prefix = "pgto/MP[" + std::to_string(doc.payments.size() + 1) + "]";
        Payment payment;
        payment.code = reader.Digits(mp, "cMP", prefix, 2);
        payment.amount = reader.Amount(mp, "vMP", prefix, Presence::Required);
        doc.payments.push_back(payment);
    }
    if (pgto && doc.payments.empty()) {
        reader.Fail("Campo obrigatorio ausente: pgto/MP");
    }
    doc.change = reader.Amount(pgto, "vTroco", "pgto", Presence::Optional);
}

void readTaxAuthorityNotes(FieldReader& reader, pugi::xml_node parent, const std::string& prefix,
                           SatDocument& doc) {
    for (pugi::xml_node obs : parent.children("obsFisco")) {
        const std::string path =
            prefix + "obsFisco[" + std::to_string(doc.taxAuthorityNotes.size() + 1) + "]";
        std::string field = cleanText(trim(obs.attribute("xCampo").value()), false);
        TaxAuthorityNote note;
        note.field = reader.Limited(std::move(field), path + "/@xCampo", kNoteFieldLength);
        note.text = reader.Text(obs, "xTexto", path, kNoteTextLength, Presence::Optional);
        doc.taxAuthorityNotes.push_back(std::move(note));
    }
}

void readAdditionalInformation(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node infAdic = infCFe.child("infAdic");
    // The only free text that keeps its line breaks: without its limit, a file of line
    // breaks would become a receipt of millions of blank lines.
    doc.notes = reader.Limited(cleanText(trim(elementText(infAdic.child("infCpl"))), true),
                               "infAdic/infCpl", kNotesLength);
    // Up to layout 0.07 the notes sit in infAdic; from 0.08 directly under infCFe.
    readTaxAuthorityNotes(reader, infAdic, "infAdic/", doc);
    readTaxAuthorityNotes(reader, infCFe, "", doc);
}

void readSale(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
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

void readCancellation(FieldReader& reader, pugi::xml_node infCFe, SatDocument& doc) {
    doc.key = reader.Key(infCFe, "Id");
    doc.cancelledKey = reader.Key(infCFe, "chCanc");
    std::tie(doc.saleDate, doc.saleTime) = readDateTime(reader, infCFe, "infCFe");
    readIdentification(reader, infCFe, doc);
    readIssuer(reader, infCFe, doc.issuer);
    readConsumer(reader, infCFe, doc);
    readTotal(reader, infCFe, doc);
}

bool hasDoctype(const pugi::xml_document& xml) {
    return std::ranges::any_of(
        xml.children(), [](pugi::xml_node node) { return node.type() == pugi::node_doctype; });
}

Failure tooLarge() {
    return Refused("Arquivo XML grande demais: limite de " +
                   std::to_string(kMaxFileSize / (1024 * 1024)) + " MB");
}

// ---- The file ------------------------------------------------------------------

// A path in a reply leaves room for the words around it within the 200 bytes.
constexpr std::size_t kPathInReply = 120;

Failure cannotOpen(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Refused("Arquivo XML nao encontrado: " + ShortPath(path, kPathInReply));
    case EACCES:
    case EPERM:
        return Refused("Sem permissao para ler o arquivo XML " + ShortPath(path, kPathInReply));
    default:
        return Refused("Nao foi possivel abrir o arquivo XML: " + SystemReason(error));
    }
}

Result<std::string> readCapped(int fd, size_t sizeHint) {
    std::string contents;
    contents.reserve(sizeHint + 1);
    std::array<char, 65536> block;
    while (contents.size() <= kMaxFileSize) {
        const size_t wanted = std::min(block.size(), kMaxFileSize + 1 - contents.size());
        const ssize_t n = ::read(fd, block.data(), wanted);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Refused("Erro ao ler o arquivo XML: " + SystemReason(errno));
        }
        if (n == 0) {
            break;
        }
        contents.append(block.data(), static_cast<size_t>(n));
    }
    return contents;
}

// The size is taken from the open file before reading, and the read stops at the cap
// even when the file grows meanwhile: a huge file never reaches memory.
Result<std::string> readFile(const std::string& path) {
    if (path.empty()) {
        return Refused("Caminho do arquivo XML vazio");
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.Valid()) {
        return cannotOpen(errno, path);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return cannotOpen(errno, path);
    }
    if (S_ISDIR(info.st_mode)) {
        return Refused("O caminho indicado e uma pasta, nao um arquivo XML");
    }
    if (!S_ISREG(info.st_mode)) {
        return Refused("O caminho indicado nao e um arquivo comum");
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
        return tooLarge();
    }
    return readCapped(file.Get(), static_cast<size_t>(info.st_size));
}

Result<pugi::xml_node> documentElement(pugi::xml_document& xml, std::string& contents) {
    // parse_doctype only to see a DOCTYPE and refuse it; pugixml never loads external
    // entities nor expands declared ones.
    const pugi::xml_parse_result parsed = xml.load_buffer_inplace(
        contents.data(), contents.size(),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata);
    if (!parsed) {
        return Refused("Arquivo nao e um XML valido: " + XmlProblem(parsed, contents));
    }
    if (hasDoctype(xml)) {
        return Refused("XML com DOCTYPE recusado: DTD e entidades nao sao aceitas");
    }
    const pugi::xml_node root = xml.document_element();
    if (std::string_view(root.name()) != "CFe" && std::string_view(root.name()) != "CFeCanc") {
        return Refused("XML nao e um CF-e SAT: a raiz deve ser CFe ou CFeCanc");
    }
    return root;
}

// Parses in place: the file's own buffer becomes the tree's text, with no second copy.
Result<SatDocument> parseInPlace(std::string& contents) {
    if (contents.size() > kMaxFileSize) {
        return tooLarge();
    }
    if (trim(contents).empty()) {
        return Refused("Arquivo XML vazio");
    }
    pugi::xml_document xml;
    const Result<pugi::xml_node> root = documentElement(xml, contents);
    if (!root) {
        return root.Error();
    }
    SatDocument doc;
    doc.cancellation = std::string_view(root->name()) == "CFeCanc";
    FieldReader reader;
    const pugi::xml_node infCFe = reader.Group(root.Value(), "infCFe", "infCFe");
    if (infCFe) {
        doc.cancellation ? readCancellation(reader, infCFe, doc) : readSale(reader, infCFe, doc);
    }
    if (reader.Failed()) {
        return Refused(reader.Error());
    }
    return doc;
}

} // namespace

Result<SatDocument> ParseSatDocument(std::string_view contents) {
    if (contents.size() > kMaxFileSize) {
        return tooLarge();
    }
    std::string copy(contents);
    return parseInPlace(copy);
}

Result<SatDocument> ReadSatDocument(const std::string& path) {
    Result<std::string> file = readFile(path);
    if (!file) {
        return file.Error();
    }
    return parseInPlace(file.Value());
}

} // namespace vaskor::sat
