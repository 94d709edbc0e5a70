// SPDX-License-Identifier: MIT
// The window itself: its making, its size and place, how a handler runs, and how a failure
// is told to the operator. The rest of TForm1 is in the files named for each job:
// VaskorControles (the controls and their wiring), VaskorImpressao (text, cutter, drawer,
// feed), VaskorCodigoBarras, VaskorEstado (printer status), VaskorSat and
// VaskorConfiguracao (the port kept in VASKOR.INI).

#include "ui/Vaskor.h"

#include "Vaskor_Declaracoes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <array>
#include <exception>
#include <utility>

namespace {

constexpr QSize kTamanhoExterno(723, 544);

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

} // namespace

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
    poeDicasDosCodigos();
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

void TForm1::cmdEncerrarClick(QObject* /*Sender*/) {
    QCoreApplication::quit();
}
