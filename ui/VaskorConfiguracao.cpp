// The port kept in VASKOR.INI: shown when the window is activated, written when changed.

#include "Vaskor.h"

#include "ComboBox.h"
#include "GlobalTools.h"
#include "ProfileFile.h"

PastasConfiguracao PastasConfiguracao::DoSistema() {
    return {DiretorioExecutavel(), DiretorioSistema(), DiretorioWindows()};
}

std::string TForm1::LocalizaArquivoIni() const {
    return ::LocalizaArquivoIni(pastas_.executavel, pastas_.sistema, pastas_.windows);
}

void TForm1::FormActivate(QObject* /*Sender*/) {
    const ProfileFile configuracao(LocalizaArquivoIni());
    const std::string porta = configuracao.ReadString("Sistema", "Porta", "COM1");
    // A number outside the eight ports leaves no item selected.
    cboPorta->setCurrentIndex(StrToIntDef(Direita(porta, 1), 1) - 1);
}

void TForm1::cboPortaChange(QObject* /*Sender*/) {
    const ProfileFile configuracao(LocalizaArquivoIni());
    configuracao.WriteString("Sistema", "Porta", "COM" + std::to_string(cboPorta->ItemIndex() + 1));
}
