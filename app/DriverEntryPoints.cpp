// SPDX-License-Identifier: MIT
// Every entry point of the driver library, referenced here so that the loader binds all of
// them when the program starts: a library that lacks one, even one the window never
// calls, stops the program before any window opens.
#include "Vaskor_Declaracoes.h"

#include <array>

namespace {

using EntryPoint = const void*;

template <class... Functions> std::array<EntryPoint, sizeof...(Functions)> table(Functions*... f) {
    return {reinterpret_cast<EntryPoint>(f)...};
}

[[gnu::used]] const auto kEntryPoints = table(
    Vaskor_EnviaBuffer, Vaskor_EnviaBufferTam, Vaskor_EnviaBufferFormatado, Vaskor_ImprimeNegrito,
    Vaskor_ImprimeExpandido, Vaskor_AcionaGuilhotina, Vaskor_AcionaGuilhotinaParcial,
    Vaskor_AcionaGaveta, Vaskor_ConfiguraCodigoBarras, Vaskor_ImprimeCodigoBarrasCODABAR,
    Vaskor_ImprimeCodigoBarrasCODE128, Vaskor_ImprimeCodigoBarrasCODE39,
    Vaskor_ImprimeCodigoBarrasCODE93, Vaskor_ImprimeCodigoBarrasEAN13,
    Vaskor_ImprimeCodigoBarrasEAN8, Vaskor_ImprimeCodigoBarrasITF, Vaskor_ImprimeCodigoBarrasUPCA,
    Vaskor_ImprimeCodigoBarrasUPCE, Vaskor_ImprimeCodigoBarrasQRCODE, Vaskor_ImprimeImagem,
    Vaskor_VerificaOnLine, Vaskor_VerificaFimPapel, Vaskor_VerificaPoucoPapel,
    Vaskor_VerificaEstadoGaveta, Vaskor_ImprimeCupomSATCompleto, Vaskor_ImprimeCupomSATResumido,
    Vaskor_ImprimeDanfeNFCeCompleto, Vaskor_ImprimeDanfeNFCeResumido, Vaskor_ImprimeReceiptLine,
    Vaskor_RetornoImpressora);

static_assert(std::tuple_size_v<decltype(kEntryPoints)> == 30);

} // namespace
