/* SPDX-License-Identifier: MIT */
#ifndef VASKOR_DECLARACOES_H
#define VASKOR_DECLARACOES_H
/*
 * The entry points of the printer driver library libVaskor_Framework.so.
 *
 * Texts are NUL-terminated UTF-8 (bytes that are not valid UTF-8 are read as
 * Windows-1252) and are only read during the call. Unless said otherwise an entry
 * point returns 1 once the port has passed every byte on, 0 when the printer could not
 * be reached (port not opened or held by another program, write failed or timed out,
 * peer closed) and -1 for an invalid argument or data that cannot be encoded or would
 * not fit on the paper, in which case nothing is sent. Text is never refused for its
 * characters: one the code table lacks prints as '?', the call still returns 1, and the
 * reply names such characters and the tables that have them ("'ã' impresso como ? em
 * PC437 (existe em PC850, PC860)"). After every call, Vaskor_RetornoImpressora gives a
 * short text that says what happened.
 *
 * The port is not an argument: every call takes it from VASKOR.INI (read again when the
 * file changes). A serial or USB port is the call's alone while it lasts. No signal
 * (SIGPIPE included) and no exception leaves an entry point. Calls may come from several
 * threads; they reach the printer one at a time.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VASKOR_FRAMEWORK_BUILD)
#define VASKOR_API __attribute__((visibility("default")))
#else
#define VASKOR_API
#endif

/* Plain text up to the terminating NUL, in the code table last selected (PC437 until one
 * is); text with characters above 0x7F selects that table itself, since the printer's may
 * have changed meanwhile. Bytes below 0x80 (line ends, commands) pass unchanged. texto may
 * not be null. */
VASKOR_API int32_t Vaskor_EnviaBuffer(const char* texto);
/* Exactly tamanho bytes of dados, NULs included. */
VASKOR_API int32_t Vaskor_EnviaBufferTam(const char* dados, int32_t tamanho);
/* Text in code table 0 (PC437), 2 (PC850) or 3 (PC860) with each attribute 0 or 1;
 * normal print is restored afterwards. reservado is ignored. */
VASKOR_API int32_t Vaskor_EnviaBufferFormatado(const char* texto, int32_t tabela, int32_t reservado,
                                               int32_t sublinhado, int32_t expandido,
                                               int32_t negrito);
VASKOR_API int32_t Vaskor_ImprimeNegrito(const char* texto);
VASKOR_API int32_t Vaskor_ImprimeExpandido(const char* texto);

/* Feeds to the cutter, then cuts: modo 1 full, 0 partial. */
VASKOR_API int32_t Vaskor_AcionaGuilhotina(int32_t modo);
VASKOR_API int32_t Vaskor_AcionaGuilhotinaParcial(void);
VASKOR_API int32_t Vaskor_AcionaGaveta(void);

/* Bar height in dots, module width (2 to 6 dots; 3 until set), HRI position (0 none,
 * 1 above, 2 below, 3 both) and HRI font (0 A, 1 B). Values out of range are brought to
 * the nearest valid one. */
VASKOR_API int32_t Vaskor_ConfiguraCodigoBarras(int32_t altura, int32_t largura, int32_t posicaoHri,
                                                int32_t fonteHri, int32_t reservado);
/* Each barcode sends the module width it was checked with. Symbols wider than the paper
 * ([Impressora] PontosLinha; without it Colunas: 48 is 576 dots, 42 and 32 are 384) give
 * -1 and a reply that names the widest module that fits; ITF, CODE39 and CODABAR are
 * measured with their wide bars three times the narrow ones, the widest ratio printers
 * draw. CODE128 data starts with a code set ({A, {B or {C; without one, set C for an even
 * run of digits, else set B);
 * UPC-E takes number system 0 only; CODE39 may carry its * start and stop. */
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasCODABAR(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasCODE128(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasCODE39(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasCODE93(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasEAN13(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasEAN8(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasITF(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasUPCA(const char* dados);
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasUPCE(const char* dados);
/* QR Code model 2: error correction by number, 48 L (7 % of the symbol can be restored),
 * 49 M (15 %), 50 Q (25 %) or 51 H (30 %), and module size 1 to 16 dots; another number
 * gives -1. A symbol wider than the paper with its quiet zone gives -1 and names the
 * largest module size that fits. */
VASKOR_API int32_t Vaskor_ImprimeCodigoBarrasQRCODE(int32_t correcaoErro, int32_t tamanhoModulo,
                                                    const char* dados);

/* A PNG or JPEG picture (a logo, a photograph) from the file at caminho, largura dots
 * across (0: its own width, at most the paper's), centred on the paper and printed in
 * black and white dots that keep its tones. -1, with nothing sent, for a file that is not a
 * readable PNG or JPEG, a largura that is negative or wider than the paper ([Impressora]
 * PontosLinha; without it Colunas: 48 is 576 dots, 42 and 32 are 384), a picture larger than
 * 30000 pixels a side or 30 million pixels, or one that would print taller than 16000 dots
 * (2 m). A file printed again unchanged is not decoded again. */
VASKOR_API int32_t Vaskor_ImprimeImagem(const char* caminho, int32_t largura);

/* Status: 1 or 2 from the printer's answer; 0 when there is none (no port, no reply in
 * TempoResposta, or a first byte back that is no status answer: another kind of device, or
 * a serial line at the wrong speed, which the reply says with the bytes it sent). */
VASKOR_API int32_t Vaskor_VerificaOnLine(void);       /* 1 on line, 2 off line */
VASKOR_API int32_t Vaskor_VerificaFimPapel(void);     /* 1 paper present, 2 paper end */
VASKOR_API int32_t Vaskor_VerificaPoucoPapel(void);   /* 1 paper OK, 2 paper near end */
VASKOR_API int32_t Vaskor_VerificaEstadoGaveta(void); /* 1 drawer closed, 2 drawer open */

/* Fiscal receipts from the XML file at caminho (not null), laid out for [Impressora]
 * Colunas and PontosLinha, each cut. A file that is no printable document of the kind gives
 * -1, nothing is sent, and the reply says why in one line. */
/* The CF-e-SAT extract, complete or summarised (without the item lines). Given an NFC-e,
 * they print its DANFE as Vaskor_ImprimeDanfeNFCeCompleto and ...Resumido do, so that
 * every program that prints CF-e-SAT prints NFC-e too. */
VASKOR_API int32_t Vaskor_ImprimeCupomSATCompleto(const char* caminho);
VASKOR_API int32_t Vaskor_ImprimeCupomSATResumido(const char* caminho);
/* The DANFE NFC-e (model 65) of an authorised nfeProc (cStat 100 or 150) or of a bare NFe
 * issued in off-line contingency (tpEmis 9), with its QR Code. Pending authorisation it is
 * marked so and printed in [Impressora] ViasContingencia copies (2 unless set to 1). A
 * CF-e gives -1 and a reply that names the SAT entry points. */
VASKOR_API int32_t Vaskor_ImprimeDanfeNFCeCompleto(const char* caminho);
/* The summarised DANFE, without the item lines; a contingency DANFE keeps them, as the
 * contingency rules ask. */
VASKOR_API int32_t Vaskor_ImprimeDanfeNFCeResumido(const char* caminho);

/* A ReceiptLine document (the receipt markdown of the receiptline package) in documento,
 * UTF-8 text (not null): columns, decorations, rules, ruled tables, barcodes, QR Codes and
 * base64 PNG pictures, laid out in [Impressora] Colunas characters as the receiptline
 * package lays them out, and cut. A document above 1 MiB, that is not UTF-8, whose
 * properties do not parse, or whose picture or code does not fit the paper gives -1,
 * nothing is sent, and the reply names the line and what is wrong. Its {command:} bytes
 * are sent only with [Impressora] ReceiptLineComandos=sim. */
VASKOR_API int32_t Vaskor_ImprimeReceiptLine(const char* documento);

/* Copies the reply text of the last call this thread made into buffer (room for 200
 * bytes of UTF-8 and the terminating NUL); each thread has its own, so the calls of other
 * threads never change it. A null buffer is ignored. Returns 1. */
VASKOR_API int32_t Vaskor_RetornoImpressora(char* buffer);

#ifdef __cplusplus
}
#endif

#endif
