// SPDX-License-Identifier: MIT
#pragma once
// Small text and folder helpers shared by the program and the driver library.
// Texts are 8-bit strings; widths and counts are characters (bytes).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string CompletaCaracter(std::string_view texto, char preenchimento, int32_t largura);
std::string CompletaEspacos(std::string_view texto, int32_t largura);
std::string Direita(std::string_view texto, int32_t quantidade);
std::string CentralizaCaracter(std::string_view texto, char preenchimento, int32_t largura);
std::string Centraliza(std::string_view texto, int32_t largura);

// The two folders searched for settings after the executable's own.
std::string DiretorioSistema();
std::string DiretorioWindows();

// The folder holding the running executable, without a trailing slash.
std::string DiretorioExecutavel();

// The configuration folder of the install an executable in this folder belongs to, as
// cmake --install lays it out: PREFIX/etc for PREFIX/bin (/etc for /usr/bin); empty for a
// folder that is no install's bin.
std::string DiretorioConfiguracaoInstalacao(const std::string& pastaExecutavel);

// Integer conversion with a default, as operators type numbers into edit boxes:
// leading blanks, an optional sign, decimal digits or hexadecimal after "$", "x",
// "X", "0x" or "0X". Anything else, or a decimal outside 32 bits, gives the default.
int32_t StrToIntDef(std::string_view texto, int32_t padrao);

// Every folder searched for VASKOR.INI, in order and each once: the executable's, the
// system folder, the Windows folder, then the install's own configuration folder.
std::vector<std::string> PastasArquivoIni(const std::string& pastaExecutavel,
                                          const std::string& pastaSistema,
                                          const std::string& pastaWindows);
std::vector<std::string> PastasArquivoIni(); // those of the running program

// VASKOR.INI in the folder.
std::string CaminhoArquivoIni(const std::string& pasta);

// Full path of VASKOR.INI: in the first folder that holds one, else in the first folder.
std::string LocalizaArquivoIni(const std::vector<std::string>& pastas);
std::string LocalizaArquivoIni(const std::string& pastaExecutavel, const std::string& pastaSistema,
                               const std::string& pastaWindows);
std::string LocalizaArquivoIni();
