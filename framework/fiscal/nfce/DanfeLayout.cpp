// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/DanfeLayout.h"

#include "framework/fiscal/formats/FiscalFormat.h"
#include "framework/fiscal/nfce/PaymentName.h"
#include "framework/printer/QrCode.h"
#include "framework/receipt/LayoutWriter.h"
#include "framework/receipt/TextFitting.h"

#include <cstdio>

namespace vaskor::nfce {

using namespace receipt;
using namespace fiscal;

namespace {

constexpr int kQrLevelM = 49; // the manual's error correction level
// 22 mm at 8 dots a millimetre: the least the manual allows for the modules, quiet zone apart.
constexpr int kQrModulesDots = 176;

constexpr std::string_view kContingency = "EMITIDA EM CONTINGÊNCIA";
constexpr std::string_view kPending = "Pendente de autorização";
// The manual writes an en dash, which the receipt's code table (PC850) lacks. Where the
// line is too short for it, "SEM VALOR FISCAL" goes on a line of its own.
constexpr std::string_view kHomologation = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO -";
constexpr std::string_view kNoFiscalValue = "SEM VALOR FISCAL";

// The key's 11 groups on two lines, 6 and 5, where one line cannot hold them.
constexpr size_t kKeyFirstLine = 6 * 4;

std::string formattedId(const PartyId& id) {
    switch (id.kind) {
    case PartyId::Kind::Cnpj:
        return "CNPJ: " + FormatCnpj(id.number);
    case PartyId::Kind::Cpf:
        return "CPF: " + FormatCpf(id.number);
    case PartyId::Kind::Foreign:
        return "Id. Estrangeiro: " + id.number;
    case PartyId::Kind::None:
        break;
    }
    return {};
}

// The whole address, without the country; a line breaks between its parts where it can.
std::vector<std::string> addressParts(const Address& address) {
    std::vector<std::string> parts{address.street + ", " + address.number};
    for (const std::string* part :
         {&address.complement, &address.district, &address.city, &address.state}) {
        if (!part->empty()) {
            parts.push_back(*part);
        }
    }
    if (!address.postalCode.empty()) {
        parts.push_back("CEP " + FormatPostalCode(address.postalCode));
    }
    return parts;
}

// The schema forbids line breaks in these texts, so issuers end their lines with ';': each
// part prints on a line of its own (without the ';'), and long words wrap like any other.
std::vector<std::string> messageLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of(";\n"), text.size());
        const std::string_view part = text.substr(0, end);
        const size_t start = part.find_first_not_of(' ');
        if (start != std::string_view::npos) {
            lines.emplace_back(part.substr(start, part.find_last_not_of(' ') - start + 1));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// An address in pieces that end at each '/', so that a line breaks between them where it
// can and inside one only where a piece is wider than the line.
std::vector<std::string> addressPieces(std::string_view url) {
    std::vector<std::string> pieces;
    while (!url.empty()) {
        const size_t end = std::min(url.find('/'), url.size() - 1) + 1;
        pieces.emplace_back(url.substr(0, end));
        url.remove_prefix(end);
    }
    return pieces;
}

const char* copyMark(DanfeCopy copy) {
    switch (copy) {
    case DanfeCopy::Consumer:
        return "Via consumidor";
    case DanfeCopy::Establishment:
        return "Via do Estabelecimento";
    case DanfeCopy::Only:
        break;
    }
    return "";
}

class DanfeBuilder {
  public:
    DanfeBuilder(const NfceDocument& doc, DanfeKind kind, const PaperGeometry& paper,
                 DanfeCopy copy)
        : doc_(doc), withItems_(kind == DanfeKind::Complete || doc.IssuedInContingency()),
          copy_(copy), out_(paper) {}

    // Divisions read apart with a rule between them; one with nothing to show adds none.
    Result<Layout> Build() {
        header();
        contingencyMarks();
        out_.Separator();
        items();
        out_.Separator();
        totals();
        out_.Separator();
        keyQuery();
        out_.Separator();
        consumer();
        out_.Separator();
        identification();
        contingencyMarks();
        if (const Result<> qr = qrCode(); !qr) {
            return qr.Error();
        }
        fiscalMessages();
        contributorMessages();
        return out_.Finish();
    }

  private:
    // ---- I: the issuer and the document's title ----

    // The logo, when there is one, goes above the issuer.
    void header() {
        const Issuer& issuer = doc_.issuer;
        centred(PackParts({formattedId(issuer.id), issuer.name}, " ", columns()), true);
        address(issuer.address);
        centred(PackParts({"Documento Auxiliar da Nota Fiscal", "de Consumidor Eletrônica"}, " ",
                          columns()));
    }

    // Below the header and again below the identification, as the manual shows them.
    void contingencyMarks() {
        if (!doc_.IssuedInContingency()) {
            return;
        }
        out_.Centred(kContingency, true);
        if (doc_.PendingAuthorisation()) {
            out_.Centred(kPending, true);
        }
    }

    // ---- II: items, in small print, the densest part ----

    void items() {
        if (!withItems_) {
            return;
        }
        out_.LabelAndValue("# Código Descrição", "Qtde UN Vl Unit Vl Total", false, Print::Small);
        for (const Item& item : doc_.items) {
            itemLines(item);
        }
    }

    void itemLines(const Item& item) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", item.number);
        const std::string values = FormatQuantity(item.quantity) + " " + item.unit + " x " +
                                   FormatUnitPrice(item.unitPrice) + " " +
                                   FormatAmount(item.amount);
        out_.LabelAndValue(std::string(number) + " " + item.code + " " + item.description, values,
                           false, Print::Small);
        if (item.discount.Positive()) {
            out_.LabelAndValue("desconto", FormatAmount(item.discount), false, Print::Small);
        }
        const Decimal additions = Sum(Sum(item.freight, item.insurance), item.otherCosts);
        if (additions.Positive()) {
            out_.LabelAndValue("acréscimo", FormatAmount(additions), false, Print::Small);
        }
        if (!item.additionalInformation.empty()) {
            out_.Text(item.additionalInformation, false, Print::Small);
        }
    }

    // ---- III: totals and payments ----

    void totals() {
        const Totals& totals = doc_.totals;
        out_.LabelAndValue("Qtde. total de itens", std::to_string(doc_.items.size()));
        out_.LabelAndValue("Valor total R$", FormatAmount(totals.products));
        const Decimal additions = Sum(Sum(totals.freight, totals.insurance), totals.otherCosts);
        if (totals.discount.Positive()) {
            out_.LabelAndValue("Desconto R$", FormatAmount(totals.discount));
        }
        if (additions.Positive()) {
            out_.LabelAndValue("Acréscimos R$", FormatAmount(additions));
        }
        // The manual shows the amount to pay only beside a discount or an addition; any other
        // difference from the products' total (taxes added on top) shows it too.
        if (totals.discount.Positive() || additions.Positive() ||
            totals.total.units != totals.products.units) {
            out_.LabelAndValue("Valor a Pagar R$", FormatAmount(totals.total), true);
        }
        payments();
    }

    void payments() {
        out_.LabelAndValue("FORMA PAGAMENTO", "VALOR PAGO R$");
        for (const Payment& payment : doc_.payments) {
            const std::string name =
                payment.description.empty() ? PaymentName(payment.code) : payment.description;
            out_.LabelAndValue(name, FormatAmount(payment.amount));
        }
        if (doc_.change && doc_.change->Positive()) {
            out_.LabelAndValue("Troco R$", FormatAmount(*doc_.change));
        }
    }

    // ---- IV: where to look the key up ----

    // urlChave is one word as long as 85 characters: it breaks after a '/', or inside a
    // piece where it must.
    void keyQuery() {
        out_.Centred("Consulte pela Chave de Acesso em");
        centred(PackParts(addressPieces(doc_.keyQueryUrl), "", columns()));
        const std::string groups = KeyInGroups(doc_.key);
        if (Width(groups) <= columns()) {
            out_.Centred(groups);
        } else {
            centred({KeyInGroups(std::string_view(doc_.key).substr(0, kKeyFirstLine)),
                     KeyInGroups(std::string_view(doc_.key).substr(kKeyFirstLine))});
        }
    }

    // ---- VI: the consumer ----

    void consumer() {
        const Consumer& consumer = doc_.consumer;
        if (consumer.id.kind == PartyId::Kind::None) {
            out_.Centred("CONSUMIDOR NÃO IDENTIFICADO", true);
        } else {
            out_.Centred("CONSUMIDOR " + formattedId(consumer.id), true);
            if (!consumer.name.empty()) {
                out_.Centred(consumer.name);
            }
            if (consumer.address) {
                address(*consumer.address);
            }
        }
        // A delivery names who receives it and where, consumer or not.
        if (doc_.delivery) {
            const std::string& name =
                doc_.delivery->name.empty() ? consumer.name : doc_.delivery->name;
            out_.Centred(name.empty() ? "Entrega:" : "Entrega: " + name);
            address(doc_.delivery->address);
        }
    }

    // ---- VII: number, series, emission and the authorisation ----

    void identification() {
        const std::string number = "NFC-e nº " + ZeroPadded(doc_.number, 9);
        const std::string series = "Série " + ZeroPadded(doc_.series, 3);
        const std::string issued = FormatDateTime(doc_.issuedAt);
        if (copy_ == DanfeCopy::Only) {
            centred(PackParts({number, series, issued}, " ", columns()), true);
        } else {
            // The copy's mark beside the emission date-time, as the manual shows it.
            centred(PackParts({number, series}, " ", columns()), true);
            centred(PackParts({issued, copyMark(copy_)}, " ", columns()), true);
        }
        if (const std::optional<DateTime> authorisedAt = doc_.AuthorisedAtIssuerTime()) {
            centred(
                PackParts({"Protocolo de autorização:", doc_.protocol->number}, " ", columns()));
            centred(
                PackParts({"Data de autorização", FormatDateTime(*authorisedAt)}, " ", columns()));
        }
    }

    // ---- V: the QR Code, as the XML holds it ----

    Result<> qrCode() {
        const Result<int> size =
            QrModuleSizeFor(doc_.qrCode, kQrLevelM, out_.Paper(), kQrModulesDots);
        if (!size) {
            return size.Error();
        }
        out_.Blank();
        out_.Add(QrSymbol{doc_.qrCode, size.Value(), kQrLevelM, Alignment::Center});
        out_.Blank();
        return Done{};
    }

    // ---- VIII and IX: messages ----

    void fiscalMessages() {
        for (const std::string& line : messageLines(doc_.taxAuthorityNotes)) {
            out_.Text(line);
        }
        if (doc_.environment == Environment::Homologation) {
            centred(PackParts({std::string(kHomologation), std::string(kNoFiscalValue)}, " ",
                              columns()),
                    true);
        }
    }

    void contributorMessages() {
        const std::vector<std::string> lines = messageLines(doc_.contributorNotes);
        if (lines.empty() && !doc_.totals.approximateTaxes) {
            return;
        }
        out_.Separator();
        for (const std::string& line : lines) {
            out_.Text(line);
        }
        if (doc_.totals.approximateTaxes) {
            out_.Lines(PackParts({"Tributos Totais Incidentes", "(Lei Federal 12.741/2012):",
                                  "R$ " + FormatAmount(*doc_.totals.approximateTaxes)},
                                 " ", columns()),
                       false, Print::Body, Alignment::Left);
        }
    }

    // ---- Helpers ----

    size_t columns() const { return out_.Columns(Print::Body); }

    void address(const Address& address) {
        centred(PackParts(addressParts(address), ", ", columns()));
    }

    void centred(const std::vector<std::string>& lines, bool bold = false) {
        out_.Lines(lines, bold, Print::Body, Alignment::Center);
    }

    const NfceDocument& doc_;
    const bool withItems_;
    const DanfeCopy copy_;
    LayoutWriter out_;
};

} // namespace

std::vector<DanfeCopy> CopiesOf(const NfceDocument& document, int contingencyCopies) {
    if (document.PendingAuthorisation() && contingencyCopies > 1) {
        return {DanfeCopy::Consumer, DanfeCopy::Establishment};
    }
    return {DanfeCopy::Only};
}

Result<Layout> BuildDanfeLayout(const NfceDocument& document, DanfeKind kind,
                                const PaperGeometry& paper, DanfeCopy copy) {
    return DanfeBuilder(document, kind, paper, copy).Build();
}

} // namespace vaskor::nfce
