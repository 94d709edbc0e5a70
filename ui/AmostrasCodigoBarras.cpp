/*
 * Pairs each barcode index with a function name, the driver function that prints it and a sample
 * text, and builds the longer QR Code sample. A caller looks up a row by index, then passes it to
 * AmostraDe for its text. The QR Code row has neither function nor sample, so its text comes from
 * AmostraQRCode, and its function must be checked for null before a call.
 */
#include "AmostrasCodigoBarras.h"

#include "Vaskor_Declaracoes.h"

#include <QByteArray>
#include <array>

namespace {

// CODABAR carries its start and stop characters; EAN and UPC samples leave out the check digit.
constexpr std::array<Simbologia, 10> kSimbologias{{
    {"Vaskor_ImprimeCodigoBarrasCODABAR", Vaskor_ImprimeCodigoBarrasCODABAR, "A123456789D"},
    {"Vaskor_ImprimeCodigoBarrasCODE128", Vaskor_ImprimeCodigoBarrasCODE128, "{BQuelbarn"},
    {"Vaskor_ImprimeCodigoBarrasCODE39", Vaskor_ImprimeCodigoBarrasCODE39, "1234567890"},
    {"Vaskor_ImprimeCodigoBarrasCODE93", Vaskor_ImprimeCodigoBarrasCODE93, "1234567890"},
    {"Vaskor_ImprimeCodigoBarrasEAN13", Vaskor_ImprimeCodigoBarrasEAN13, "789123456789"},
    {"Vaskor_ImprimeCodigoBarrasEAN8", Vaskor_ImprimeCodigoBarrasEAN8, "1234567"},
    {"Vaskor_ImprimeCodigoBarrasITF", Vaskor_ImprimeCodigoBarrasITF, "1234567890"},
    {"Vaskor_ImprimeCodigoBarrasQRCODE", nullptr, nullptr},
    {"Vaskor_ImprimeCodigoBarrasUPCA", Vaskor_ImprimeCodigoBarrasUPCA, "12345678901"},
    {"Vaskor_ImprimeCodigoBarrasUPCE", Vaskor_ImprimeCodigoBarrasUPCE, "123456"},
}};

// 256 bytes of signature give 344 Base64 characters ending in "==".
std::string assinaturaBase64() {
    QByteArray assinatura(256, '\0');
    for (int i = 0; i < assinatura.size(); ++i) {
        // A fixed pattern, so the sample is the same on every run: 11, 48, 85 and so on, wrapping
        // at 256 (i = 7 gives 270, stored as 14).
        assinatura[i] = static_cast<char>((i * 37 + 11) % 256);
    }
    return assinatura.toBase64().toStdString();
}

} // namespace

std::optional<Simbologia> SimbologiaDoIndice(int indice) {
    // Checked while still signed: cast to size_t, -1 would become a huge index.
    if (indice < 0 || indice >= static_cast<int>(kSimbologias.size())) {
        return std::nullopt;
    }
    return kSimbologias[static_cast<std::size_t>(indice)];
}

std::string AmostraDe(const Simbologia& simbologia) {
    return simbologia.amostra ? simbologia.amostra : AmostraQRCode();
}

std::string AmostraQRCode() {
    const std::string chaveDeAcesso = "35150811111111111111591234567890001672668828";
    const std::string dataHoraEmissao = "20150812101500";
    const std::string valorTotal = "6.05";
    const std::string cpfConsumidor = "12345678909";
    // Base64 has no "|", so the four bars still part the five fields clearly.
    return chaveDeAcesso + "|" + dataHoraEmissao + "|" + valorTotal + "|" + cpfConsumidor + "|" +
           assinaturaBase64();
}
