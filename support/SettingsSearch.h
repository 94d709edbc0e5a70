// SPDX-License-Identifier: MIT
#pragma once
// Where VASKOR.INI is looked for: beside the executable, in the system's settings folders
// (GlobalTools.h), then in the install's own configuration folder.

#include <string>
#include <vector>

// The folder holding the running executable, without a trailing slash.
std::string DiretorioExecutavel();

// The configuration folder of the install an executable in this folder belongs to, as
// cmake --install lays it out: PREFIX/etc for PREFIX/bin (/etc for /usr/bin); empty for a
// folder that is no install's bin.
std::string DiretorioConfiguracaoInstalacao(const std::string& pastaExecutavel);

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
