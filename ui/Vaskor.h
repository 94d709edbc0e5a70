// SPDX-License-Identifier: MIT
#pragma once
// The program's one window: the printer test panel and the handlers of its controls. Its
// members are defined in Vaskor.cpp and in the VaskorXxx.cpp files named for each job.

#include <QMessageBox>
#include <QWidget>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class ComboBox;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// The three folders searched for VASKOR.INI, in order, and the example CF-e-SAT documents.
struct PastasConfiguracao {
    std::string executavel;
    std::string sistema;
    std::string windows;
    std::string exemplosSat; // where the SAT dialog first opens, when the folder exists

    static PastasConfiguracao DoSistema();
};

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(PastasConfiguracao pastas = PastasConfiguracao::DoSistema(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, each also found by its objectName, which is the field's name.
    QGroupBox* grpParametros;
    QGroupBox* GroupBox2;
    QCheckBox* RBNegrito;
    QCheckBox* RBExpandido;
    QCheckBox* RBSublinhado;
    QPushButton* cmdEnviar;
    QLineEdit* txtImpressao;
    RadioGroup* rdgCodigoBarra;
    QPushButton* cmdImprimeCodBarras;
    QGroupBox* GroupBox1;
    QLineEdit* edtCodigoBarras;
    QPushButton* cmdDefaultMinimo;
    QPushButton* cmdCarregarDefault;
    ComboBox* cboPorta;
    QLineEdit* edtLargura;
    QLineEdit* edtAltura;
    QLabel* Label1;
    QLabel* Label2;
    RadioGroup* rdgGuilhotina;
    QLabel* Label4;
    QLineEdit* edtPosCodBarras;
    QLabel* Label5;
    QLineEdit* edtFonteCodBarra;
    QGroupBox* GroupBox3;
    QPushButton* cmdLeInfo;
    QLabel* lblOnLine;
    QLabel* lblFimdePapel;
    QLabel* lblPoucoPapel;
    QPushButton* cmdEncerrar;
    QGroupBox* GroupBox4;
    QLineEdit* edtErrorCorrection;
    QLineEdit* edtQRCodeSize;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* cmdGuilhotina;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QFileDialog* OpenDialog1;
    QLabel* lblGaveta;
    QPushButton* cmdAcionaGaveta;
    ComboBox* cboCodePage;

    // Event handlers; Sender is the control that raised the event.
    void cmdEnviarClick(QObject* Sender);
    void cmdImprimeCodBarrasClick(QObject* Sender);
    void cmdCarregarDefaultClick(QObject* Sender);
    void FormActivate(QObject* Sender);
    void cboPortaChange(QObject* Sender);
    void cmdLeInfoClick(QObject* Sender);
    void cmdEncerrarClick(QObject* Sender);
    void cmdGuilhotinaClick(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void cmdAcionaGavetaClick(QObject* Sender);

    void Demo_AcionaGuilhotina();
    void Analisa_Retorno(int32_t Retorno);
    void Imprime_Titulo(const std::string& Titulo);
    std::string LocalizaArquivoIni() const;

    // The text of the failure message, CRs included, as Analisa_Retorno shows it.
    static std::string MensagemFalha(int32_t retorno, std::string_view resposta);

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    using Handler = void (TForm1::*)(QObject*);

    void criaParametros();
    void criaCodigoBarras();
    void criaInformacoes();
    void criaQRCode();
    void criaBotoesDaJanela();
    void poeDicasDosCodigos();
    void defineOrdemDeTabulacao();
    void ligaEventos();
    void desenhaTitulosNaMoldura();
    void ligaClique(QPushButton* botao, Handler handler);

    // Runs a handler; an error escaping it is shown to the operator here, and only here.
    void Executa(Handler handler, QObject* sender);

    QString PastaInicialSat() const;
    bool ImprimeQRCode();
    // Sends a text as it stands; a failure is reported.
    void Envia(const char* texto);
    // What follows a printed text or barcode: a feed block, then the cut chosen.
    void AvancaEAcionaGuilhotina();
    void MostraMensagem(const std::string& texto);
    // A modal box with the application's title; the answer is the button pressed.
    int Caixa(QMessageBox::Icon icone, const QString& texto, QMessageBox::StandardButtons botoes);

    PastasConfiguracao pastas_;
    QString pastaUltimoSat_; // where the SAT file dialog opens next
    // The failure messages shown during the handler now running.
    std::set<std::string> falhasMostradas_;
    bool jaExibida_ = false;
};
