// SPDX-License-Identifier: MIT
#include "ui/Simbologias.h"

#include "Vaskor_Declaracoes.h"
#include "support/BarcodeSamples.h"

#include <array>

namespace {

// Holds one row for each symbology and looks it up by item index, so the order of the rows is part
// of the contract: QRCODE must stay at index 7, the value of kIndiceQRCode. A null function
// pointer marks the row that needs a call of another form, and it also decides which sample is
// given.
constexpr std::array<Simbologia, 10> kSimbologias{{
    {"CODABAR", "Vaskor_ImprimeCodigoBarrasCODABAR", Vaskor_ImprimeCodigoBarrasCODABAR},
    {"CODE128", "Vaskor_ImprimeCodigoBarrasCODE128", Vaskor_ImprimeCodigoBarrasCODE128},
    {"CODE39", "Vaskor_ImprimeCodigoBarrasCODE39", Vaskor_ImprimeCodigoBarrasCODE39},
    {"CODE93", "Vaskor_ImprimeCodigoBarrasCODE93", Vaskor_ImprimeCodigoBarrasCODE93},
    {"EAN13", "Vaskor_ImprimeCodigoBarrasEAN13", Vaskor_ImprimeCodigoBarrasEAN13},
    {"EAN8", "Vaskor_ImprimeCodigoBarrasEAN8", Vaskor_ImprimeCodigoBarrasEAN8},
    {"ITF", "Vaskor_ImprimeCodigoBarrasITF", Vaskor_ImprimeCodigoBarrasITF},
    {"QRCODE", "Vaskor_ImprimeCodigoBarrasQRCODE", nullptr},
    {"UPCA", "Vaskor_ImprimeCodigoBarrasUPCA", Vaskor_ImprimeCodigoBarrasUPCA},
    {"UPCE", "Vaskor_ImprimeCodigoBarrasUPCE", Vaskor_ImprimeCodigoBarrasUPCE},
}};

} // namespace

std::optional<Simbologia> SimbologiaDoIndice(int indice) {
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (indice < 0 || indice >= static_cast<int>(kSimbologias.size())) {
        return std::nullopt;
    }
    // The caller gets a copy, whose text pointers stay valid because they point to string
    // literals.
    return kSimbologias[static_cast<std::size_t>(indice)];
}

std::string AmostraDe(const Simbologia& simbologia) {
    return simbologia.imprime ? std::string(vaskor::LinearBarcodeSample(simbologia.nome))
                              : vaskor::QrCodeSample();
}
