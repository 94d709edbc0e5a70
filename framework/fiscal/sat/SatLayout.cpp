#include "SatLayout.h"

#include "QrCode.h"
#include "SatText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

namespace vaskor::sat {

namespace {

// About 37 mm: the extract's QR Code, of 77 or 81 modules, prints at module 4 wherever the
// paper holds it.
constexpr int kQrModulesDots = 296;

constexpr const char* kAppMessage =
    "Consulte o QR Code pelo aplicativo \"De olho na nota\", disponível na AppStore (Apple) e "
    "PlayStore (Android)";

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

int code128SetCModules(size_t digits) {
    return 11 + 11 * static_cast<int>(digits / 2) + 11 + 13; // start, pairs, check, stop
}

std::string joinPresent(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const std::string& part : parts) {
        if (!part.empty()) {
            result += (result.empty() ? "" : std::string(separator)) + part;
        }
    }
    return result;
}

std::string minus(Decimal amount) {
    return "-" + FormatAmount(amount);
}
std::string plus(Decimal amount) {
    return "+" + FormatAmount(amount);
}

class LayoutBuilder {
  public:
    LayoutBuilder(const SatDocument& doc, ExtractKind kind, const PaperGeometry& paper)
        : doc_(doc), complete_(kind == ExtractKind::Complete) {
        layout_.paper = paper;
    }

    // Each block closes with a rule, so that blocks read apart; one that has nothing to
    // show adds no second rule.
    Layout Sale() {
        header();
        title();
        separator();
        consumer();
        separator();
        items();
        separator();
        totals();
        separator();
        payments();
        separator();
        taxAuthorityNotes();
        separator();
        delivery();
        separator();
        contributorNotes();
        separator();
        fiscalData(doc_.satSerial, doc_.date, doc_.time);
        key(doc_.key);
        qrCode();
        centred(kAppMessage);
        return std::move(layout_);
    }

    Layout Cancellation() {
        header();
        title();
        separator();
        centred("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", true);
        consumer();
        labelAndValue("TOTAL R$", FormatAmount(doc_.total), true);
        centred(FormatDateTime(doc_.saleDate, doc_.saleTime));
        key(doc_.cancelledKey);
        separator();
        centred("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO", true);
        fiscalData(doc_.satSerial, doc_.date, doc_.time);
        key(doc_.key);
        qrCode();
        return std::move(layout_);
    }

  private:
    // ---- Building blocks ----

    // The body of the extract is in the widest font the paper gives its columns; the dense
    // parts (item table, key, legal notes) are small print, in the narrow font B.
    enum class Print { Body, Small };

    Font fontOf(Print print) const {
        return print == Print::Small ? Font::B : layout_.paper.BodyFont();
    }
    size_t columns(Print print) const {
        return static_cast<size_t>(layout_.paper.ColumnsOf(fontOf(print)));
    }

    void lines(const std::vector<std::string>& texts, bool bold, Print print, Alignment alignment) {
        for (const std::string& text : texts) {
            layout_.elements.push_back(TextLine{text, bold, fontOf(print), alignment});
        }
    }

    void text(std::string_view text, bool bold = false, Print print = Print::Body) {
        lines(Wrap(text, columns(print)), bold, print, Alignment::Left);
    }

    void centred(std::string_view text, bool bold = false, Print print = Print::Body) {
        lines(Wrap(text, columns(print)), bold, print, Alignment::Center);
    }

    void labelAndValue(std::string_view label, std::string_view value, bool bold = false,
                       Print print = Print::Body) {
        lines(LabelAndValue(label, value, columns(print)), bold, print, Alignment::Left);
    }

    void fullWidth(char character) { text(std::string(columns(Print::Body), character)); }
    void blank() { text(""); }

    bool endsWithRule() const {
        if (layout_.elements.empty()) {
            return false;
        }
        const auto* line = std::get_if<TextLine>(&layout_.elements.back());
        return line != nullptr && !line->text.empty() &&
               line->text == std::string(line->text.size(), line->text.front()) &&
               Width(line->text) == static_cast<size_t>(layout_.paper.ColumnsOf(line->font));
    }

    void separator() {
        if (!endsWithRule()) {
            fullWidth('-');
        }
    }

    // ---- Blocks ----

    void header() {
        const Issuer& issuer = doc_.issuer;
        const Address& address = issuer.address;
        if (!issuer.tradeName.empty()) {
            centred(issuer.tradeName, true);
        }
        centred(issuer.name);
        centred(joinPresent({address.street, address.number, address.complement}, ", "));
        centred(address.district);
        centred(address.city + "/" + address.state +
                " CEP: " + FormatPostalCode(address.postalCode));
        std::vector<std::string> registrations{"CNPJ: " + FormatCnpj(issuer.cnpj),
                                               "IE: " + issuer.stateRegistration};
        if (!issuer.cityRegistration.empty()) {
            registrations.push_back("IM: " + issuer.cityRegistration);
        }
        lines(PackParts(registrations, "  ", columns(Print::Body)), false, Print::Body,
              Alignment::Center);
        separator();
    }

    void title() {
        centred("Extrato No. " + (doc_.testEnvironment ? std::string("000000") : doc_.number),
                true);
        centred("CUPOM FISCAL ELETRÔNICO - SAT", true);
        if (doc_.cancellation) {
            centred("CANCELAMENTO", true);
        }
        if (!doc_.testEnvironment) {
            return;
        }
        blank();
        centred("= T E S T E =");
        blank();
        for (int i = 0; i < 3; ++i) {
            fullWidth('>');
        }
    }

    void consumer() {
        if (!doc_.consumerCpf.empty()) {
            text("CPF/CNPJ do Consumidor: " + FormatCpf(doc_.consumerCpf));
        } else if (!doc_.consumerCnpj.empty()) {
            text("CPF/CNPJ do Consumidor: " + FormatCnpj(doc_.consumerCnpj));
        }
    }

    // The item table is the widest part of the extract: it is small print.
    void items() {
        if (!complete_) {
            return;
        }
        const std::vector<std::string> legend{"#",  "COD",      "DESC",        "QTD",
                                              "UN", "VL UN R$", "(VL TR R$)*", "VL ITEM R$"};
        lines(PackParts(legend, " | ", columns(Print::Small)), false, Print::Small,
              Alignment::Left);
        for (const Item& item : doc_.items) {
            tableRow(item);
        }
    }

    void tableRow(const Item& item) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", item.number);
        std::string values =
            FormatQuantity(item.quantity) + " " + item.unit + " x " + FormatAmount(item.unitPrice);
        if (item.approximateTaxes.Positive()) {
            values += " (" + FormatAmount(item.approximateTaxes) + ")";
        }
        values += " " + FormatAmount(item.amount);
        const std::string description =
            std::string(number) + " " + item.code + " " + item.description;
        labelAndValue(description, values, false, Print::Small);
        itemAdjustments(item);
    }

    // Discounts print with "-", increases with "+"; the ISSQN figures only inform.
    void itemAdjustments(const Item& item) {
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
                labelAndValue(label, sign + FormatAmount(amount), false, Print::Small);
            }
        }
    }

    void totals() {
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
        if (adjusted) {
            labelAndValue("Total bruto de itens", FormatAmount(gross));
            if (discounts.Positive()) {
                labelAndValue("Total de descontos sobre item", minus(discounts));
            }
            if (increases.Positive()) {
                labelAndValue("Total de acréscimos sobre item", plus(increases));
            }
            if (doc_.subtotalDiscount.Positive()) {
                labelAndValue("Desconto sobre subtotal", minus(doc_.subtotalDiscount));
            }
            if (doc_.subtotalIncrease.Positive()) {
                labelAndValue("Acréscimo sobre subtotal", plus(doc_.subtotalIncrease));
            }
        }
        labelAndValue("TOTAL R$", FormatAmount(doc_.total), true);
    }

    void payments() {
        for (const Payment& payment : doc_.payments) {
            labelAndValue(paymentDescription(payment.code), FormatAmount(payment.amount));
        }
        if (doc_.change.Positive()) {
            labelAndValue("Troco R$", FormatAmount(doc_.change));
        }
    }

    void taxAuthorityNotes() {
        for (const TaxAuthorityNote& note : doc_.taxAuthorityNotes) {
            text(note.field + ": " + note.text);
        }
    }

    void delivery() {
        if (!doc_.delivery) {
            return;
        }
        const Address& address = *doc_.delivery;
        text("DADOS PARA ENTREGA", true);
        text("Endereço: " + joinPresent({address.street, address.number, address.complement,
                                         address.district, address.city + "/" + address.state},
                                        ", "));
        if (!doc_.consumerName.empty()) {
            text("Destinatário: " + doc_.consumerName);
        }
    }

    // The legal notes on approximate taxes are small print: there the receipt's amount
    // fits on the line of its sentence.
    void contributorNotes() {
        const bool hasNotes = !doc_.notes.empty();
        if (!hasNotes && !complete_ && !doc_.approximateTaxes) {
            return;
        }
        text("OBSERVAÇÕES DO CONTRIBUINTE", true);
        for (size_t start = 0; hasNotes && start <= doc_.notes.size();) {
            const size_t end = std::min(doc_.notes.find('\n', start), doc_.notes.size());
            text(std::string_view(doc_.notes).substr(start, end - start));
            start = end + 1;
        }
        if (complete_) {
            text("*Valor aproximado dos tributos do item", false, Print::Small);
        }
        if (doc_.approximateTaxes) {
            labelAndValue("Valor aproximado dos tributos deste cupom R$",
                          FormatAmount(*doc_.approximateTaxes), false, Print::Small);
            text("(conforme Lei Fed. 12.741/2012)", false, Print::Small);
        }
    }

    void fiscalData(const std::string& serial, const std::string& date, const std::string& time) {
        centred("SAT No. " + FormatSatSerial(serial), true);
        centred(FormatDateTime(date, time));
    }

    // The groups in small print (54 characters do not fit 48 columns of font A), then the
    // digits as one Code 128 symbol when it fits the print width, else as two halves
    // with a blank line between them, so that they never read as one symbol.
    void key(const std::string& digits) {
        centred(KeyInGroups(digits), false, Print::Small);
        const KeyBarcode whole{digits};
        if (code128SetCModules(digits.size()) * whole.moduleWidth <= layout_.paper.Dots()) {
            layout_.elements.push_back(whole);
        } else {
            const size_t half = digits.size() / 2;
            layout_.elements.push_back(KeyBarcode{digits.substr(0, half)});
            blank();
            layout_.elements.push_back(KeyBarcode{digits.substr(half)});
        }
        blank(); // keeps the bars out of the QR Code's quiet zone
    }

    // A CF-e's payload is never longer than 434 bytes, which fits any paper the geometry
    // allows: a size refused is a slip that CheckWidth stops before anything is sent.
    void qrCode() {
        const std::string payload = QrPayload(doc_);
        const Result<int> size = QrModuleSizeFor(payload, kQrLevelM, layout_.paper, kQrModulesDots);
        layout_.elements.push_back(QrSymbol{payload, size ? size.Value() : 0, kQrLevelM});
        blank();
    }

    const SatDocument& doc_;
    const bool complete_;
    Layout layout_;
};

// ---- Plain-text view ----

std::string viewOf(const TextLine& line, int columns) {
    std::string text = line.text;
    if (line.alignment == Alignment::Center) {
        const int width = static_cast<int>(Width(text));
        text.insert(0, static_cast<size_t>(std::max(0, (columns - width) / 2)), ' ');
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return std::string(1, line.bold ? 'N' : ' ') + (line.font == Font::B ? "B" : " ") + "|" + text;
}

} // namespace

Layout BuildLayout(const SatDocument& document, ExtractKind kind, const PaperGeometry& paper) {
    LayoutBuilder builder(document, kind, paper);
    return document.cancellation ? builder.Cancellation() : builder.Sale();
}

std::string QrPayload(const SatDocument& doc) {
    return doc.key + "|" + doc.date + doc.time + "|" + doc.totalText + "|" +
           doc.ConsumerDocument() + "|" + doc.qrSignature;
}

Result<> CheckWidth(const Layout& layout) {
    const int dots = layout.paper.Dots();
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            if (Width(line->text) > static_cast<size_t>(layout.paper.ColumnsOf(line->font))) {
                return Refused("Linha do extrato mais larga que o papel");
            }
        } else if (const auto* barcode = std::get_if<KeyBarcode>(&element)) {
            if (barcode->digits.size() % 2 != 0 ||
                code128SetCModules(barcode->digits.size()) * barcode->moduleWidth > dots) {
                return Refused("Codigo de barras da chave nao cabe no papel");
            }
        } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
            const int symbolDots = QrSymbolDots(qr->payload, qr->errorCorrection, qr->moduleSize);
            if (qr->moduleSize < 1 || symbolDots == 0 || symbolDots > dots) {
                return Refused("QR Code nao cabe no papel");
            }
        }
    }
    return Done{};
}

std::string TextView(const Layout& layout) {
    std::string view;
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            view += viewOf(*line, layout.paper.ColumnsOf(line->font));
        } else if (const auto* barcode = std::get_if<KeyBarcode>(&element)) {
            view += "  |[Code 128 C] " + barcode->digits;
        } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
            view += "  |[QR Code " + std::string(1, "LMQH"[qr->errorCorrection - 48]) + " " +
                    std::to_string(qr->moduleSize) + "] " + qr->payload;
        }
        view += '\n';
    }
    return view;
}

} // namespace vaskor::sat
