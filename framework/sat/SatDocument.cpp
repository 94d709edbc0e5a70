/*
 * Turns the XML of an electronic fiscal receipt, a sale or a cancellation, into a SatDocument, or
 * into one message in Portuguese saying why it was refused. A file is read into memory under a
 * size cap, a text is copied, and both then go through Interpreta, which parses the buffer, picks
 * the sale or the cancellation path by the root name and runs the group readers in turn. The
 * readers share one Leitor, which fetches, cleans and checks fields and remembers the first
 * problem; most of them carry on after a problem and leave the verdict to Interpreta. The
 * cancellation flag has to be set before they run, because some of them change their demands with
 * it.
 */
#include "SatDocument.h"

#include "Digits.h"
#include "SatText.h"
#include "UniqueFd.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace vaskor::sat {

namespace {

// ---- Text cleaning -------------------------------------------------------------

size_t TamanhoSequenciaUtf8(std::string_view texto, size_t i) {
    // The lead byte alone fixes the length, and 0 means that no sequence starts here: a stray
    // continuation byte, a lead of 0xC0, 0xC1 or above 0xF4, a text that ends too early, or a
    // follower not of the form 10xxxxxx.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(texto[k]); };
    const unsigned char primeiro = byte(i);
    size_t tamanho = primeiro < 0x80                        ? 1
                     : primeiro >= 0xC2 && primeiro <= 0xDF ? 2
                     : primeiro >= 0xE0 && primeiro <= 0xEF ? 3
                     : primeiro >= 0xF0 && primeiro <= 0xF4 ? 4
                                                            : 0;
    // The length test has to come before the loop, which reads up to i + tamanho - 1 without a
    // check of its own.
    if (tamanho == 0 || i + tamanho > texto.size()) {
        return 0;
    }
    for (size_t k = 1; k < tamanho; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return tamanho;
}

// Spreads the eight bits over two UTF-8 bytes, which is right for values from 0x80 up: 0xE9 gives
// 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9, the letter e with an acute accent.
void AcrescentaLatin1(std::string& saida, unsigned char byte) {
    saida += static_cast<char>(0xC0 | (byte >> 6));
    saida += static_cast<char>(0x80 | (byte & 0x3F));
}

// U+0080 to U+009F are control characters too, but in UTF-8 they take two bytes, 0xC2 0x80 to 0xC2
// 0x9F, so the test for bytes below 0x20 does not see them.
bool EhControleC1(std::string_view sequencia) {
    return sequencia.size() == 2 && static_cast<unsigned char>(sequencia[0]) == 0xC2 &&
           static_cast<unsigned char>(sequencia[1]) < 0xA0;
}

// Valid UTF-8 without control characters, so that one code point is one printed cell
// and no stray command byte reaches the printer. Bytes that are not UTF-8 are read as
// Latin-1; line breaks survive only where the field may hold them.
std::string Limpa(std::string_view texto, bool mantemQuebras) {
    // The reserved size is a starting guess: the result shrinks when a CR LF pair becomes one
    // character and grows when a Latin-1 byte becomes two.
    std::string saida;
    saida.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        const size_t tamanho = TamanhoSequenciaUtf8(texto, i);
        const unsigned char byte = static_cast<unsigned char>(texto[i]);
        if (tamanho == 0) {
            // Latin-1 has control characters at 0x80 to 0x9F, so those bytes become a question
            // mark instead of being converted. One byte is consumed, not a whole supposed
            // sequence: in 0xE9 0x20 the first byte becomes an accented letter and the space after
            // it is still read as a space.
            byte >= 0xA0 ? AcrescentaLatin1(saida, byte) : void(saida += '?');
            ++i;
        } else if (byte == '\r') {
            // A CR before an LF adds nothing, because the LF of the next round writes the break; a
            // CR on its own counts as a break. So "a\r\nb" and "a\rb" both give "a\nb" when breaks
            // are kept, and "a b" when they are not.
            const bool seguidoDeLf = i + 1 < texto.size() && texto[i + 1] == '\n';
            if (!seguidoDeLf) {
                saida += mantemQuebras ? '\n' : ' ';
            }
            ++i;
        } else if (byte == '\n') {
            saida += mantemQuebras ? '\n' : ' ';
            ++i;
        } else if (byte < 0x20 || byte == 0x7F || EhControleC1(texto.substr(i, tamanho))) {
            // The whole sequence becomes one space, so a two-byte control character also takes up
            // a single cell and the words around it stay apart.
            saida += ' ';
            i += tamanho;
        } else {
            saida.append(texto.substr(i, tamanho));
            i += tamanho;
        }
    }
    return saida;
}

// The result is a view into the caller's characters and must not outlive them. A text of nothing
// but blanks gives an empty view, which has to be caught first because the end position would be
// npos as well.
std::string_view Apara(std::string_view texto) {
    const char* brancos = " \t\r\n";
    const size_t inicio = texto.find_first_not_of(brancos);
    if (inicio == std::string_view::npos) {
        return {};
    }
    return texto.substr(inicio, texto.find_last_not_of(brancos) - inicio + 1);
}

// ---- Field reading -------------------------------------------------------------

// All of an element's text: a note may mix plain text and CDATA sections, and the
// first text lives in the element itself (parse_embed_pcdata).
std::string TextoDoElemento(pugi::xml_node elemento) {
    // A null node has an empty value and no children in pugixml, so a missing element comes out as
    // an empty string. Text inside nested elements is left out.
    std::string texto = elemento.value();
    for (pugi::xml_node filho : elemento.children()) {
        if (filho.type() == pugi::node_pcdata || filho.type() == pugi::node_cdata) {
            texto += filho.value();
        }
    }
    return texto;
}

// Decides what an empty field means: a problem, or simply no value. An optional field that does
// hold something is still checked for its format.
enum class Presenca { Obrigatorio, Opcional };

constexpr size_t maximoObservacoes = 5000;

std::string Caminho(std::string_view prefixo, std::string_view nome) {
    return std::string(prefixo) + "/" + std::string(nome);
}

// Reads fields and keeps the first problem found; after a problem the values read are
// harmless defaults and the document is thrown away.
class Leitor {
  public:
    // The message doubles as the failure flag, so a problem reported with an empty text would go
    // unnoticed.
    bool Falhou() const { return !erro_.empty(); }
    const std::string& Erro() const { return erro_; }

    // The first message wins because later ones are often its consequences: without the ide group,
    // the reader reports "ide" as missing, and the failures of ide/cUF, ide/nCFe and so on that
    // follow are dropped.
    void Falha(const std::string& mensagem) {
        if (erro_.empty()) {
            erro_ = mensagem;
        }
    }

    // On a missing group the null node is returned all the same. pugixml lets callers ask it for
    // children and values, so they can go on reading without a test; caminho serves the message
    // alone.
    pugi::xml_node Grupo(pugi::xml_node pai, const char* nome, const std::string& caminho) {
        const pugi::xml_node grupo = pai.child(nome);
        if (!grupo) {
            Ausente(caminho);
        }
        return grupo;
    }

    std::string Texto(pugi::xml_node pai, const char* nome, const std::string& prefixo,
                      Presenca presenca = Presenca::Obrigatorio) {
        // The temporary string lives until the end of this statement, and Limpa copies out of the
        // trimmed view before that. Passing false turns inner line breaks into spaces, so the
        // field fits on one line. An absent element and one holding just blanks are treated alike.
        const std::string valor = Limpa(Apara(TextoDoElemento(pai.child(nome))), false);
        if (valor.empty() && presenca == Presenca::Obrigatorio) {
            Ausente(Caminho(prefixo, nome));
        }
        return valor;
    }

    std::string Digitos(pugi::xml_node pai, const char* nome, const std::string& prefixo,
                        size_t quantidade, Presenca presenca = Presenca::Obrigatorio) {
        // The count is exact, so leading zeros have to be in the file: nCFe needs "000123", not
        // "123". A value of the wrong form is returned even so, and a caller that converts it to a
        // number must ask Falhou first.
        const std::string valor = Texto(pai, nome, prefixo, presenca);
        if (!valor.empty() && (valor.size() != quantidade || !AllDigits(valor))) {
            Falha("Campo " + Caminho(prefixo, nome) + " invalido: esperados " +
                  std::to_string(quantidade) + " digitos");
        }
        return valor;
    }

    Decimal Valor(pugi::xml_node pai, const char* nome, const std::string& prefixo,
                  Presenca presenca, int minCasas = 2, int maxCasas = 2) {
        return ValorComTexto(pai, nome, prefixo, presenca, minCasas, maxCasas).first;
    }

    // Gives the number together with the cleaned text it came from, for a caller that must
    // reproduce the amount exactly as written.
    std::pair<Decimal, std::string> ValorComTexto(pugi::xml_node pai, const char* nome,
                                                  const std::string& prefixo, Presenca presenca,
                                                  int minCasas = 2, int maxCasas = 2) {
        const std::string texto = Texto(pai, nome, prefixo, presenca);
        if (texto.empty()) {
            // Reached for an absent optional field, which counts as zero, and for an absent
            // mandatory one, which Texto has already reported.
            return {Decimal{0, minCasas}, texto};
        }
        const std::optional<Decimal> valor = LeDecimal(texto, minCasas, maxCasas);
        if (!valor) {
            // Words the expected decimals for the message: limits 2 and 3 give "2 ou 3", limits 4
            // and 4 give "4".
            const std::string casas =
                minCasas == maxCasas ? std::to_string(minCasas)
                                     : std::to_string(minCasas) + " ou " + std::to_string(maxCasas);
            Falha("Campo " + Caminho(prefixo, nome) + " invalido: esperado numero com ponto e " +
                  casas + " casas decimais");
            return {Decimal{0, minCasas}, texto};
        }
        return {*valor, texto};
    }

    // "CFe" followed by the 44 digits of an access key whose check digit holds.
    std::string Chave(pugi::xml_node infCFe, const char* atributo) {
        // The attribute is named in XPath style, such as infCFe/@Id, to tell it from an element in
        // the message.
        const std::string campo = std::string("infCFe/@") + atributo;
        const std::string valor(Apara(infCFe.attribute(atributo).value()));
        if (valor.empty()) {
            Ausente(campo);
            return {};
        }
        // The prefix is dropped when present, and digits without it are taken as they stand. What
        // is returned is therefore the bare digits, without "CFe".
        const std::string digitos = valor.rfind("CFe", 0) == 0 ? valor.substr(3) : valor;
        // The length is settled first, so that taking 43 digits and then index 43 stays inside the
        // string. The check digit is computed from the first 43 and compared with the numeric
        // value of the 44th.
        if (digitos.size() != 44 || !AllDigits(digitos)) {
            Falha("Chave de acesso invalida em " + campo + ": esperados CFe e 44 digitos");
        } else if (DigitoVerificadorChave(std::string_view(digitos).substr(0, 43)) !=
                   digitos[43] - '0') {
            Falha("Chave de acesso invalida em " + campo + ": digito verificador incorreto");
        }
        return digitos;
    }

  private:
    void Ausente(const std::string& caminho) { Falha("Campo obrigatorio ausente: " + caminho); }

    std::string erro_;
};

// ---- Groups --------------------------------------------------------------------

std::string UfDoCodigo(std::string_view cUF) {
    // State codes and their two-letter abbreviations. A code that is not in the table gives an
    // empty string, which LeIdentificacao reports as unknown.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 27> tabela{{
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
        {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
        {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
        {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
        {"51", "MT"}, {"52", "GO"}, {"53", "DF"},
    }};
    for (const auto& [codigo, uf] : tabela) {
        if (codigo == cUF) {
            return std::string(uf);
        }
    }
    return {};
}

// Expects eight digits in the order AAAAMMDD: "20240315" gives month 3 and day 15. std::stoi
// throws on text that is not a number, so the caller has to check the digits beforehand.
bool DataValida(std::string_view d) {
    const int mes = std::stoi(std::string(d.substr(4, 2)));
    const int dia = std::stoi(std::string(d.substr(6, 2)));
    return mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31;
}

// Expects six digits, HHMMSS: "235959" passes, "240000" fails on the hour. The same precondition
// holds as for the date.
bool HoraValida(std::string_view h) {
    return std::stoi(std::string(h.substr(0, 2))) < 24 &&
           std::stoi(std::string(h.substr(2, 2))) < 60 &&
           std::stoi(std::string(h.substr(4, 2))) < 60;
}

std::pair<std::string, std::string> LeDataHora(Leitor& leitor, pugi::xml_node pai,
                                               const std::string& prefixo) {
    std::string data = leitor.Digitos(pai, "dEmi", prefixo, 8);
    std::string hora = leitor.Digitos(pai, "hEmi", prefixo, 6);
    // The two checks below cut the strings at fixed places and convert them, which needs the exact
    // digits. Falhou also covers problems found before this call, so the pair may come back empty
    // although both fields were good; the document is refused in that case anyway.
    if (leitor.Falhou()) {
        return {};
    }
    if (!DataValida(data)) {
        leitor.Falha("Campo " + Caminho(prefixo, "dEmi") + " invalido: data AAAAMMDD inexistente");
    }
    if (!HoraValida(hora)) {
        leitor.Falha("Campo " + Caminho(prefixo, "hEmi") + " invalido: hora HHMMSS inexistente");
    }
    return {data, hora};
}

// Tests the alphabet alone and accepts an empty text; length and presence are for the caller to
// check.
bool Base64(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
}

void LeIdentificacao(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node ide = leitor.Grupo(infCFe, "ide", "ide");
    const std::string cUF = leitor.Digitos(ide, "cUF", "ide", 2);
    // The issuer's state comes from the code in this group, which is why it is stored here and not
    // by LeEmitente, which fills in the rest of the address.
    doc.emitente.endereco.uf = UfDoCodigo(cUF);
    // An empty cUF has already been reported as missing; this is for a code that is present but
    // not in the table.
    if (!cUF.empty() && doc.emitente.endereco.uf.empty()) {
        leitor.Falha("Campo ide/cUF invalido: codigo de UF desconhecido");
    }
    doc.serieSat = leitor.Digitos(ide, "nserieSAT", "ide", 9);
    doc.numeroCfe = leitor.Digitos(ide, "nCFe", "ide", 6);
    std::tie(doc.data, doc.hora) = LeDataHora(leitor, ide, "ide");
    // A cancellation may leave out tpAmb. It then reads as empty, passes the next test and leaves
    // ambienteTeste false, just as the value 1 does.
    const Presenca ambiente = doc.cancelamento ? Presenca::Opcional : Presenca::Obrigatorio;
    const std::string tpAmb = leitor.Texto(ide, "tpAmb", "ide", ambiente);
    if (!tpAmb.empty() && tpAmb != "1" && tpAmb != "2") {
        leitor.Falha("Campo ide/tpAmb invalido: esperado 1 (producao) ou 2 (teste)");
    }
    doc.ambienteTeste = tpAmb == "2";
    doc.assinaturaQrCode = leitor.Texto(ide, "assinaturaQRCODE", "ide");
    // The length is tested apart from the alphabet, and an empty signature is skipped because
    // Texto has reported it.
    if (!doc.assinaturaQrCode.empty() &&
        (doc.assinaturaQrCode.size() != 344 || !Base64(doc.assinaturaQrCode))) {
        leitor.Falha("Campo ide/assinaturaQRCODE invalido: esperados 344 caracteres Base64");
    }
}

void LeEmitente(Leitor& leitor, pugi::xml_node infCFe, Emitente& emitente) {
    const pugi::xml_node emit = leitor.Grupo(infCFe, "emit", "emit");
    emitente.cnpj = leitor.Digitos(emit, "CNPJ", "emit", 14);
    emitente.nome = leitor.Texto(emit, "xNome", "emit");
    emitente.fantasia = leitor.Texto(emit, "xFant", "emit", Presenca::Opcional);
    const std::string prefixo = "emit/enderEmit";
    const pugi::xml_node ender = leitor.Grupo(emit, "enderEmit", prefixo);
    Endereco& endereco = emitente.endereco;
    endereco.logradouro = leitor.Texto(ender, "xLgr", prefixo);
    // The number is optional for the issuer, while the delivery address below must have one.
    endereco.numero = leitor.Texto(ender, "nro", prefixo, Presenca::Opcional);
    endereco.complemento = leitor.Texto(ender, "xCpl", prefixo, Presenca::Opcional);
    endereco.bairro = leitor.Texto(ender, "xBairro", prefixo);
    endereco.municipio = leitor.Texto(ender, "xMun", prefixo);
    endereco.cep = leitor.Digitos(ender, "CEP", prefixo, 8);
    emitente.ie = leitor.Texto(emit, "IE", "emit");
    emitente.im = leitor.Texto(emit, "IM", "emit", Presenca::Opcional);
}

void LeConsumidor(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    // Fetched without Grupo because a consumer need not be identified: with no dest element, all
    // three fields stay empty and no problem is recorded.
    const pugi::xml_node dest = infCFe.child("dest");
    doc.consumidorCpf = leitor.Digitos(dest, "CPF", "dest", 11, Presenca::Opcional);
    doc.consumidorCnpj = leitor.Digitos(dest, "CNPJ", "dest", 14, Presenca::Opcional);
    doc.consumidorNome = leitor.Texto(dest, "xNome", "dest", Presenca::Opcional);
}

void LeEntrega(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node entrega = infCFe.child("entrega");
    // The group as a whole is optional, but once it is there its main fields are mandatory.
    // Leaving early keeps doc.entrega without a value, which tells "no delivery" from an address.
    if (!entrega) {
        return;
    }
    Endereco endereco;
    endereco.logradouro = leitor.Texto(entrega, "xLgr", "entrega");
    endereco.numero = leitor.Texto(entrega, "nro", "entrega");
    endereco.complemento = leitor.Texto(entrega, "xCpl", "entrega", Presenca::Opcional);
    endereco.bairro = leitor.Texto(entrega, "xBairro", "entrega");
    endereco.municipio = leitor.Texto(entrega, "xMun", "entrega");
    endereco.uf = leitor.Texto(entrega, "UF", "entrega");
    doc.entrega = endereco;
}

Item LeItem(Leitor& leitor, pugi::xml_node det, size_t posicao) {
    // Messages name the item by its place in the file, counted from 1, because nItem itself may be
    // the bad field.
    const std::string prefixo = "det[" + std::to_string(posicao) + "]";
    Item item;
    const std::string numero(Apara(det.attribute("nItem").value()));
    // The order matters: std::stoi runs after the text is known to be digits and at most three of
    // them, so it cannot overflow. "501" gets as far as the last comparison and is refused there;
    // "0501" already fails on its length.
    if (!AllDigits(numero) || numero.size() > 3 || std::stoi(numero) < 1 ||
        std::stoi(numero) > static_cast<int>(maximoItens)) {
        leitor.Falha("Campo " + prefixo + "/@nItem invalido: esperado numero de 1 a 500");
    } else {
        item.numero = std::stoi(numero);
    }
    const std::string produto = prefixo + "/prod";
    const pugi::xml_node prod = leitor.Grupo(det, "prod", produto);
    item.codigo = leitor.Texto(prod, "cProd", produto);
    item.descricao = leitor.Texto(prod, "xProd", produto);
    item.unidade = leitor.Texto(prod, "uCom", produto);
    // The allowed decimals differ by field: exactly four for the quantity, two or three for the
    // unit price, and the default of exactly two for the amounts that follow.
    item.quantidade = leitor.Valor(prod, "qCom", produto, Presenca::Obrigatorio, 4, 4);
    item.valorUnitario = leitor.Valor(prod, "vUnCom", produto, Presenca::Obrigatorio, 2, 3);
    item.valorProduto = leitor.Valor(prod, "vProd", produto, Presenca::Obrigatorio);
    item.desconto = leitor.Valor(prod, "vDesc", produto, Presenca::Opcional);
    item.acrescimo = leitor.Valor(prod, "vOutro", produto, Presenca::Opcional);
    item.rateioDesconto = leitor.Valor(prod, "vRatDesc", produto, Presenca::Opcional);
    item.rateioAcrescimo = leitor.Valor(prod, "vRatAcr", produto, Presenca::Opcional);
    const std::string impostos = prefixo + "/imposto";
    // Neither imposto nor ISSQN is demanded. If one is missing, its null node makes the amounts
    // below read as zero.
    const pugi::xml_node imposto = det.child("imposto");
    item.tributos = leitor.Valor(imposto, "vItem12741", impostos, Presenca::Opcional);
    const pugi::xml_node issqn = imposto.child("ISSQN");
    item.deducaoIssqn = leitor.Valor(issqn, "vDeducISSQN", impostos + "/ISSQN", Presenca::Opcional);
    item.baseIssqn = leitor.Valor(issqn, "vBC", impostos + "/ISSQN", Presenca::Opcional);
    return item;
}

void LeItens(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    // Counts before building anything, so that a file with too many items is refused at the 501st
    // without one Item being made.
    size_t quantidade = 0;
    for ([[maybe_unused]] pugi::xml_node det : infCFe.children("det")) {
        if (++quantidade > maximoItens) {
            leitor.Falha("CF-e com mais de 500 itens (det): recusado");
            return;
        }
    }
    if (quantidade == 0) {
        leitor.Falha("Campo obrigatorio ausente: det (o CF-e nao tem itens)");
        return;
    }
    doc.itens.reserve(quantidade);
    for (pugi::xml_node det : infCFe.children("det")) {
        // The size before the insertion plus one is the position, so the first item is det[1].
        doc.itens.push_back(LeItem(leitor, det, doc.itens.size() + 1));
        // Stops at the first bad item, since the document is lost by then. A problem left by an
        // earlier group has the same effect after one item.
        if (leitor.Falhou()) {
            return;
        }
    }
}

void LeTotal(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node total = leitor.Grupo(infCFe, "total", "total");
    // Keeps both forms of the total: the number for arithmetic and the text as it stood in the
    // file.
    std::tie(doc.total, doc.totalTexto) =
        leitor.ValorComTexto(total, "vCFe", "total", Presenca::Obrigatorio);
    // Of the total group, a cancellation needs vCFe and nothing else, so the other amounts keep
    // their defaults.
    if (doc.cancelamento) {
        return;
    }
    const pugi::xml_node descAcr = total.child("DescAcrEntr");
    doc.descontoSubtotal =
        leitor.Valor(descAcr, "vDescSubtot", "total/DescAcrEntr", Presenca::Opcional);
    doc.acrescimoSubtotal =
        leitor.Valor(descAcr, "vAcresSubtot", "total/DescAcrEntr", Presenca::Opcional);
    // The presence of the element is tested first so that "not stated" stays distinct from a
    // stated zero. If the element is there but empty, Obrigatorio makes that a problem.
    if (total.child("vCFeLei12741")) {
        doc.tributosTotal = leitor.Valor(total, "vCFeLei12741", "total", Presenca::Obrigatorio);
    }
}

void LePagamentos(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node pgto = leitor.Grupo(infCFe, "pgto", "pgto");
    for (pugi::xml_node mp : pgto.children("MP")) {
        // The payments stored so far give the position, so the first one is reported as
        // pgto/MP[1].
        const std::string prefixo = "pgto/MP[" + std::to_string(doc.pagamentos.size() + 1) + "]";
        Pagamento pagamento;
        pagamento.codigo = leitor.Digitos(mp, "cMP", prefixo, 2);
        pagamento.valor = leitor.Valor(mp, "vMP", prefixo, Presenca::Obrigatorio);
        doc.pagamentos.push_back(pagamento);
    }
    // Without the group itself, Grupo has already named pgto as missing; this covers a group that
    // is present but has no payment in it.
    if (pgto && doc.pagamentos.empty()) {
        leitor.Falha("Campo obrigatorio ausente: pgto/MP");
    }
    doc.troco = leitor.Valor(pgto, "vTroco", "pgto", Presenca::Opcional);
}

void LeObservacoesFisco(pugi::xml_node pai, SatDocument& doc) {
    // Takes no Leitor because nothing here can fail: a missing attribute or xTexto leaves an empty
    // string, and a null parent has no children to go through.
    for (pugi::xml_node obs : pai.children("obsFisco")) {
        doc.observacoesFisco.push_back({Limpa(Apara(obs.attribute("xCampo").value()), false),
                                        Limpa(Apara(TextoDoElemento(obs.child("xTexto"))), false)});
    }
}

void LeInformacoesAdicionais(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    const pugi::xml_node infAdic = infCFe.child("infAdic");
    // Trimming comes before cleaning, so line breaks at either end are dropped while those between
    // lines are kept, each as '\n'.
    doc.observacoes = Limpa(Apara(TextoDoElemento(infAdic.child("infCpl"))), true);
    // The only free text that keeps its line breaks: without its limit, a file of line
    // breaks would become a receipt of millions of blank lines.
    if (Largura(doc.observacoes) > maximoObservacoes) {
        leitor.Falha("Campo infAdic/infCpl invalido: mais de 5000 caracteres");
    }
    // Up to layout 0.07 the notes sit in infAdic; from 0.08 directly under infCFe.
    LeObservacoesFisco(infAdic, doc);
    // children() sees direct children alone, so notes inside infAdic are not collected a second
    // time here. If both places hold notes, those of infAdic come first.
    LeObservacoesFisco(infCFe, doc);
}

void LeVenda(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    // The order of the calls decides which problem the operator sees when there are several, since
    // the first one found is kept.
    doc.chave = leitor.Chave(infCFe, "Id");
    LeIdentificacao(leitor, infCFe, doc);
    LeEmitente(leitor, infCFe, doc.emitente);
    LeConsumidor(leitor, infCFe, doc);
    LeEntrega(leitor, infCFe, doc);
    LeItens(leitor, infCFe, doc);
    LeTotal(leitor, infCFe, doc);
    LePagamentos(leitor, infCFe, doc);
    LeInformacoesAdicionais(leitor, infCFe, doc);
}

void LeCancelamento(Leitor& leitor, pugi::xml_node infCFe, SatDocument& doc) {
    doc.chave = leitor.Chave(infCFe, "Id");
    doc.chaveCancelada = leitor.Chave(infCFe, "chCanc");
    // In a cancellation, the date and time directly under infCFe belong to the sale being
    // cancelled; the cancellation's own are in ide and are read by LeIdentificacao. Items,
    // payments, delivery and notes are not read on this path.
    std::tie(doc.dataVenda, doc.horaVenda) = LeDataHora(leitor, infCFe, "infCFe");
    LeIdentificacao(leitor, infCFe, doc);
    LeEmitente(leitor, infCFe, doc.emitente);
    LeConsumidor(leitor, infCFe, doc);
    LeTotal(leitor, infCFe, doc);
}

bool TemDoctype(const pugi::xml_document& xml) {
    // A DOCTYPE stands beside the root element, so looking through the top level is enough. The
    // node exists in the tree because the parser was asked for it with parse_doctype.
    for (pugi::xml_node no : xml.children()) {
        if (no.type() == pugi::node_doctype) {
            return true;
        }
    }
    return false;
}

Leitura Erro(std::string mensagem) {
    return {std::nullopt, std::move(mensagem)};
}

std::string TamanhoExcedido() {
    // The figure is worked out from the limit, 4194304 / 1048576 = 4, so the message follows if
    // the constant changes to another whole number of megabytes.
    return "Arquivo XML grande demais: limite de " +
           std::to_string(tamanhoMaximoArquivo / (1024 * 1024)) + " MB";
}

// ---- The file ------------------------------------------------------------------

struct Arquivo {
    // An empty erro means success, even when conteudo is empty: a file without content is refused
    // later, by Interpreta.
    std::string conteudo;
    std::string erro;
};

std::string ErroAoAbrir(int codigo) {
    // Takes the errno value as an argument, so the caller hands it over before another system call
    // can change it. The common cases get a plain sentence, the others the system's own text.
    switch (codigo) {
    case ENOENT:
    case ENOTDIR:
        return "Arquivo XML nao encontrado";
    case EACCES:
    case EPERM:
        return "Sem permissao para ler o arquivo XML";
    default:
        return std::string("Nao foi possivel abrir o arquivo XML: ") + std::strerror(codigo);
    }
}

// The size is taken from the open file before reading, and the read stops at the cap
// even when the file grows meanwhile: a huge file never reaches memory.
Arquivo LeArquivo(const std::string& caminho) {
    if (caminho.empty()) {
        return {{}, "Caminho do arquivo XML vazio"};
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const UniqueFd arquivo(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (arquivo.Get() < 0) {
        return {{}, ErroAoAbrir(errno)};
    }
    // Asks the open descriptor, not the path, so the type and size belong to the very file that
    // will be read even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(arquivo.Get(), &info) != 0) {
        return {{}, ErroAoAbrir(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {{}, "O caminho indicado e uma pasta, nao um arquivo XML"};
    }
    // Turns away FIFOs, sockets and devices, whose st_size says nothing about how much a read
    // would deliver.
    if (!S_ISREG(info.st_mode)) {
        return {{}, "O caminho indicado nao e um arquivo comum"};
    }
    if (static_cast<uint64_t>(info.st_size) > tamanhoMaximoArquivo) {
        return {{}, TamanhoExcedido()};
    }
    std::string conteudo;
    conteudo.reserve(static_cast<size_t>(info.st_size) + 1);
    std::array<char, 65536> bloco;
    while (conteudo.size() <= tamanhoMaximoArquivo) {
        // Allows one byte beyond the limit, as proof that a file is too large. With exactly
        // 4194304 bytes read, the next request is for min(65536, 1) = 1 byte: end of file means
        // the size is allowed, while one more byte makes 4194305, ends the loop and is refused by
        // Interpreta.
        const size_t pedido = std::min(bloco.size(), tamanhoMaximoArquivo + 1 - conteudo.size());
        const ssize_t n = ::read(arquivo.Get(), bloco.data(), pedido);
        // A signal can interrupt the call before any data has come; that is no error, and the same
        // read is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return {{}, std::string("Erro ao ler o arquivo XML: ") + std::strerror(errno)};
        }
        if (n == 0) {
            break;
        }
        conteudo.append(bloco.data(), static_cast<size_t>(n));
    }
    return {std::move(conteudo), {}};
}

// Parses in place: the file's own buffer becomes the tree's text, with no second copy.
Leitura Interpreta(std::string& conteudo) {
    // Catches the file that grew while it was being read, which LeArquivo passes on with one byte
    // too many.
    if (conteudo.size() > tamanhoMaximoArquivo) {
        return Erro(TamanhoExcedido());
    }
    if (Apara(conteudo).empty()) {
        return Erro("Arquivo XML vazio");
    }
    // The tree points into conteudo and the parser overwrites it, so the buffer must stay alive
    // and unchanged while xml is in use, and its text is no longer the original XML afterwards.
    // The SatDocument holds strings of its own and depends on neither.
    pugi::xml_document xml;
    // parse_doctype only to see a DOCTYPE and refuse it; pugixml never loads external
    // entities nor expands declared ones.
    const pugi::xml_parse_result lido = xml.load_buffer_inplace(
        conteudo.data(), conteudo.size(),
        pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata);
    if (!lido) {
        return Erro(std::string("Arquivo nao e um XML valido: ") + lido.description() +
                    " (posicao " + std::to_string(lido.offset) + ")");
    }
    if (TemDoctype(xml)) {
        return Erro("XML com DOCTYPE recusado: DTD e entidades nao sao aceitas");
    }
    // Finds the root element past a declaration in front of it. If there were none, the null
    // node's empty name would fail the comparison below.
    const pugi::xml_node raiz = xml.document_element();
    const std::string nomeRaiz = raiz.name();
    if (nomeRaiz != "CFe" && nomeRaiz != "CFeCanc") {
        return Erro("XML nao e um CF-e SAT: a raiz deve ser CFe ou CFeCanc");
    }
    SatDocument doc;
    // Must be set before any group is read: LeIdentificacao uses it to decide on tpAmb and LeTotal
    // to know where to stop.
    doc.cancelamento = nomeRaiz == "CFeCanc";
    Leitor leitor;
    const pugi::xml_node infCFe = leitor.Grupo(raiz, "infCFe", "infCFe");
    // When infCFe is missing, Grupo has recorded it, and skipping the readers leads straight to
    // the failure return.
    if (infCFe) {
        doc.cancelamento ? LeCancelamento(leitor, infCFe, doc) : LeVenda(leitor, infCFe, doc);
    }
    // The one place where the collected problem becomes a refusal; the partly filled doc is
    // dropped here.
    if (leitor.Falhou()) {
        return Erro(leitor.Erro());
    }
    return {std::move(doc), {}};
}

} // namespace

Leitura LeDocumentoSatDeTexto(std::string_view conteudo) {
    // Checked before the copy, so that an oversized text is not duplicated just to be refused.
    if (conteudo.size() > tamanhoMaximoArquivo) {
        return Erro(TamanhoExcedido());
    }
    // Parsing in place writes into its buffer, which a string_view does not permit, so the text
    // needs a copy of its own.
    std::string copia(conteudo);
    return Interpreta(copia);
}

Leitura LeDocumentoSat(const std::string& caminho) {
    Arquivo arquivo = LeArquivo(caminho);
    if (!arquivo.erro.empty()) {
        return Erro(arquivo.erro);
    }
    // The string read from the file is handed over as it is and may be overwritten, because
    // nothing uses it after this call.
    return Interpreta(arquivo.conteudo);
}

} // namespace vaskor::sat
