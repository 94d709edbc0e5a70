// SPDX-License-Identifier: MIT
// The window's controls: where each one sits, its caption and first contents, the tab
// order, and which handler each one runs.

#include "ui/Vaskor.h"

#include "ui/ComboBox.h"
#include "ui/InlineTitleStyle.h"
#include "ui/RadioGroup.h"
#include "ui/Rotulos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace {

// Bold is set alone, so family and size still come from the container.
void negrito(QWidget* controle) {
    QFont fonte;
    fonte.setBold(true);
    controle->setFont(fonte);
}

// The arguments after the rectangle go first to the control's constructor and the parent last, the
// order Qt constructors use. The parent then owns the control, so nothing here deletes it, and the
// rectangle is measured from the parent's corner, not the window's.
template <class Controle, class... Argumentos>
Controle* cria(QWidget* pai, const char* nome, QRect area, Argumentos&&... argumentos) {
    auto* controle = new Controle(std::forward<Argumentos>(argumentos)..., pai);
    controle->setObjectName(QString::fromLatin1(nome));
    controle->setGeometry(area);
    return controle;
}

// Qt hands a widget's font down to its children, so controls placed inside the box turn bold too
// unless they set a weight of their own.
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

// The rectangle gives only the corner, with a size of 0 by 0. The text then goes through escreve,
// the same route cmdLeInfoClick takes when it changes a label later.
QLabel* rotulo(QWidget* pai, const char* nome, QPoint posicao, const QString& texto) {
    auto* controle = cria<QLabel>(pai, nome, QRect(posicao, QSize(0, 0)), texto);
    escreve(controle, texto);
    return controle;
}

} // namespace

// Created after the group boxes, so that it is also released after them.
void TForm1::desenhaTitulosNaMoldura() {
    // One style object serves all seven boxes. QWidget::setStyle does not take ownership, so the
    // form has to be its parent or it would leak.
    auto* estilo = new InlineTitleStyle;
    estilo->setParent(this);
    // The casts give the braced list a single element type, without which the loop would not
    // compile. A style set on a widget is not passed on to its children, so the controls inside
    // the boxes keep theirs.
    for (QGroupBox* grupo :
         {grpParametros, GroupBox2, static_cast<QGroupBox*>(rdgGuilhotina),
          static_cast<QGroupBox*>(rdgCodigoBarra), GroupBox1, GroupBox3, GroupBox4}) {
        grupo->setStyle(estilo);
    }
}

// Outer boxes come before what they hold, since each becomes a parent. Positions add up:
// grpParametros at 8,8 and GroupBox2 at 14,56 inside it put GroupBox2 at 22,64 in the window.
void TForm1::criaParametros() {
    grpParametros = grupo(this, "grpParametros", {8, 8, 489, 225}, "Parametros de Impressao");
    txtImpressao =
        cria<QLineEdit>(grpParametros, "txtImpressao", {16, 24, 297, 21}, "Teste de impressao");
    GroupBox2 = grupo(grpParametros, "GroupBox2", {14, 56, 299, 89}, "Formatação");
    RBNegrito = caixaDeMarcar(GroupBox2, "RBNegrito", {11, 23, 78, 15}, "Negrito");
    RBExpandido = caixaDeMarcar(GroupBox2, "RBExpandido", {123, 23, 86, 16}, "Expandido");
    RBSublinhado = caixaDeMarcar(GroupBox2, "RBSublinhado", {11, 50, 94, 17}, "Sublinhado");
    // tabelaDeCaracteres turns the index of the chosen item into a table number, so reordering
    // these items means changing it too. Index 2, selected at the start, is PC860.
    cboCodePage = cria<ComboBox>(
        GroupBox2, "cboCodePage", {120, 48, 169, 21},
        QStringList{"PC437: EUA e Europa", "PC850, Multilingual", "PC860, Portugues"});
    cboCodePage->setCurrentIndex(2);
    cmdEnviar = botao(grpParametros, "cmdEnviar", {16, 152, 130, 50}, "Enviar");
    // The port number is the index plus one: FormActivate subtracts one from the digit it reads
    // and cboPortaChange adds it back, so COM3 is index 2. The list must stay in order and without
    // gaps.
    cboPorta =
        cria<ComboBox>(grpParametros, "cboPorta", {328, 24, 145, 21},
                       QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"});
    cboPorta->setCurrentIndex(0);
    // Demo_AcionaGuilhotina switches on the index: 1 is the total cut, 2 the partial one, and 0,
    // the initial choice, cuts nothing.
    rdgGuilhotina =
        cria<RadioGroup>(grpParametros, "rdgGuilhotina", {328, 56, 145, 89}, "Guilhotina",
                         QStringList{"Nao aciona", "Corte Total", "Corte Parcial"}, 1);
    rdgGuilhotina->setItemIndex(0);
    cmdGuilhotina = botao(grpParametros, "cmdGuilhotina", {328, 150, 130, 50}, "Guilhotina");
    cmdAcionaGaveta = botao(grpParametros, "cmdAcionaGaveta", {184, 150, 130, 50}, "Gaveta");
}

void TForm1::criaCodigoBarras() {
    // The index of the chosen item is what SimbologiaDoIndice looks up and what is compared with
    // kIndiceQRCode, so the order of these captions is part of the contract with both. QRCODE
    // stands at index 7.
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
    // This field opens with 0, while a text that is not a number is read as 1, so clearing it does
    // not bring back the initial font.
    edtFonteCodBarra = cria<QLineEdit>(GroupBox1, "edtFonteCodBarra", {264, 16, 33, 21}, "0");
    edtCodigoBarras = cria<QLineEdit>(GroupBox1, "edtCodigoBarras", {16, 48, 281, 21}, "");
    cmdCarregarDefault =
        botao(GroupBox1, "cmdCarregarDefault", {16, 80, 137, 41}, "Carregar Default");
    cmdDefaultMinimo = botao(GroupBox1, "cmdDefaultMinimo", {160, 80, 137, 41}, "Default Minimo");
}

void TForm1::criaInformacoes() {
    GroupBox3 = grupo(this, "GroupBox3", {504, 8, 177, 225}, "Informacoes do Impressor");
    // These captions last only until the first reading, when cmdLeInfoClick replaces each with a
    // progress text and then the answer.
    lblOnLine = rotulo(GroupBox3, "lblOnLine", {16, 24}, "OnLine:");
    lblFimdePapel = rotulo(GroupBox3, "lblFimdePapel", {16, 48}, "Fim de papel:");
    lblPoucoPapel = rotulo(GroupBox3, "lblPoucoPapel", {16, 72}, "Pouco Papel:");
    lblGaveta = rotulo(GroupBox3, "lblGaveta", {16, 96}, "Gaveta");
    cmdLeInfo = botao(GroupBox3, "cmdLeInfo", {16, 120, 130, 50}, "Ler Informacoes");
}

void TForm1::criaQRCode() {
    GroupBox4 = grupo(this, "GroupBox4", {504, 240, 177, 137}, "Configurações QRCCode");
    Label6 = rotulo(GroupBox4, "Label6", {8, 24}, "Error Correction");
    // The first texts here, 48 and 3, equal the values ImprimeQRCode falls back on, so an
    // untouched field and one holding letters give the same result.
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
    // The list is built from the control fields, so every control must already exist when this
    // runs.
    QList<QWidget*> ordem{RBNegrito, RBExpandido,  RBSublinhado, cboCodePage,
                          cmdEnviar, txtImpressao, cboPorta};
    // Radio buttons are listed one by one because they take the focus, not the group around them.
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
    // Each call links a control to the one before it, so the pairs must run from first to last:
    // RBNegrito to RBExpandido, then RBExpandido to RBSublinhado. Starting at 1 gives the first
    // pair its predecessor.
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
    // Both SAT buttons share one handler, which compares Sender with Button3: that button prints
    // the complete receipt, this one the summary.
    ligaClique(Button4, &TForm1::Button3Click);
    ligaClique(cmdAcionaGaveta, &TForm1::cmdAcionaGavetaClick);
    connect(cboPorta, &ComboBox::Change, this,
            [this] { Executa(&TForm1::cboPortaChange, cboPorta); });
}

void TForm1::ligaClique(QPushButton* botao, Handler handler) {
    // The button and handler are captured by value, since both parameters are gone when the click
    // comes. Going through Executa keeps an exception from escaping into Qt's event loop, which
    // does not support that. With the form as context, the connection ends when the form is
    // destroyed.
    connect(botao, &QPushButton::clicked, this,
            [this, botao, handler] { Executa(handler, botao); });
}
