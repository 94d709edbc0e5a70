// SPDX-License-Identifier: MIT
#include "framework/fiscal/sat/SatLayout.h"

#include "framework/fiscal/formats/FiscalFormat.h"
#include "framework/fiscal/sat/SatFormat.h"
#include "framework/printer/QrCode.h"
#include "framework/receipt/LayoutWriter.h"
#include "framework/receipt/TextFitting.h"

#include <array>
#include <cstdio>
#include <tuple>

namespace vaskor::sat {

using namespace receipt;
using namespace fiscal;

namespace {

// About 37 mm: the extract's QR Code, of 77 or 81 modules, prints at module 4 wherever the
// paper holds it.
constexpr int kQrModulesDots = 296;

// Closes a sale's extract; a cancellation ends with its QR Code.
constexpr const char* kAppMessage =
    "Consulte o QR Code pelo aplicativo \"De olho na nota\", disponível na AppStore (Apple) e "
    "PlayStore (Android)";

// A code outside the table gets the same text as 99, so a payment line always has a label. The
// array's size is written out and must grow with each added entry.
std::string paymentDescription(const std::string& code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kMethods{{
        {"01", "Dinheiro"},
        {"02", "Cheque"},
        {"03", "Cartão de Crédito"},
        {"04", "Cartão de Débito"},
        {"05", "Crédito Loja"},
        {"10", "Vale Alimentação"},
        {"11", "Vale Refeição"},
        {"12", "Vale Presente"},
        {"13", "Vale Combustível"},
        {"15", "Boleto Bancário"},
        {"16", "Depósito Bancário"},
        {"17", "Pagamento Instantâneo (PIX)"},
        {"18", "Transferência bancária, Carteira Digital"},
        {"19", "Programa de fidelidade, Cashback, Crédito Virtual"},
        {"90", "Sem Pagamento"},
        {"99", "Outros"},
    }};
    for (const auto& [cMP, description] : kMethods) {
        if (cMP == code) {
            return std::string(description);
        }
    }
    return "Outros";
}

constexpr int kQrLevelM = 49; // the error correction every extract's QR Code uses

// Writes the sign itself, so it expects a positive amount, which totals checks before each call.
std::string minus(Decimal amount) {
    return "-" + FormatAmount(amount);
}
std::string plus(Decimal amount) {
    return "+" + FormatAmount(amount);
}

class LayoutBuilder {
  public:
    // Keeps a reference to the document, which must therefore outlive the builder. The kind is
    // reduced to one flag, which only items and contributorNotes look at.
    LayoutBuilder(const SatDocument& doc, ExtractKind kind, const PaperGeometry& paper)
        : doc_(doc), complete_(kind == ExtractKind::Complete), out_(paper) {}

    // Each block closes with a rule, so that blocks read apart; one that has nothing to
    // show adds no second rule.
    Layout Sale() {
        // The header closes with a rule of its own, so none is asked for between it and the title.
        header();
        title();
        out_.Separator();
        consumer();
        out_.Separator();
        items();
        out_.Separator();
        totals();
        out_.Separator();
        payments();
        out_.Separator();
        taxAuthorityNotes();
        out_.Separator();
        delivery();
        out_.Separator();
        contributorNotes();
        out_.Separator();
        // The serial number, emission moment, key and QR Code of the sale itself close the
        // extract, in this order.
        fiscalData(doc_.satSerial, doc_.date, doc_.time);
        key(doc_.key);
        qrCode();
        out_.Centred(kAppMessage);
        return out_.Finish();
    }

    // Prints two documents one after the other: first the cancelled sale with its total, moment
    // and key, then the cancellation with its own. The ExtractKind makes no difference here,
    // because neither the items nor the contributor's notes are printed.
    Layout Cancellation() {
        header();
        title();
        out_.Separator();
        out_.Centred("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", true);
        consumer();
        out_.LabelAndValue("TOTAL R$", FormatAmount(doc_.total), true);
        // The moment of the cancelled sale; the cancellation's own follows in fiscalData. Swapping
        // the two pairs would print each key under the wrong date.
        out_.Centred(FormatDateTime(doc_.saleDate, doc_.saleTime));
        key(doc_.cancelledKey);
        out_.Separator();
        out_.Centred("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO", true);
        fiscalData(doc_.satSerial, doc_.date, doc_.time);
        key(doc_.key);
        qrCode();
        return out_.Finish();
    }

  private:
    // ---- Blocks ----

    void header() {
        const Issuer& issuer = doc_.issuer;
        const Address& address = issuer.address;
        // The trade name is optional; without it the registered name becomes the first line.
        if (!issuer.tradeName.empty()) {
            out_.Centred(issuer.tradeName, true);
        }
        out_.Centred(issuer.name);
        // The issuer's number and complement are optional and may be empty here, hence JoinPresent
        // and not plain concatenation.
        out_.Centred(JoinPresent({address.street, address.number, address.complement}, ", "));
        out_.Centred(address.district);
        out_.Centred(address.city + "/" + address.state +
                     " CEP: " + FormatPostalCode(address.postalCode));
        // Each registration is one part, so that PackParts can arrange them for the columns of the
        // body font. IM joins only when the document has one.
        std::vector<std::string> registrations{"CNPJ: " + FormatCnpj(issuer.cnpj),
                                               "IE: " + issuer.stateRegistration};
        if (!issuer.cityRegistration.empty()) {
            registrations.push_back("IM: " + issuer.cityRegistration);
        }
        out_.Lines(PackParts(registrations, "  ", out_.Columns(Print::Body)), false, Print::Body,
                   Alignment::Center);
        out_.Separator();
    }

    void title() {
        // A test document shows 000000 in place of its real number, on sales and cancellations
        // alike.
        out_.Centred("Extrato No. " + (doc_.testEnvironment ? std::string("000000") : doc_.number),
                     true);
        out_.Centred("CUPOM FISCAL ELETRÔNICO - SAT", true);
        if (doc_.cancellation) {
            out_.Centred("CANCELAMENTO", true);
        }
        if (!doc_.testEnvironment) {
            return;
        }
        out_.Blank();
        out_.Centred("= T E S T E =");
        out_.Blank();
        // Three full rows of '>' mark a test document in addition to the heading above.
        for (int i = 0; i < 3; ++i) {
            out_.FullWidth('>');
        }
    }

    // The CPF goes before the CNPJ, the same preference as in ConsumerDocument, so paper and QR
    // Code show the same consumer. With neither, nothing is printed.
    void consumer() {
        if (!doc_.consumerCpf.empty()) {
            out_.Text("CPF/CNPJ do Consumidor: " + FormatCpf(doc_.consumerCpf));
        } else if (!doc_.consumerCnpj.empty()) {
            out_.Text("CPF/CNPJ do Consumidor: " + FormatCnpj(doc_.consumerCnpj));
        }
    }

    // The item table is the widest part of the extract: it is small print.
    void items() {
        // A summary leaves out the table alone; totals still adds up all the items.
        if (!complete_) {
            return;
        }
        // Names the columns in the order tableRow prints them; the asterisk refers to the note
        // that contributorNotes prints for the complete extract.
        const std::vector<std::string> legend{"#",  "COD",      "DESC",        "QTD",
                                              "UN", "VL UN R$", "(VL TR R$)*", "VL ITEM R$"};
        out_.Lines(PackParts(legend, " | ", out_.Columns(Print::Small)), false, Print::Small,
                   Alignment::Left);
        for (const Item& item : doc_.items) {
            tableRow(item);
        }
    }

    void tableRow(const Item& item) {
        char number[8];
        // Pads to three digits, so 7 prints as 007. Item numbers go up to 500, which the buffer
        // holds with room to spare, and snprintf cuts anything longer.
        std::snprintf(number, sizeof number, "%03d", item.number);
        std::string values =
            FormatQuantity(item.quantity) + " " + item.unit + " x " + FormatAmount(item.unitPrice);
        // The tax part is left out when it is zero, which is also the value of an absent
        // vItem12741.
        if (item.approximateTaxes.Positive()) {
            values += " (" + FormatAmount(item.approximateTaxes) + ")";
        }
        values += " " + FormatAmount(item.amount);
        const std::string description =
            std::string(number) + " " + item.code + " " + item.description;
        // Number, code and description form the label, the figures the value, so the item's amount
        // comes last on the row.
        out_.LabelAndValue(description, values, false, Print::Small);
        itemAdjustments(item);
    }

    // Discounts print with "-", increases with "+"; the ISSQN figures only inform.
    void itemAdjustments(const Item& item) {
        // The deduction decides for both ISSQN lines: a calculation base without a deduction is
        // not printed.
        const bool deduction = item.issqnDeduction.Positive();
        const std::array<std::tuple<const char*, Decimal, const char*, bool>, 6> adjustments{{
            {"desconto sobre item", item.discount, "-", item.discount.Positive()},
            {"acréscimo sobre item", item.increase, "+", item.increase.Positive()},
            {"rateio de desconto sobre subtotal", item.subtotalDiscount, "-",
             item.subtotalDiscount.Positive()},
            {"rateio de acréscimo sobre subtotal", item.subtotalIncrease, "+",
             item.subtotalIncrease.Positive()},
            {"dedução para ISSQN", item.issqnDeduction, "", deduction},
            {"base de cálculo ISSQN", item.issqnBase, "", deduction},
        }};
        for (const auto& [label, amount, sign, applies] : adjustments) {
            if (applies) {
                out_.LabelAndValue(label, sign + FormatAmount(amount), false, Print::Small);
            }
        }
    }

    void totals() {
        // Start at zero with two decimal places, the form in which the item amounts, discounts and
        // increases are read.
        Decimal gross{0, 2}, discounts{0, 2}, increases{0, 2};
        for (const Item& item : doc_.items) {
            gross = Sum(gross, item.amount);
            discounts = Sum(discounts, item.discount);
            increases = Sum(increases, item.increase);
        }
        // Item shares of a subtotal discount (vRatDesc) are already in vDescSubtot:
        // only the subtotal amount is shown, so nothing is counted twice.
        const bool adjusted = discounts.Positive() || increases.Positive() ||
                              doc_.subtotalDiscount.Positive() || doc_.subtotalIncrease.Positive();
        // The gross total appears only when at least one discount or increase explains its
        // difference from the final total; otherwise TOTAL R$ stands alone.
        if (adjusted) {
            out_.LabelAndValue("Total bruto de itens", FormatAmount(gross));
            if (discounts.Positive()) {
                out_.LabelAndValue("Total de descontos sobre item", minus(discounts));
            }
            if (increases.Positive()) {
                out_.LabelAndValue("Total de acréscimos sobre item", plus(increases));
            }
            if (doc_.subtotalDiscount.Positive()) {
                out_.LabelAndValue("Desconto sobre subtotal", minus(doc_.subtotalDiscount));
            }
            if (doc_.subtotalIncrease.Positive()) {
                out_.LabelAndValue("Acréscimo sobre subtotal", plus(doc_.subtotalIncrease));
            }
        }
        // The total comes from the document and is not computed from the sums above, so the paper
        // shows the same amount as the QR Code.
        out_.LabelAndValue("TOTAL R$", FormatAmount(doc_.total), true);
    }

    void payments() {
        for (const Payment& payment : doc_.payments) {
            out_.LabelAndValue(paymentDescription(payment.code), FormatAmount(payment.amount));
        }
        // An absent vTroco was read as zero, so it prints no line either.
        if (doc_.change.Positive()) {
            out_.LabelAndValue("Troco R$", FormatAmount(doc_.change));
        }
    }

    void taxAuthorityNotes() {
        for (const TaxAuthorityNote& note : doc_.taxAuthorityNotes) {
            out_.Text(note.field + ": " + note.text);
        }
    }

    void delivery() {
        // An empty optional means that the sale has no entrega group.
        if (!doc_.delivery) {
            return;
        }
        const Address& address = *doc_.delivery;
        out_.Text("DADOS PARA ENTREGA", true);
        out_.Text("Endereço: " + JoinPresent({address.street, address.number, address.complement,
                                              address.district, address.city + "/" + address.state},
                                             ", "));
        // The consumer's name is printed only here, as the recipient of the delivery; the consumer
        // block shows just the document number.
        if (!doc_.consumerName.empty()) {
            out_.Text("Destinatário: " + doc_.consumerName);
        }
    }

    // The legal notes on approximate taxes are small print: there the receipt's amount
    // fits on the line of its sentence.
    void contributorNotes() {
        const bool hasNotes = !doc_.notes.empty();
        // The heading needs something below it: the contributor's text, the complete extract's
        // note on item taxes, or the receipt's tax amount.
        if (!hasNotes && !complete_ && !doc_.approximateTaxes) {
            return;
        }
        out_.Text("OBSERVAÇÕES DO CONTRIBUINTE", true);
        // Prints the notes line by line. For "ab\ncd" the first pass prints "ab" and moves start
        // to 3; no further break is found, so end becomes the size, 5, "cd" is printed and start
        // becomes 6, which ends the loop. Blank lines inside are kept. hasNotes is tested because
        // empty notes would otherwise pass once and print an empty line.
        for (size_t start = 0; hasNotes && start <= doc_.notes.size();) {
            const size_t end = std::min(doc_.notes.find('\n', start), doc_.notes.size());
            out_.Text(std::string_view(doc_.notes).substr(start, end - start));
            start = end + 1;
        }
        // Explains the asterisk in the item table's legend, so it goes with the complete extract.
        if (complete_) {
            out_.Text("*Valor aproximado dos tributos do item", false, Print::Small);
        }
        // Tests whether the document states the amount, not whether it is positive: a stated zero
        // is printed.
        if (doc_.approximateTaxes) {
            out_.LabelAndValue("Valor aproximado dos tributos deste cupom R$",
                               FormatAmount(*doc_.approximateTaxes), false, Print::Small);
            out_.Text("(conforme Lei Fed. 12.741/2012)", false, Print::Small);
        }
    }

    void fiscalData(const std::string& serial, const std::string& date, const std::string& time) {
        out_.Centred("SAT No. " + FormatSatSerial(serial), true);
        out_.Centred(FormatDateTime(date, time));
    }

    // The groups in small print (54 characters do not fit 48 columns of font A), then the
    // digits as one Code 128 symbol when it fits the print width, else as two halves
    // with a blank line between them, so that they never read as one symbol.
    void key(const std::string& digits) {
        out_.Centred(KeyInGroups(digits), false, Print::Small);
        const Barcode whole = KeyBarcode(digits);
        // Modules times dots per module gives the symbol's width in dots, compared with the dots
        // the paper can print.
        if (Code128SetCModules(digits.size()) * whole.setup.moduleWidth <= out_.Paper().Dots()) {
            out_.Add(whole);
        } else {
            // A 44-digit key gives two halves of 22. Each must be an even count, because Code 128
            // set C encodes digits in pairs.
            const size_t half = digits.size() / 2;
            out_.Add(KeyBarcode(std::string_view(digits).substr(0, half)));
            out_.Blank();
            out_.Add(KeyBarcode(std::string_view(digits).substr(half)));
        }
        out_.Blank(); // keeps the bars out of the QR Code's quiet zone
    }

    // A CF-e's payload is never longer than 434 bytes, which fits any paper the geometry
    // allows: a size refused is a slip that CheckWidth stops before anything is sent.
    void qrCode() {
        const std::string payload = QrPayload(doc_);
        // The size is worked out for the same payload and correction level that go into the symbol
        // below; a different level could need more modules and make the chosen size wrong.
        const Result<int> size = QrModuleSizeFor(payload, kQrLevelM, out_.Paper(), kQrModulesDots);
        out_.Add(QrSymbol{payload, size ? size.Value() : 0, kQrLevelM, Alignment::Center});
        out_.Blank();
    }

    const SatDocument& doc_;
    const bool complete_;
    LayoutWriter out_;
};

} // namespace

// The document decides between sale and cancellation; the kind only shortens a sale.
Layout BuildLayout(const SatDocument& document, ExtractKind kind, const PaperGeometry& paper) {
    LayoutBuilder builder(document, kind, paper);
    return document.cancellation ? builder.Cancellation() : builder.Sale();
}

// Five fields joined by bars: key, date and time run together as 14 digits, total as written,
// consumer document and signature. A sale without a consumer keeps its empty field, two bars in a
// row, so the signature stays fifth. For a cancellation these are its own key and moment, not
// those of the cancelled sale.
std::string QrPayload(const SatDocument& doc) {
    return doc.key + "|" + doc.date + doc.time + "|" + doc.totalText + "|" +
           doc.ConsumerDocument() + "|" + doc.qrSignature;
}

} // namespace vaskor::sat
