#include "Vaskor.h"

#include "Simbologias.h"
#include "ComboBox.h"
#include "GlobalTools.h"
#include "InlineTitleStyle.h"
#include "ProfileFile.h"
#include "RadioGroup.h"
#include "Vaskor_Declaracoes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <array>
#include <exception>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kFimDeLinha = "\r\n";
constexpr const char* kBlocoDeAvanco = "\r\n\r\n\r\n\r\n";
constexpr QSize kTamanhoExterno(723, 544);

constexpr int kCorteTotal = 1;
constexpr int kCorteParcial = 2;

const QColor kPreto(0, 0, 0);
const QColor kVerde(0, 128, 0);
const QColor kVermelho(255, 0, 0);

// The layout's pixel sizes were made for MS Sans Serif. Where it is missing, the platform's
// sans at its semi-condensed width takes about the same room, so every caption still fits.
QFont fonteDaJanela() {
    const QString classica = QStringLiteral("MS Sans Serif");
    QFont fonte(classica);
    if (!QFontDatabase::families().contains(classica)) {
        fonte = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        fonte.setStretch(QFont::SemiCondensed);
    }
    fonte.setPixelSize(11);
    return fonte;
}

// Bold is set alone, so family and size still come from the container.
void negrito(QWidget* controle) {
    QFont fonte;
    fonte.setBold(true);
    controle->setFont(fonte);
}

template <class Controle, class... Argumentos>
Controle* cria(QWidget* pai, const char* nome, QRect area, Argumentos&&... argumentos) {
    auto* controle = new Controle(std::forward<Argumentos>(argumentos)..., pai);
    controle->setObjectName(QString::fromLatin1(nome));
    controle->setGeometry(area);
    return controle;
}

QGroupBox* grupo(QWidget* pai, const char* nome, QRect area, const QString& titulo) {
    auto* controle = cria<QGroupBox>(pai, nome, area, titulo);
    negrito(controle);
    return controle;
}

QPushButton* botao(QWidget* pai, const char* nome, QRect area, const QString& titulo) {
    auto* controle = cria<QPushButton>(pai, nome, area, titulo);
    negrito(controle);
    return controle;
}

QCheckBox* caixaDeMarcar(QWidget* pai, const char* nome, QRect area, const QString& titulo) {
    auto* controle = cria<QCheckBox>(pai, nome, area, titulo);
    negrito(controle);
    controle->setCursor(Qt::PointingHandCursor);
    return controle;
}

// Labels size themselves to their text.
void escreve(QLabel* rotulo, const QString& texto) {
    rotulo->setText(texto);
    rotulo->adjustSize();
}

void escreve(QLabel* rotulo, const QString& texto, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
    escreve(rotulo, texto);
}

QLabel* rotulo(QWidget* pai, const char* nome, QPoint posicao, const QString& texto) {
    auto* controle = cria<QLabel>(pai, nome, QRect(posicao, QSize(0, 0)), texto);
    escreve(controle, texto);
    return controle;
}

int32_t marcado(const QCheckBox* caixa) {
    return caixa->isChecked() ? 1 : 0;
}

// Numbers typed by the operator, with the field's default when the text is not one.
int32_t numero(const QLineEdit* campo, int32_t padrao) {
    return StrToIntDef(campo->text().toStdString(), padrao);
}

// The character code table numbers of PC437, PC850 and PC860.
int32_t tabelaDeCaracteres(int indiceSelecionado) {
    switch (indiceSelecionado) {
    case 0:
        return 0;
    case 1:
        return 2;
    default:
        return 3;
    }
}

// Blanks and control characters around the library's reply, its terminator included.
std::string_view aparaBrancos(std::string_view texto) {
    const auto branco = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!texto.empty() && branco(texto.front())) {
        texto.remove_prefix(1);
    }
    while (!texto.empty() && branco(texto.back())) {
        texto.remove_suffix(1);
    }
    return texto;
}

struct LinhaDeEstado {
    QLabel* TForm1::*rotulo;
    int32_t (*consulta)();
    const char* resposta1; // shown in green
    const char* resposta2; // shown in red
};

const std::array<LinhaDeEstado, 4> kLinhasDeEstado{{
    {&TForm1::lblOnLine, Vaskor_VerificaOnLine, "On Line", "Off Line"},
    {&TForm1::lblFimdePapel, Vaskor_VerificaFimPapel, "Papel OK", "Fim de papel"},
    {&TForm1::lblPoucoPapel, Vaskor_VerificaPoucoPapel, "Papel OK", "Pouco Papel"},
    {&TForm1::lblGaveta, Vaskor_VerificaEstadoGaveta, "Gaveta Fechada", "Gaveta Aberta"},
}};

} // namespace

PastasConfiguracao PastasConfiguracao::DoSistema() {
    return {DiretorioExecutavel(), DiretorioSistema(), DiretorioWindows()};
}

TForm1::TForm1(PastasConfiguracao pastas, QWidget* parent)
    : QWidget(parent), pastas_(std::move(pastas)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Programa de Teste - Vaskor.dll 12/08/2015"));
    setFont(fonteDaJanela());
    resize(kTamanhoExterno);

    criaParametros();
    criaCodigoBarras();
    criaInformacoes();
    criaQRCode();
    criaBotoesDaJanela();
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    defineOrdemDeTabulacao();
    ligaEventos();
    desenhaTitulosNaMoldura();
}

// The controls are destroyed after the window's own data, and may still signal then (the
// port box takes the item its text names as it loses the focus): no handler may run.
TForm1::~TForm1() {
    for (QObject* controle : findChildren<QObject*>()) {
        controle->disconnect(this);
    }
}

// Created after the group boxes, so that it is also released after them.
void TForm1::desenhaTitulosNaMoldura() {
    auto* estilo = new InlineTitleStyle;
    estilo->setParent(this);
    for (QGroupBox* grupo :
         {grpParametros, GroupBox2, static_cast<QGroupBox*>(rdgGuilhotina),
          static_cast<QGroupBox*>(rdgCodigoBarra), GroupBox1, GroupBox3, GroupBox4}) {
        grupo->setStyle(estilo);
    }
}

void TForm1::criaParametros() {
    grpParametros = grupo(this, "grpParametros", {8, 8, 489, 225}, "Parametros de Impressao");
    txtImpressao =
        cria<QLineEdit>(grpParametros, "txtImpressao", {16, 24, 297, 21}, "Teste de impressao");
    GroupBox2 = grupo(grpParametros, "GroupBox2", {14, 56, 299, 89}, "Formatação");
    RBNegrito = caixaDeMarcar(GroupBox2, "RBNegrito", {11, 23, 78, 15}, "Negrito");
    RBExpandido = caixaDeMarcar(GroupBox2, "RBExpandido", {123, 23, 86, 16}, "Expandido");
    RBSublinhado = caixaDeMarcar(GroupBox2, "RBSublinhado", {11, 50, 94, 17}, "Sublinhado");
    cboCodePage = cria<ComboBox>(
        GroupBox2, "cboCodePage", {120, 48, 169, 21},
        QStringList{"PC437: EUA e Europa", "PC850, Multilingual", "PC860, Portugues"});
    cboCodePage->setCurrentIndex(2);
    cmdEnviar = botao(grpParametros, "cmdEnviar", {16, 152, 130, 50}, "Enviar");
    cboPorta =
        cria<ComboBox>(grpParametros, "cboPorta", {328, 24, 145, 21},
                       QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"});
    cboPorta->setCurrentIndex(0);
    rdgGuilhotina =
        cria<RadioGroup>(grpParametros, "rdgGuilhotina", {328, 56, 145, 89}, "Guilhotina",
                         QStringList{"Nao aciona", "Corte Total", "Corte Parcial"}, 1);
    rdgGuilhotina->setItemIndex(0);
    cmdGuilhotina = botao(grpParametros, "cmdGuilhotina", {328, 150, 130, 50}, "Guilhotina");
    cmdAcionaGaveta = botao(grpParametros, "cmdAcionaGaveta", {184, 150, 130, 50}, "Gaveta");
}

void TForm1::criaCodigoBarras() {
    rdgCodigoBarra =
        cria<RadioGroup>(this, "rdgCodigoBarra", {8, 240, 153, 249}, "Codigos de Barra",
                         QStringList{"CODABAR", "CODE128", "CODE39", "CODE93", "EAN13", "EAN8",
                                     "ITF", "QRCODE", "UPCA", "UPCE"},
                         2);
    rdgCodigoBarra->setItemIndex(0);
    cmdImprimeCodBarras =
        botao(this, "cmdImprimeCodBarras", {176, 384, 161, 49}, "Imprimir Codigo Barras");
    GroupBox1 = grupo(this, "GroupBox1", {176, 240, 321, 137}, "Codigo de Barras");
    Label1 = rotulo(GroupBox1, "Label1", {16, 19}, "Alt");
    edtAltura = cria<QLineEdit>(GroupBox1, "edtAltura", {41, 16, 33, 21}, "80");
    Label2 = rotulo(GroupBox1, "Label2", {82, 19}, "Lar");
    edtLargura = cria<QLineEdit>(GroupBox1, "edtLargura", {115, 16, 33, 21}, "1");
    Label4 = rotulo(GroupBox1, "Label4", {148, 19}, "Pos");
    edtPosCodBarras = cria<QLineEdit>(GroupBox1, "edtPosCodBarras", {181, 16, 33, 21}, "1");
    Label5 = rotulo(GroupBox1, "Label5", {222, 19}, "Fonte");
    edtFonteCodBarra = cria<QLineEdit>(GroupBox1, "edtFonteCodBarra", {264, 16, 33, 21}, "0");
    edtCodigoBarras = cria<QLineEdit>(GroupBox1, "edtCodigoBarras", {16, 48, 281, 21}, "");
    cmdCarregarDefault =
        botao(GroupBox1, "cmdCarregarDefault", {16, 80, 137, 41}, "Carregar Default");
    cmdDefaultMinimo = botao(GroupBox1, "cmdDefaultMinimo", {160, 80, 137, 41}, "Default Minimo");
}

void TForm1::criaInformacoes() {
    GroupBox3 = grupo(this, "GroupBox3", {504, 8, 177, 225}, "Informacoes do Impressor");
    lblOnLine = rotulo(GroupBox3, "lblOnLine", {16, 24}, "OnLine:");
    lblFimdePapel = rotulo(GroupBox3, "lblFimdePapel", {16, 48}, "Fim de papel:");
    lblPoucoPapel = rotulo(GroupBox3, "lblPoucoPapel", {16, 72}, "Pouco Papel:");
    lblGaveta = rotulo(GroupBox3, "lblGaveta", {16, 96}, "Gaveta");
    cmdLeInfo = botao(GroupBox3, "cmdLeInfo", {16, 120, 130, 50}, "Ler Informacoes");
}

void TForm1::criaQRCode() {
    GroupBox4 = grupo(this, "GroupBox4", {504, 240, 177, 137}, "Configurações QRCCode");
    Label6 = rotulo(GroupBox4, "Label6", {8, 24}, "Error Correction");
    edtErrorCorrection = cria<QLineEdit>(GroupBox4, "edtErrorCorrection", {8, 44, 105, 21}, "48");
    Label7 = rotulo(GroupBox4, "Label7", {8, 72}, "Tamanho do Codigo");
    edtQRCodeSize = cria<QLineEdit>(GroupBox4, "edtQRCodeSize", {8, 92, 105, 21}, "3");
}

void TForm1::criaBotoesDaJanela() {
    Button2 = botao(this, "Button2", {176, 440, 161, 49}, "Avanca 5 Linhas");
    Button3 = botao(this, "Button3", {352, 384, 130, 50}, "Imprimir SAT");
    Button4 = botao(this, "Button4", {352, 440, 130, 50}, "Imprimir SAT Res");
    cmdEncerrar = botao(this, "cmdEncerrar", {528, 408, 145, 57}, "Encerrar");
}

// Containers in their tab order, and within each container its controls in theirs.
void TForm1::defineOrdemDeTabulacao() {
    QList<QWidget*> ordem{RBNegrito, RBExpandido,  RBSublinhado, cboCodePage,
                          cmdEnviar, txtImpressao, cboPorta};
    for (QRadioButton* item : rdgGuilhotina->buttons()) {
        ordem << item;
    }
    ordem << cmdGuilhotina << cmdAcionaGaveta;
    for (QRadioButton* item : rdgCodigoBarra->buttons()) {
        ordem << item;
    }
    ordem << cmdImprimeCodBarras << edtCodigoBarras << cmdDefaultMinimo << cmdCarregarDefault
          << edtLargura << edtAltura << edtPosCodBarras << edtFonteCodBarra << cmdLeInfo
          << cmdEncerrar << edtErrorCorrection << edtQRCodeSize << Button2 << Button3 << Button4;
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        setTabOrder(ordem[i - 1], ordem[i]);
    }
}

void TForm1::ligaEventos() {
    ligaClique(cmdEnviar, &TForm1::cmdEnviarClick);
    ligaClique(cmdImprimeCodBarras, &TForm1::cmdImprimeCodBarrasClick);
    ligaClique(cmdCarregarDefault, &TForm1::cmdCarregarDefaultClick);
    ligaClique(cmdLeInfo, &TForm1::cmdLeInfoClick);
    ligaClique(cmdEncerrar, &TForm1::cmdEncerrarClick);
    ligaClique(cmdGuilhotina, &TForm1::cmdGuilhotinaClick);
    ligaClique(Button2, &TForm1::Button2Click);
    ligaClique(Button3, &TForm1::Button3Click);
    ligaClique(Button4, &TForm1::Button3Click);
    ligaClique(cmdAcionaGaveta, &TForm1::cmdAcionaGavetaClick);
    connect(cboPorta, &ComboBox::Change, this,
            [this] { Executa(&TForm1::cboPortaChange, cboPorta); });
}

void TForm1::ligaClique(QPushButton* botao, Handler handler) {
    connect(botao, &QPushButton::clicked, this,
            [this, botao, handler] { Executa(handler, botao); });
}

// A handler may run while another one's box is open (the window activated again): each
// keeps its own record of the failures it showed.
void TForm1::Executa(Handler handler, QObject* sender) {
    const std::set<std::string> doOutroHandler = std::exchange(falhasMostradas_, {});
    try {
        (this->*handler)(sender);
    } catch (const std::exception& erro) {
        Caixa(QMessageBox::Critical, QString::fromUtf8(erro.what()), QMessageBox::Ok);
    }
    falhasMostradas_ = doOutroHandler;
}

// Plain text only: a reply or a path that looks like markup is shown as it stands.
int TForm1::Caixa(QMessageBox::Icon icone, const QString& texto,
                  QMessageBox::StandardButtons botoes) {
    QMessageBox caixa(icone, QGuiApplication::applicationDisplayName(), texto, botoes, this);
    caixa.setTextFormat(Qt::PlainText);
    return caixa.exec();
}

bool TForm1::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        Executa(&TForm1::FormActivate, this);
    }
    return QWidget::event(e);
}

// The outer size counts the frame, which is only known once the window is shown.
void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (jaExibida_) {
        return;
    }
    jaExibida_ = true;
    const QMargins moldura = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(kTamanhoExterno.shrunkBy(moldura));
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        move(area.topLeft() + QPoint((area.width() - kTamanhoExterno.width()) / 2,
                                     (area.height() - kTamanhoExterno.height()) / 2));
    }
}

// --- Text printing, cutter, drawer and feed ---

void TForm1::cmdEnviarClick(QObject* /*Sender*/) {
    const int32_t tabela = tabelaDeCaracteres(cboCodePage->ItemIndex());
    const int32_t retorno = Vaskor_EnviaBufferFormatado(txtImpressao->text().toUtf8().constData(),
                                                        tabela, 0, marcado(RBSublinhado),
                                                        marcado(RBExpandido), marcado(RBNegrito));
    Analisa_Retorno(retorno);
    if (retorno == 1) {
        Envia(kBlocoDeAvanco);
        Demo_AcionaGuilhotina();
    }
}

void TForm1::Envia(const char* texto) {
    Analisa_Retorno(Vaskor_EnviaBuffer(texto));
}

void TForm1::Demo_AcionaGuilhotina() {
    switch (rdgGuilhotina->ItemIndex()) {
    case kCorteTotal:
        Analisa_Retorno(Vaskor_AcionaGuilhotina(1));
        break;
    case kCorteParcial:
        Analisa_Retorno(Vaskor_AcionaGuilhotinaParcial());
        break;
    default:
        break;
    }
    Envia(kBlocoDeAvanco);
    Envia(kBlocoDeAvanco);
}

void TForm1::cmdGuilhotinaClick(QObject* /*Sender*/) {
    Demo_AcionaGuilhotina();
}

void TForm1::cmdAcionaGavetaClick(QObject* /*Sender*/) {
    Analisa_Retorno(Vaskor_AcionaGaveta());
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    for (int linha = 0; linha < 5; ++linha) {
        Envia(kFimDeLinha);
    }
}

void TForm1::Analisa_Retorno(int32_t Retorno) {
    if (Retorno == 1) {
        return;
    }
    // Room for 200 characters and the terminator; what the library leaves untouched stays blank.
    std::array<char, 201> resposta{};
    resposta.fill(' ');
    resposta.back() = '\0';
    Vaskor_RetornoImpressora(resposta.data());
    const std::string mensagem = MensagemFalha(Retorno, aparaBrancos({resposta.data(), 200}));
    // A printer that cannot be reached fails every call of a press alike: the operator is
    // told once per press, and of every other failure too.
    if (falhasMostradas_.insert(mensagem).second) {
        MostraMensagem(mensagem);
    }
}

std::string TForm1::MensagemFalha(int32_t retorno, std::string_view resposta) {
    return "Falha\rRetorno da Funcao:" + std::to_string(retorno) + "\r" + std::string(resposta);
}

// The message keeps its CRs; on screen each one starts a new line.
void TForm1::MostraMensagem(const std::string& texto) {
    QString naTela = QString::fromUtf8(texto);
    naTela.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Caixa(QMessageBox::NoIcon, naTela, QMessageBox::Ok);
}

// --- Barcodes ---

void TForm1::cmdImprimeCodBarrasClick(QObject* /*Sender*/) {
    const int32_t fonte = numero(edtFonteCodBarra, 1);
    const int32_t posicao = numero(edtPosCodBarras, 1);
    const int32_t largura = numero(edtLargura, 1);
    const int32_t altura = numero(edtAltura, 80);
    Analisa_Retorno(Vaskor_ConfiguraCodigoBarras(altura, largura, posicao, fonte, 0));

    const int indice = rdgCodigoBarra->ItemIndex();
    if (indice == kIndiceQRCode) {
        if (!ImprimeQRCode()) {
            return;
        }
    } else if (const auto simbologia = SimbologiaDoIndice(indice)) {
        Imprime_Titulo(simbologia->pontoDeEntrada);
        Analisa_Retorno(simbologia->imprime(edtCodigoBarras->text().toUtf8().constData()));
    }
    Envia(kBlocoDeAvanco);
    Demo_AcionaGuilhotina();
}

bool TForm1::ImprimeQRCode() {
    Imprime_Titulo(SimbologiaDoIndice(kIndiceQRCode)->pontoDeEntrada);
    const int32_t correcaoDeErro = numero(edtErrorCorrection, 48);
    const int32_t tamanhoDoModulo = numero(edtQRCodeSize, 3);
    const int32_t retorno = Vaskor_ImprimeCodigoBarrasQRCODE(
        correcaoDeErro, tamanhoDoModulo, edtCodigoBarras->text().toUtf8().constData());
    Analisa_Retorno(retorno);
    return retorno == 1;
}

void TForm1::Imprime_Titulo(const std::string& Titulo) {
    const auto tamanho = static_cast<int32_t>(Titulo.size());
    const std::string asteriscos = CompletaCaracter("", '*', tamanho + 4) + kFimDeLinha;
    const std::string vazia = "*" + CompletaEspacos("", tamanho + 2) + "*" + kFimDeLinha;
    const std::string nome = "*" + Centraliza(Titulo, tamanho + 2) + "*" + kFimDeLinha;
    for (const std::string* linha : {&asteriscos, &vazia, &nome, &vazia, &asteriscos}) {
        Envia(linha->c_str());
    }
}

void TForm1::cmdCarregarDefaultClick(QObject* /*Sender*/) {
    if (const auto simbologia = SimbologiaDoIndice(rdgCodigoBarra->ItemIndex())) {
        edtCodigoBarras->setText(QString::fromStdString(AmostraDe(*simbologia)));
    }
}

// --- Printer status ---

void TForm1::cmdLeInfoClick(QObject* /*Sender*/) {
    for (const LinhaDeEstado& linha : kLinhasDeEstado) {
        QLabel* rotulo = this->*linha.rotulo;
        escreve(rotulo, QStringLiteral("Lendo..."));
        // The query blocks; let the label show what is going on first.
        QCoreApplication::processEvents();
        switch (linha.consulta()) {
        case 0:
            escreve(rotulo, QStringLiteral("Sem resposta"), kPreto);
            break;
        case 1:
            escreve(rotulo, QString::fromLatin1(linha.resposta1), kVerde);
            break;
        case 2:
            escreve(rotulo, QString::fromLatin1(linha.resposta2), kVermelho);
            break;
        default:
            break;
        }
    }
}

// --- SAT receipts ---

void TForm1::Button3Click(QObject* Sender) {
    const QString padrao = QStringLiteral("*.xml");
    OpenDialog1->setDirectory(PastaInicialSat());
    OpenDialog1->setNameFilter(padrao);
    OpenDialog1->selectNameFilter(padrao);
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) {
        return;
    }
    const QString caminho = OpenDialog1->selectedFiles().constFirst();
    pastaUltimoSat_ = QFileInfo(caminho).absolutePath();
    const bool completo = Sender == Button3;
    const QString pergunta = completo
                                 ? "Deseja realmente imprimir Extrato Completo de " + caminho + "?"
                                 : "Deseja realmente imprimir Extrato Resumido " + caminho + "?";
    if (Caixa(QMessageBox::Information, pergunta, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes) {
        return;
    }
    const QByteArray arquivo = caminho.toUtf8();
    Analisa_Retorno(completo ? Vaskor_ImprimeCupomSATCompleto(arquivo.constData())
                             : Vaskor_ImprimeCupomSATResumido(arquivo.constData()));
}

// The folder of the last file chosen, while it exists; else the operator's home.
QString TForm1::PastaInicialSat() const {
    if (!pastaUltimoSat_.isEmpty() && QDir(pastaUltimoSat_).exists()) {
        return pastaUltimoSat_;
    }
    return QDir::homePath();
}

// --- Settings ---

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

void TForm1::cmdEncerrarClick(QObject* /*Sender*/) {
    QCoreApplication::quit();
}
