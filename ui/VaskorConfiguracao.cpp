// SPDX-License-Identifier: MIT
// The folders the window reads, and the port kept in VASKOR.INI: shown when the window is
// activated, written when changed.

#include "ui/Vaskor.h"

#include "support/GlobalTools.h"
#include "support/IniFile.h"
#include "support/IntegerText.h"
#include "support/SettingsSearch.h"
#include "ui/ComboBox.h"

#include <QDir>

namespace {

// Run from the build tree, the program offers the examples of the source tree; installed,
// those installed with its documentation, found from its own folder whatever the prefix.
std::string pastaDeExemplosSat(const std::string& pastaDoPrograma) {
    const QDir programa(QString::fromStdString(pastaDoPrograma));
    const QString exemplos =
        programa.canonicalPath() == QDir(QStringLiteral(VASKOR_BUILD_PROGRAM_DIR)).canonicalPath()
            ? QStringLiteral(VASKOR_SOURCE_EXAMPLES_DIR)
            : programa.filePath(QStringLiteral(VASKOR_INSTALLED_EXAMPLES_DIR));
    return QDir::cleanPath(exemplos + QStringLiteral("/sat")).toStdString();
}

} // namespace

PastasConfiguracao PastasConfiguracao::DoSistema() {
    const std::string executavel = DiretorioExecutavel();
    return {executavel, DiretorioSistema(), DiretorioWindows(), pastaDeExemplosSat(executavel)};
}

std::string TForm1::LocalizaArquivoIni() const {
    return ::LocalizaArquivoIni(pastas_.executavel, pastas_.sistema, pastas_.windows);
}

void TForm1::FormActivate(QObject* /*Sender*/) {
    const IniFile configuracao(LocalizaArquivoIni());
    const std::string porta = configuracao.ReadString("Sistema", "Porta", "COM1");
    // A number outside the eight ports leaves no item selected.
    cboPorta->setCurrentIndex(StrToIntDef(Direita(porta, 1), 1) - 1);
}

void TForm1::cboPortaChange(QObject* /*Sender*/) {
    const IniFile configuracao(LocalizaArquivoIni());
    configuracao.WriteString("Sistema", "Porta", "COM" + std::to_string(cboPorta->ItemIndex() + 1));
}
