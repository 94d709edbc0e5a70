/*
 * Builds the extract as a list of fitted text lines, barcodes and a QR Code, checks that list
 * against the paper and renders it as plain text. MontaLayout picks the sale or the cancellation
 * sequence of a Montador, whose section methods append to one shared Layout, so the order of calls
 * is the order on paper. Text passes through the wrapping functions at the column count of its
 * font; symbols are sized in dots. ProblemaDeLargura measures the finished list again without
 * relying on how it was built.
 */
#include "SatLayout.h"

#include "SatText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

namespace vaskor::sat {

namespace {

constexpr int pontosPorColuna = 12;
constexpr int zonaSilenciosaQr = 8; // four modules on each side
constexpr int maiorModuloQr = 4;    // about 37 mm for the usual payload

const char* const mensagemAplicativo =
    "Consulte o QR Code pelo aplicativo \"De olho na nota\", disponível na AppStore (Apple) e "
    "PlayStore (Android)";

std::string DescricaoPagamento(const std::string& codigo) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> tabela{{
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
    // Codes match as text, so "1" does not find "01". A code outside the table prints as "Outros",
    // the same as 99.
    for (const auto& [cMP, descricao] : tabela) {
        if (cMP == codigo) {
            return std::string(descricao);
        }
    }
    return "Outros";
}

// Byte-mode capacity of QR Code versions 1..40 at error correction level M.
constexpr std::array<int, 40> capacidadeQrM{
    14,   26,   42,   62,   84,   106,  122,  152,  180,  213,  251,  287,  331,  362,
    412,  450,  504,  560,  624,  666,  711,  779,  857,  911,  997,  1059, 1125, 1190,
    1264, 1370, 1452, 1538, 1628, 1722, 1809, 1911, 1989, 2099, 2213, 2331};

// Modules across the smallest symbol that holds the data, or 0 when none does.
int ModulosQr(size_t bytes) {
    // The first capacity that is large enough wins. For 423 bytes that is 450, version 16, so 17 +
    // 4 * 16 = 81 modules.
    for (size_t versao = 0; versao < capacidadeQrM.size(); ++versao) {
        if (bytes <= static_cast<size_t>(capacidadeQrM[versao])) {
            return 17 + 4 * static_cast<int>(versao + 1);
        }
    }
    return 0;
}

int ModulosCode128C(size_t digitos) {
    // Set C packs two digits into one 11-module symbol, so a 44-digit key takes 11 + 242 + 11 + 13
    // = 277 modules. An odd last digit is not counted, which is why ProblemaDeLargura tests for an
    // even count separately.
    return 11 + 11 * static_cast<int>(digitos / 2) + 11 + 13; // start, pairs, check, stop
}

std::string Juntos(const std::vector<std::string>& partes, std::string_view separador) {
    std::string resultado;
    for (const std::string& parte : partes) {
        // Skipping empty parts keeps an address without a complement from showing two separators
        // in a row.
        if (!parte.empty()) {
            resultado += (resultado.empty() ? "" : std::string(separador)) + parte;
        }
    }
    return resultado;
}

std::string Negativo(Decimal valor) {
    return "-" + FormataValor(valor);
}
std::string Positivo(Decimal valor) {
    return "+" + FormataValor(valor);
}

// Holds the layout under construction for one document. An instance serves for one call of Venda
// or Cancelamento, since both move layout_ out.
class Montador {
  public:
    Montador(const SatDocument& doc, Extrato tipo, int colunas)
        : doc_(doc), completo_(tipo == Extrato::Completo) {
        layout_.colunas = colunas;
    }

    Layout Venda() {
        Cabecalho();
        Titulo();
        Consumidor();
        // The summary leaves out only the item table here; Totais still adds up the items in both
        // forms.
        if (completo_) {
            Itens();
        }
        Totais();
        Pagamentos();
        ObservacoesFisco();
        Entrega();
        ObservacoesContribuinte();
        Regua('-');
        Identificacao(doc_.serieSat, doc_.data, doc_.hora);
        Chave(doc_.chave);
        QrCode();
        Centro(mensagemAplicativo);
        return std::move(layout_);
    }

    // Two blocks divided by a rule: first the cancelled sale with its own time and key, then the
    // cancellation with its series, time and key. The QR Code belongs to the cancellation, as
    // ConteudoQrCode reads chave, data and hora.
    Layout Cancelamento() {
        Cabecalho();
        Titulo();
        Centro("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", true);
        Consumidor();
        EsquerdaDireita("TOTAL R$", FormataValor(doc_.total), true);
        Centro(FormataDataHora(doc_.dataVenda, doc_.horaVenda));
        Chave(doc_.chaveCancelada);
        Regua('-');
        Centro("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO", true);
        Identificacao(doc_.serieSat, doc_.data, doc_.hora);
        Chave(doc_.chave);
        QrCode();
        return std::move(layout_);
    }

  private:
    // ---- Building blocks ----

    int Colunas(Fonte fonte) const { return ColunasFonte(layout_.colunas, fonte); }

    void Linhas(const std::vector<std::string>& linhas, bool negrito, Fonte fonte,
                Alinhamento alinhamento) {
        for (const std::string& linha : linhas) {
            layout_.elementos.push_back(LinhaTexto{linha, negrito, fonte, alinhamento});
        }
    }

    void Texto(std::string_view texto, bool negrito = false, Fonte fonte = Fonte::A) {
        Linhas(Quebra(texto, Colunas(fonte)), negrito, fonte, Alinhamento::Esquerda);
    }

    void Centro(std::string_view texto, bool negrito = false, Fonte fonte = Fonte::A) {
        Linhas(Quebra(texto, Colunas(fonte)), negrito, fonte, Alinhamento::Centro);
    }

    void EsquerdaDireita(std::string_view esquerda, std::string_view direita, bool negrito = false,
                         Fonte fonte = Fonte::A) {
        // Qualified with sat:: because this member hides the free function of the same name.
        Linhas(sat::EsquerdaDireita(esquerda, direita, Colunas(fonte)), negrito, fonte,
               Alinhamento::Esquerda);
    }

    void Regua(char caractere) { Texto(std::string(Colunas(Fonte::A), caractere)); }
    // Works because Quebra returns one empty line for empty text.
    void Branco() { Texto(""); }

    // ---- Sections ----

    void Cabecalho() {
        const Emitente& emit = doc_.emitente;
        const Endereco& ender = emit.endereco;
        if (!emit.fantasia.empty()) {
            Centro(emit.fantasia, true);
        }
        Centro(emit.nome);
        Centro(Juntos({ender.logradouro, ender.numero, ender.complemento}, ", "));
        Centro(ender.bairro);
        Centro(ender.municipio + "/" + ender.uf + " CEP: " + FormataCep(ender.cep));
        std::vector<std::string> registros{"CNPJ: " + FormataCnpj(emit.cnpj), "IE: " + emit.ie};
        if (!emit.im.empty()) {
            registros.push_back("IM: " + emit.im);
        }
        // Registrations share a line while they fit. A line breaks between them, not inside one,
        // unless one alone is wider than the paper.
        Linhas(Agrupa(registros, "  ", Colunas(Fonte::A)), false, Fonte::A, Alinhamento::Centro);
        Regua('-');
    }

    void Titulo() {
        Centro("Extrato No. " + (doc_.ambienteTeste ? std::string("000000") : doc_.numeroCfe),
               true);
        Centro("CUPOM FISCAL ELETRÔNICO - SAT", true);
        if (doc_.cancelamento) {
            Centro("CANCELAMENTO", true);
        }
        if (!doc_.ambienteTeste) {
            return;
        }
        Branco();
        Centro("= T E S T E =");
        Branco();
        for (int i = 0; i < 3; ++i) {
            Regua('>');
        }
    }

    void Consumidor() {
        // With both numbers present only the CPF is printed; with neither, no line at all.
        if (!doc_.consumidorCpf.empty()) {
            Texto("CPF/CNPJ do Consumidor: " + FormataCpf(doc_.consumidorCpf));
        } else if (!doc_.consumidorCnpj.empty()) {
            Texto("CPF/CNPJ do Consumidor: " + FormataCnpj(doc_.consumidorCnpj));
        }
    }

    // The item table is the widest part of the extract: it is printed in font B.
    void Itens() {
        const std::vector<std::string> legenda{"#",  "COD",      "DESC",        "QTD",
                                               "UN", "VL UN R$", "(VL TR R$)*", "VL ITEM R$"};
        Linhas(Agrupa(legenda, " | ", Colunas(Fonte::B)), false, Fonte::B, Alinhamento::Esquerda);
        for (const Item& item : doc_.itens) {
            ItemDaTabela(item);
        }
    }

    void ItemDaTabela(const Item& item) {
        char numero[8];
        // Pads to three digits, so item 7 prints as 007; a number above 999 simply takes more
        // room.
        std::snprintf(numero, sizeof numero, "%03d", item.numero);
        Texto(std::string(numero) + " " + item.codigo + " " + item.descricao, false, Fonte::B);
        // Builds a line such as "2 UN x 5,00 (1,20) 10,00"; the tax in brackets appears only when
        // it is above zero.
        std::string valores = FormataQuantidade(item.quantidade) + " " + item.unidade + " x " +
                              FormataValor(item.valorUnitario);
        if (item.tributos.Positivo()) {
            valores += " (" + FormataValor(item.tributos) + ")";
        }
        valores += " " + FormataValor(item.valorProduto);
        Linhas(AlinhaDireita(valores, Colunas(Fonte::B)), false, Fonte::B, Alinhamento::Esquerda);
        // Discounts print with "-", increases with "+"; the ISSQN figures only inform.
        const bool deducao = item.deducaoIssqn.Positivo();
        // One row per possible adjustment, in printing order, with a flag that decides whether it
        // shows. The ISSQN base has no test of its own: it follows the deduction, so a base
        // without a deduction stays off the paper.
        const std::array<std::tuple<const char*, Decimal, const char*, bool>, 6> ajustes{{
            {"desconto sobre item", item.desconto, "-", item.desconto.Positivo()},
            {"acréscimo sobre item", item.acrescimo, "+", item.acrescimo.Positivo()},
            {"rateio de desconto sobre subtotal", item.rateioDesconto, "-",
             item.rateioDesconto.Positivo()},
            {"rateio de acréscimo sobre subtotal", item.rateioAcrescimo, "+",
             item.rateioAcrescimo.Positivo()},
            {"dedução para ISSQN", item.deducaoIssqn, "", deducao},
            {"base de cálculo ISSQN", item.baseIssqn, "", deducao},
        }};
        for (const auto& [texto, valor, sinal, aplica] : ajustes) {
            if (aplica) {
                EsquerdaDireita(texto, sinal + FormataValor(valor), false, Fonte::B);
            }
        }
    }

    void Totais() {
        // Soma keeps the decimal count of its first operand and does not rescale, so the sums
        // start with two decimals and the item amounts must have two as well.
        Decimal bruto{0, 2}, descontos{0, 2}, acrescimos{0, 2};
        for (const Item& item : doc_.itens) {
            bruto = Soma(bruto, item.valorProduto);
            descontos = Soma(descontos, item.desconto);
            acrescimos = Soma(acrescimos, item.acrescimo);
        }
        // Item shares of a subtotal discount (vRatDesc) are already in vDescSubtot:
        // only the subtotal amount is shown, so nothing is counted twice.
        const bool ajustado = descontos.Positivo() || acrescimos.Positivo() ||
                              doc_.descontoSubtotal.Positivo() || doc_.acrescimoSubtotal.Positivo();
        if (ajustado) {
            EsquerdaDireita("Total bruto de itens", FormataValor(bruto));
            if (descontos.Positivo()) {
                EsquerdaDireita("Total de descontos sobre item", Negativo(descontos));
            }
            if (acrescimos.Positivo()) {
                EsquerdaDireita("Total de acréscimos sobre item", Positivo(acrescimos));
            }
            if (doc_.descontoSubtotal.Positivo()) {
                EsquerdaDireita("Desconto sobre subtotal", Negativo(doc_.descontoSubtotal));
            }
            if (doc_.acrescimoSubtotal.Positivo()) {
                EsquerdaDireita("Acréscimo sobre subtotal", Positivo(doc_.acrescimoSubtotal));
            }
        }
        // The total is the document's own figure; the sums above only explain it and are not
        // compared with it.
        EsquerdaDireita("TOTAL R$", FormataValor(doc_.total), true);
    }

    void Pagamentos() {
        for (const Pagamento& pagamento : doc_.pagamentos) {
            EsquerdaDireita(DescricaoPagamento(pagamento.codigo), FormataValor(pagamento.valor));
        }
        if (doc_.troco.Positivo()) {
            EsquerdaDireita("Troco R$", FormataValor(doc_.troco));
        }
    }

    void ObservacoesFisco() {
        for (const ObservacaoFisco& obs : doc_.observacoesFisco) {
            Texto(obs.campo + ": " + obs.texto);
        }
    }

    void Entrega() {
        if (!doc_.entrega) {
            return;
        }
        const Endereco& ender = *doc_.entrega;
        Texto("DADOS PARA ENTREGA", true);
        Texto("Endereço: " + Juntos({ender.logradouro, ender.numero, ender.complemento,
                                     ender.bairro, ender.municipio + "/" + ender.uf},
                                    ", "));
        if (!doc_.consumidorNome.empty()) {
            Texto("Destinatário: " + doc_.consumidorNome);
        }
    }

    void ObservacoesContribuinte() {
        const bool temTexto = !doc_.observacoes.empty();
        // The heading appears only if something will follow it: free text, the footnote of the
        // full extract or the tax total.
        if (!temTexto && !completo_ && !doc_.tributosTotal) {
            return;
        }
        Texto("OBSERVAÇÕES DO CONTRIBUINTE", true);
        // Each newline starts a new line: "a\n\nb" prints a, a blank line and b. When no newline
        // is left, find returns npos, min turns it into the size, and inicio then passes the end
        // and stops the loop. temTexto is tested because empty text would otherwise print one
        // blank line.
        for (size_t inicio = 0; temTexto && inicio <= doc_.observacoes.size();) {
            const size_t fim =
                std::min(doc_.observacoes.find('\n', inicio), doc_.observacoes.size());
            Texto(std::string_view(doc_.observacoes).substr(inicio, fim - inicio));
            inicio = fim + 1;
        }
        if (completo_) {
            // Explains the asterisk in the legend of the item table, which only the full extract
            // has.
            Texto("*Valor aproximado dos tributos do item");
        }
        if (doc_.tributosTotal) {
            EsquerdaDireita("Valor aproximado dos tributos deste cupom R$",
                            FormataValor(*doc_.tributosTotal));
            Texto("(conforme Lei Fed. 12.741/2012)");
        }
    }

    void Identificacao(const std::string& serie, const std::string& data, const std::string& hora) {
        Centro("SAT No. " + FormataSerie(serie), true);
        Centro(FormataDataHora(data, hora));
    }

    // The groups in font B (54 characters do not fit 48 columns of font A), then the
    // digits as one Code 128 symbol when it fits the print width, else as two halves.
    void Chave(const std::string& chave) {
        Centro(ChaveEmGrupos(chave), false, Fonte::B);
        CodigoBarras inteiro{chave};
        // At two dots a module the 44-digit key needs 554 dots: it fits the 576 of 48 columns, but
        // not the 504 of 42. Each half has 22 digits, still an even count as set C needs, and
        // takes 312 dots, which fits the 384 of 32 columns.
        if (ModulosCode128C(chave.size()) * inteiro.larguraModulo <=
            LarguraEmPontos(layout_.colunas)) {
            layout_.elementos.push_back(inteiro);
        } else {
            const size_t metade = chave.size() / 2;
            layout_.elementos.push_back(CodigoBarras{chave.substr(0, metade)});
            layout_.elementos.push_back(CodigoBarras{chave.substr(metade)});
        }
        Branco(); // keeps the bars out of the QR Code's quiet zone
    }

    void QrCode() {
        CodigoQr qr{ConteudoQrCode(doc_)};
        const int modulos = ModulosQr(qr.conteudo.size()) + zonaSilenciosaQr;
        // Integer division gives the largest whole module that fits with the quiet zone. With 81 +
        // 8 modules, 576 dots give 6, clamped to 4, and 384 dots give 4. If no version holds the
        // payload, modulos is just 8 and the symbol is still added; ProblemaDeLargura then refuses
        // it.
        qr.tamanhoModulo = std::clamp(LarguraEmPontos(layout_.colunas) / modulos, 1, maiorModuloQr);
        layout_.elementos.push_back(qr);
        Branco();
    }

    // A reference, so the document must outlive the builder; MontaLayout uses both within one
    // call.
    const SatDocument& doc_;
    const bool completo_;
    Layout layout_;
};

// ---- Plain-text view ----

std::string Visao(const LinhaTexto& linha, int colunas) {
    std::string texto = linha.texto;
    if (linha.alinhamento == Alinhamento::Centro) {
        const int largura = static_cast<int>(Largura(texto));
        // An odd remainder leaves the extra space on the right: 25 columns in 48 get 11 spaces in
        // front.
        texto.insert(0, static_cast<size_t>(std::max(0, (colunas - largura) / 2)), ' ');
    }
    texto.erase(texto.find_last_not_of(' ') + 1);
    return std::string(1, linha.negrito ? 'N' : ' ') + (linha.fonte == Fonte::B ? "B" : " ") + "|" +
           texto;
}

} // namespace

int ColunasFonte(int colunas, Fonte fonte) {
    // 48, 42 and 32 columns of font A give 64, 56 and 42 of font B; the last is rounded down from
    // 42.67.
    return fonte == Fonte::A ? colunas : colunas * 4 / 3;
}

int LarguraEmPontos(int colunas) {
    return colunas * pontosPorColuna;
}

Layout MontaLayout(const SatDocument& documento, Extrato tipo, int colunas) {
    Montador montador(documento, tipo, colunas);
    return documento.cancelamento ? montador.Cancelamento() : montador.Venda();
}

std::string ConteudoQrCode(const SatDocument& doc) {
    // totalTexto goes in as it stands rather than through FormataValor, so the printed number
    // format does not reach the payload. The separators stay in place even if a field is empty.
    return doc.chave + "|" + doc.data + doc.hora + "|" + doc.totalTexto + "|" +
           doc.ConsumidorDocumento() + "|" + doc.assinaturaQrCode;
}

std::string ProblemaDeLargura(const Layout& layout) {
    const int pontos = LarguraEmPontos(layout.colunas);
    for (const Elemento& elemento : layout.elementos) {
        if (const auto* linha = std::get_if<LinhaTexto>(&elemento)) {
            if (Largura(linha->texto) >
                static_cast<size_t>(ColunasFonte(layout.colunas, linha->fonte))) {
                return "Linha do extrato mais larga que o papel";
            }
        } else if (const auto* barras = std::get_if<CodigoBarras>(&elemento)) {
            // An odd digit count is refused along with excess width, since set C encodes digits in
            // pairs.
            if (barras->digitos.size() % 2 != 0 ||
                ModulosCode128C(barras->digitos.size()) * barras->larguraModulo > pontos) {
                return "Codigo de barras da chave nao cabe no papel";
            }
        } else if (const auto* qr = std::get_if<CodigoQr>(&elemento)) {
            const int modulos = ModulosQr(qr->conteudo.size());
            // Zero modules means no version holds the payload; without that test, 0 times the
            // module size would pass as fitting. The quiet zone is not counted here.
            if (modulos == 0 || modulos * qr->tamanhoModulo > pontos) {
                return "QR Code nao cabe no papel";
            }
        }
    }
    return {};
}

std::string VisaoTexto(const Layout& layout) {
    std::string visao;
    for (const Elemento& elemento : layout.elementos) {
        if (const auto* linha = std::get_if<LinhaTexto>(&elemento)) {
            visao += Visao(*linha, ColunasFonte(layout.colunas, linha->fonte));
        } else if (const auto* barras = std::get_if<CodigoBarras>(&elemento)) {
            visao += "  |[Code 128 C] " + barras->digitos;
        } else if (const auto* qr = std::get_if<CodigoQr>(&elemento)) {
            visao += "  |[QR Code " + std::string(1, qr->nivelCorrecao) + " " +
                     std::to_string(qr->tamanhoModulo) + "] " + qr->conteudo;
        }
        visao += '\n';
    }
    return visao;
}

} // namespace vaskor::sat
