// SPDX-License-Identifier: MIT
// A driver library with every entry point but the one the build leaves out
// (LEAVE_OUT_<name>): the program must refuse to start with it, even when the one
// missing is an entry point the window never calls.
#include "Vaskor_Declaracoes.h"

// Defines an entry point that takes one text, ignores it and returns 1, the result the window
// takes for success.
#define TEXT_ENTRY(name)                                                                           \
    int32_t name(const char*) {                                                                    \
        return 1;                                                                                  \
    }
// The same for an entry point without arguments; those with other parameter lists are written out
// below.
#define PLAIN_ENTRY(name)                                                                          \
    int32_t name(void) {                                                                           \
        return 1;                                                                                  \
    }

extern "C" {

// Inside extern "C" the functions keep their plain names in the library, so a program that looks
// them up by name can find them.
TEXT_ENTRY(Vaskor_EnviaBuffer)
#ifndef LEAVE_OUT_Vaskor_EnviaBufferTam
int32_t Vaskor_EnviaBufferTam(const char*, int32_t) {
    return 1;
}
#endif
int32_t Vaskor_EnviaBufferFormatado(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}
#ifndef LEAVE_OUT_Vaskor_ImprimeNegrito
// Only an entry point between such guards can be left out: LEAVE_OUT_Vaskor_ImprimeNegrito drops
// this one and keeps the rest. Leaving out another one needs a guard of its own round it, or the
// library comes out complete.
TEXT_ENTRY(Vaskor_ImprimeNegrito)
#endif
#ifndef LEAVE_OUT_Vaskor_ImprimeExpandido
TEXT_ENTRY(Vaskor_ImprimeExpandido)
#endif
int32_t Vaskor_AcionaGuilhotina(int32_t) {
    return 1;
}
PLAIN_ENTRY(Vaskor_AcionaGuilhotinaParcial)
PLAIN_ENTRY(Vaskor_AcionaGaveta)
int32_t Vaskor_ConfiguraCodigoBarras(int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasCODABAR)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasCODE128)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasCODE39)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasCODE93)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasEAN13)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasEAN8)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasITF)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasUPCA)
TEXT_ENTRY(Vaskor_ImprimeCodigoBarrasUPCE)
int32_t Vaskor_ImprimeCodigoBarrasQRCODE(int32_t, int32_t, const char*) {
    return 1;
}
int32_t Vaskor_ImprimeImagem(const char*, int32_t) {
    return 1;
}
PLAIN_ENTRY(Vaskor_VerificaOnLine)
PLAIN_ENTRY(Vaskor_VerificaFimPapel)
PLAIN_ENTRY(Vaskor_VerificaPoucoPapel)
PLAIN_ENTRY(Vaskor_VerificaEstadoGaveta)
TEXT_ENTRY(Vaskor_ImprimeCupomSATCompleto)
TEXT_ENTRY(Vaskor_ImprimeCupomSATResumido)
TEXT_ENTRY(Vaskor_ImprimeDanfeNFCeCompleto)
TEXT_ENTRY(Vaskor_ImprimeDanfeNFCeResumido)
TEXT_ENTRY(Vaskor_ImprimeReceiptLine)
int32_t Vaskor_RetornoImpressora(char*) {
    // The buffer is left as the caller filled it, so no reply text comes with the 1.
    return 1;
}

} // extern "C"
