#pragma once
// The CF-e-SAT document as the extract needs it: an authorised sale (CFe) or a
// cancellation (CFeCanc), read from the XML file and checked field by field.
// Every text is valid UTF-8 without control characters (infCpl keeps its line breaks).

#include "SatFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace vaskor::sat {

struct Endereco {
    std::string logradouro, numero, complemento, bairro, municipio, uf, cep;
};

struct Emitente {
    std::string cnpj, nome, fantasia, ie, im;
    Endereco endereco; // uf from cUF
};

struct Item {
    int numero = 0;
    std::string codigo, descricao, unidade;
    Decimal quantidade, valorUnitario, valorProduto;
    // Optional amounts are zero when absent.
    Decimal desconto, acrescimo, rateioDesconto, rateioAcrescimo, tributos;
    Decimal deducaoIssqn, baseIssqn;
};

struct Pagamento {
    std::string codigo; // cMP
    Decimal valor;
};

struct ObservacaoFisco {
    std::string campo, texto;
};

struct SatDocument {
    bool cancelamento = false;
    std::string chave;                // the document's own 44 digits
    std::string chaveCancelada;       // CFeCanc: the sale it cancels
    std::string dataVenda, horaVenda; // CFeCanc: the cancelled sale's dEmi/hEmi
    bool ambienteTeste = false;
    std::string serieSat, numeroCfe, data, hora, assinaturaQrCode;
    Emitente emitente;
    std::string consumidorCpf, consumidorCnpj, consumidorNome;
    std::optional<Endereco> entrega;
    std::vector<Item> itens;
    std::string totalTexto; // vCFe as written, for the QR Code
    Decimal total, descontoSubtotal, acrescimoSubtotal;
    std::optional<Decimal> tributosTotal; // vCFeLei12741
    std::vector<Pagamento> pagamentos;
    Decimal troco;
    std::string observacoes; // infCpl, lines separated by '\n'
    std::vector<ObservacaoFisco> observacoesFisco;

    std::string ConsumidorDocumento() const {
        return consumidorCpf.empty() ? consumidorCnpj : consumidorCpf;
    }
};

struct Leitura {
    std::optional<SatDocument> documento;
    std::string erro; // reply text when documento is empty
};

constexpr size_t tamanhoMaximoArquivo = 4 * 1024 * 1024;
constexpr size_t maximoItens = 500;

// Reads and checks the file. The size is checked before anything is read, DTDs are refused.
Leitura LeDocumentoSat(const std::string& caminho);
// The same checks on a document already in memory (size included).
Leitura LeDocumentoSatDeTexto(std::string_view conteudo);

} // namespace vaskor::sat
