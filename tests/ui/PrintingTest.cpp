// SPDX-License-Identifier: MIT
// Text, cutter, drawer, feed and barcode buttons: the calls each press sends, in order,
// and what the operator is told when the library reports a failure.

#include "tests/ui/ModalAnswerer.h"
#include "tests/ui/TestWindow.h"
#include "ui/ComboBox.h"
#include "ui/RadioGroup.h"
#include "ui/Simbologias.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The call is recorded with the buffer as handed in, 200 blanks, and not with the reply put into
// it; so this one text fits each fetch whatever reply a test sets.
const QString kReplyBuffer = textCall("Vaskor_RetornoImpressora", QString(200, ' '));

// formatted("Teste", 3, 0, 0, 1) gives Vaskor_EnviaBufferFormatado("Teste", 3, 0, 0, 0, 1). Each
// arg() fills the lowest placeholder left, so the text must not hold a percent sign followed by a
// digit, or a later number would land in it.
QString formatted(const QString& text, int table, int underline, int expanded, int bold) {
    return QString(R"(Vaskor_EnviaBufferFormatado("%1", %2, 0, %3, %4, %5))")
        .arg(text)
        .arg(table)
        .arg(underline)
        .arg(expanded)
        .arg(bold);
}

QString configure(int height, int width, int position, int font) {
    return QString("Vaskor_ConfiguraCodigoBarras(%1, %2, %3, %4, 0)")
        .arg(height)
        .arg(width)
        .arg(position)
        .arg(font);
}

// The box of asterisks above a barcode, built here independently of the window.
QStringList titleBox(const QString& name) {
    // The box is the name plus an asterisk and a blank on both sides, hence 4 more characters. The
    // raw strings keep the backslashes, as a line end appears in the recorded calls as the four
    // characters \r\n.
    const QString stars = QString(name.size() + 4, '*') + R"(\r\n)";
    const QString blank = "*" + QString(name.size() + 2, ' ') + R"(*\r\n)";
    const QString named = "* " + name + R"( *\r\n)";
    QStringList calls;
    for (const QString& line : {stars, blank, named, blank, stars}) {
        calls << textCall("Vaskor_EnviaBuffer", line);
    }
    return calls;
}

// Items 1 and 2 send a cutter call before the two feed blocks; 0 and -1 send the feed blocks
// alone.
QStringList cutThenFeed(int cut) {
    QStringList calls;
    if (cut == 1) {
        calls << "Vaskor_AcionaGuilhotina(1)";
    } else if (cut == 2) {
        calls << "Vaskor_AcionaGuilhotinaParcial()";
    }
    return calls << feedBlock() << feedBlock();
}

// The position is the item index of the radio group, so 4 is EAN13 and 7 is QRCODE, and the table
// in loadsSamples_data follows the same order.
const char* const kSymbologyNames[] = {"CODABAR", "CODE128", "CODE39", "CODE93", "EAN13",
                                       "EAN8",    "ITF",     "QRCODE", "UPCA",   "UPCE"};

// The index is not checked and must be from 0 to 9; a test that selects nothing (-1) must not call
// this.
QString entryPoint(int symbology) {
    return QString("Vaskor_ImprimeCodigoBarras") + kSymbologyNames[symbology];
}

// Presses a button, answering as many failure boxes as expected; returns their texts.
QStringList pressAnswering(QPushButton* button, int boxes, SeenBox* first = nullptr) {
    // The list gets its full size at once: each answer keeps a reference to its element, and
    // growing the list could move the elements. It is declared before the answerer and so outlives
    // it.
    QList<SeenBox> seen(boxes);
    QList<ModalAnswerer::Answer> answers;
    for (SeenBox& box : seen) {
        answers << ModalAnswerer::press(QMessageBox::Ok, box);
    }
    // The answerer has to be polling before the click, because a click that opens a box does not
    // return until the box is closed.
    ModalAnswerer answerer(answers);
    button->click();
    // QCOMPARE leaves the function with a plain return, which a function returning a list does not
    // allow, so it sits in a void lambda. A mismatch marks the test as failed, but the texts are
    // still gathered and returned.
    [&] {
        QCOMPARE(answerer.unanswered(), 0);
        QCOMPARE(answerer.unexpected(), 0);
    }();
    if (first != nullptr && !seen.isEmpty()) {
        *first = seen.first();
    }
    QStringList texts;
    for (const SeenBox& box : seen) {
        texts << box.text;
    }
    return texts;
}

// Without an expected box the list of answers is empty: a box that comes all the same is closed
// and counted as unexpected, which fails the test, and the result keeps its default fields.
SeenBox press(QPushButton* button, bool expectBox) {
    SeenBox seen;
    pressAnswering(button, expectBox ? 1 : 0, &seen);
    return seen;
}

// A failed call is followed by the fetch of the library's reply.
QStringList eachFailing(const QStringList& calls) {
    QStringList withReplies;
    for (const QString& call : calls) {
        withReplies << call << kReplyBuffer;
    }
    return withReplies;
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name, which runs once per row
// and fetches the columns by name. A typical test opens a TestWindow, tells the recording what the
// library returns, presses a button and compares the recorded calls with the row's.
class PrintingTest : public QObject {
    Q_OBJECT

  private slots:
    void failureMessageIsBuiltToTheByte_data();
    void failureMessageIsBuiltToTheByte();
    void enviar_data();
    void enviar();
    void otherButtons_data();
    void otherButtons();
    void barcode_data();
    void barcode();
    void failuresAreShownOncePerPress_data();
    void failuresAreShownOncePerPress();
    void windowActivatedDuringAPressRepeatsNoFailure();
    void titleBoxes();
    void loadsSamples_data();
    void loadsSamples();
    void loadsTheQrSample();
    void tooltipsTellWhatATextThatIsNoNumberPrints();
};

void PrintingTest::failureMessageIsBuiltToTheByte_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("zero") << 0 << QByteArray("Porta fechada")
                          << QByteArray("Falha\rRetorno da Funcao:0\rPorta fechada");
    QTest::newRow("negative") << -1 << QByteArray("x")
                              << QByteArray("Falha\rRetorno da Funcao:-1\rx");
    QTest::newRow("empty reply ends with the CR")
        << 2 << QByteArray() << QByteArray("Falha\rRetorno da Funcao:2\r");
}

void PrintingTest::failureMessageIsBuiltToTheByte() {
    QFETCH(int, result);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(TForm1::MensagemFalha(result, reply.toStdString())),
             expected);
}

void PrintingTest::enviar_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message"); // as shown: each CR starts a line

    const QString sample = "Teste de impressao";
    // The combo index is not the table number: index 0 sends table 0, 1 sends 2, and both 2 and -1
    // send 3.
    QTest::newRow("as the window opens: PC860, no cut")
        << 2 << false << false << false << sample << 0 << 1 << QString()
        << (QStringList{formatted(sample, 3, 0, 0, 0), feedBlock()} + cutThenFeed(0)) << QString();
    // The columns run bold, expanded, underline, but the call carries underline, expanded, bold;
    // bold alone must therefore come out as the last argument.
    QTest::newRow("PC437 bold, total cut")
        << 0 << true << false << false << sample << 1 << 1 << QString()
        << (QStringList{formatted(sample, 0, 0, 0, 1), feedBlock()} + cutThenFeed(1)) << QString();
    QTest::newRow("PC850 expanded and underlined, partial cut")
        << 1 << false << true << true << sample << 2 << 1 << QString()
        << (QStringList{formatted(sample, 2, 1, 1, 0), feedBlock()} + cutThenFeed(2)) << QString();
    QTest::newRow("no code page selected sends table 3")
        << -1 << true << true << true << sample << 0 << 1 << QString()
        << (QStringList{formatted(sample, 3, 1, 1, 1), feedBlock()} + cutThenFeed(0)) << QString();
    QTest::newRow("empty text is still sent")
        << 2 << false << false << false << QString() << 0 << 1 << QString()
        << (QStringList{formatted("", 3, 0, 0, 0), feedBlock()} + cutThenFeed(0)) << QString();
    QTest::newRow("accented text goes as UTF-8")
        << 2 << false << false << false << QString("Impressão ç") << 0 << 1 << QString()
        << (QStringList{formatted("Impressão ç", 3, 0, 0, 0), feedBlock()} + cutThenFeed(0))
        << QString();
    // The row selects a total cut, yet no cutter or feed call is expected: the failed send ends
    // the press once the reply is fetched.
    QTest::newRow("failure 0: reported, nothing more sent")
        << 2 << false << false << false << sample << 1 << 0 << QString("Porta COM1 fechada")
        << QStringList{formatted(sample, 3, 0, 0, 0), kReplyBuffer}
        << QString("Falha\nRetorno da Funcao:0\nPorta COM1 fechada");
    QTest::newRow("failure -1: reply trimmed of blanks and control characters")
        << 2 << false << false << false << sample << 1 << -1 << QString(" \t Texto invalido \x01 ")
        << QStringList{formatted(sample, 3, 0, 0, 0), kReplyBuffer}
        << QString("Falha\nRetorno da Funcao:-1\nTexto invalido");
    // 2 is a failure too: 1 is the one result that counts as success.
    QTest::newRow("failure 2 with empty reply ends with the line break")
        << 2 << false << false << false << sample << 1 << 2 << QString()
        << QStringList{formatted(sample, 3, 0, 0, 0), kReplyBuffer}
        << QString("Falha\nRetorno da Funcao:2\n");
    // 200 characters fill the reply buffer to its last place, so one lost at the end would show
    // here.
    QTest::newRow("failure with a reply of 200 characters keeps them all")
        << 2 << false << false << false << sample << 1 << 0 << QString(200, 'r')
        << QStringList{formatted(sample, 3, 0, 0, 0), kReplyBuffer}
        << "Falha\nRetorno da Funcao:0\n" + QString(200, 'r');
}

void PrintingTest::enviar() {
    QFETCH(int, codePage);
    QFETCH(bool, bold);
    QFETCH(bool, expanded);
    QFETCH(bool, underline);
    QFETCH(QString, text);
    QFETCH(int, cut);
    QFETCH(int, result);
    QFETCH(QString, reply);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);

    TestWindow window;
    TForm1& form = *window.form;
    form.cboCodePage->setCurrentIndex(codePage);
    form.RBNegrito->setChecked(bold);
    form.RBExpandido->setChecked(expanded);
    form.RBSublinhado->setChecked(underline);
    form.txtImpressao->setText(text);
    form.rdgGuilhotina->setItemIndex(cut);
    recording::setResult("Vaskor_EnviaBufferFormatado", result);
    recording::setReply(reply.toStdString());

    // A row with a message or a result other than 1 must bring one box; in the other rows a box
    // fails the test.
    const SeenBox seen = press(form.cmdEnviar, !message.isEmpty() || result != 1);
    QCOMPARE(recordedCalls(), calls);
    QCOMPARE(seen.text, message);
    if (result != 1) {
        QCOMPARE(seen.title, QGuiApplication::applicationDisplayName());
        QCOMPARE(seen.buttons, QMessageBox::Ok);
    }
}

void PrintingTest::otherButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QStringList>("calls");

    for (int cut : {-1, 0, 1, 2}) {
        QTest::addRow("Guilhotina with cut item %d", cut)
            << "cmdGuilhotina" << cut << cutThenFeed(cut);
    }
    // The cut item is set to 1 from here on to show that these buttons pay it no heed: none of the
    // rows expects a cutter call.
    QTest::newRow("Gaveta") << "cmdAcionaGaveta" << 1 << QStringList{"Vaskor_AcionaGaveta()"};
    const QString lineEnd = textCall("Vaskor_EnviaBuffer", R"(\r\n)");
    QTest::newRow("Avanca 5 Linhas") << "Button2" << 1 << QStringList(5, lineEnd);
    QTest::newRow("Default Minimo does nothing") << "cmdDefaultMinimo" << 1 << QStringList();
    QTest::newRow("Carregar Default sends nothing") << "cmdCarregarDefault" << 1 << QStringList();
}

void PrintingTest::otherButtons() {
    QFETCH(QString, button);
    QFETCH(int, cut);
    QFETCH(QStringList, calls);

    TestWindow window;
    window.form->rdgGuilhotina->setItemIndex(cut);
    press(window.form->findChild<QPushButton*>(button), false);
    QCOMPARE(recordedCalls(), calls);
}

void PrintingTest::barcode_data() {
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("edits"); // Alt, Lar, Pos, Fonte, Error Correction, Tamanho
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("message");

    const QStringList initial{"80", "1", "1", "0", "48", "3"};
    // One feed block follows the barcode and cutThenFeed(0) adds two, so three feed blocks end the
    // press when no cut is selected.
    const QStringList tail = QStringList{feedBlock()} + cutThenFeed(0);
    for (int symbology = 0; symbology < 10; ++symbology) {
        if (symbology == kIndiceQRCode) {
            continue;
        }
        const QString data = QString::fromStdString(AmostraDe(*SimbologiaDoIndice(symbology)));
        QTest::addRow("%s", kSymbologyNames[symbology])
            << symbology << data << initial << 1
            << (QStringList{configure(80, 1, 1, 0)} + titleBox(entryPoint(symbology)) +
                QStringList{textCall(entryPoint(symbology).toLatin1(), data)} + tail)
            << QString();
    }
    const auto ean13 = [&](int height, int width, int position, int font) {
        return QStringList{configure(height, width, position, font)} + titleBox(entryPoint(4)) +
               QStringList{textCall("Vaskor_ImprimeCodigoBarrasEAN13", "789")} + tail;
    };
    // The font falls back to 1 although the window opens with 0 there, so a cleared field and an
    // untouched one send different numbers.
    QTest::newRow("empty font gives 1, empty height gives 80")
        << 4 << "789" << QStringList{"", "2", "3", "", "48", "3"} << 1 << ean13(80, 2, 3, 1)
        << QString();
    // " 90" gives 90, "x1F" is hexadecimal and gives 31, "-2" stays negative, and "7 " is not a
    // number, so the font falls back to 1.
    QTest::newRow("blank before a number is skipped, after it is not a number")
        << 4 << "789" << QStringList{" 90", "x1F", "-2", "7 ", "48", "3"} << 1
        << ean13(90, 31, -2, 1) << QString();
    QTest::newRow("empty data is still sent after the title")
        << 2 << "" << initial << 1
        << (QStringList{configure(80, 1, 1, 0)} + titleBox(entryPoint(2)) +
            QStringList{textCall("Vaskor_ImprimeCodigoBarrasCODE39", "")} + tail)
        << QString();
    QTest::newRow("no symbology selected: geometry, feed and cut only")
        << -1 << "123" << initial << 1 << (QStringList{configure(80, 1, 1, 0)} + tail) << QString();

    const QString qr = entryPoint(kIndiceQRCode);
    QTest::newRow("QR Code printed")
        << kIndiceQRCode << "abc" << QStringList{"80", "1", "1", "0", "49", ""} << 1
        << (QStringList{configure(80, 1, 1, 0)} + titleBox(qr) +
            QStringList{R"(Vaskor_ImprimeCodigoBarrasQRCODE(49, 3, "abc"))"} + tail)
        << QString();
    // The entry point of EAN13 fails here with a text about a QR Code because barcode() sets one
    // reply for all rows.
    QTest::newRow("refused barcode: reported, then feed and cut as always")
        << 4 << "ABC123" << initial << -1
        << (QStringList{configure(80, 1, 1, 0)} + titleBox(entryPoint(4)) +
            QStringList{textCall("Vaskor_ImprimeCodigoBarrasEAN13", "ABC123"), kReplyBuffer} + tail)
        << QString("Falha\nRetorno da Funcao:-1\nQR grande demais");
    // Unlike the refused EAN13 above, a QR Code that fails ends the press: the calls stop at the
    // fetched reply.
    QTest::newRow("QR Code failure: reported, no feed, no cut")
        << kIndiceQRCode << "abc" << initial << -1
        << (QStringList{configure(80, 1, 1, 0)} + titleBox(qr) +
            QStringList{R"(Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, "abc"))", kReplyBuffer})
        << QString("Falha\nRetorno da Funcao:-1\nQR grande demais");
}

void PrintingTest::barcode() {
    QFETCH(int, symbology);
    QFETCH(QString, data);
    QFETCH(QStringList, edits);
    QFETCH(int, result);
    QFETCH(QStringList, calls);
    QFETCH(QString, message);

    TestWindow window;
    TForm1& form = *window.form;
    form.rdgCodigoBarra->setItemIndex(symbology);
    form.edtCodigoBarras->setText(data);
    const QList<QLineEdit*> fields{form.edtAltura,          form.edtLargura,
                                   form.edtPosCodBarras,    form.edtFonteCodBarra,
                                   form.edtErrorCorrection, form.edtQRCodeSize};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        fields[i]->setText(edits[i]);
    }
    // With nothing selected there is no entry point to fail, and -1 is no index for entryPoint().
    if (symbology >= 0) {
        recording::setResult(entryPoint(symbology).toStdString(), result);
    }
    recording::setReply("  QR grande demais");

    const SeenBox seen = press(form.cmdImprimeCodBarras, result != 1);
    QCOMPARE(recordedCalls(), calls);
    QCOMPARE(seen.text, message);
}

// Every call of a press fails the same way when the printer cannot be reached: the
// operator is told once, and the press makes its calls as it always does.
void PrintingTest::failuresAreShownOncePerPress_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("symbology");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("refused"); // an entry point that refuses its data (-1)
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");

    const QString unreachable = "Falha\nRetorno da Funcao:0\nCOM1 (/dev/ttyS0): sem resposta";
    const QString sample = "Teste de impressao";
    QTest::newRow("Enviar") << "cmdEnviar" << 0 << 1 << ""
                            << eachFailing({formatted(sample, 3, 0, 0, 0)})
                            << QStringList{unreachable};
    QTest::newRow("Guilhotina, total cut")
        << "cmdGuilhotina" << 0 << 1 << "" << eachFailing(cutThenFeed(1))
        << QStringList{unreachable};
    QTest::newRow("Guilhotina, partial cut")
        << "cmdGuilhotina" << 0 << 2 << "" << eachFailing(cutThenFeed(2))
        << QStringList{unreachable};
    QTest::newRow("Gaveta") << "cmdAcionaGaveta" << 0 << 0 << ""
                            << eachFailing({"Vaskor_AcionaGaveta()"}) << QStringList{unreachable};
    QTest::newRow("Avanca 5 Linhas")
        << "Button2" << 0 << 0 << ""
        << eachFailing(QStringList(5, textCall("Vaskor_EnviaBuffer", R"(\r\n)")))
        << QStringList{unreachable};
    // Geometry, five title lines, the barcode, a feed block, the cut and two feed blocks make 11
    // calls, so 22 entries once each is followed by its fetch.
    const QStringList ean13 = QStringList{configure(80, 1, 1, 0)} + titleBox(entryPoint(4)) +
                              QStringList{textCall("Vaskor_ImprimeCodigoBarrasEAN13", "")} +
                              QStringList{feedBlock()} + cutThenFeed(1);
    QTest::newRow("barcode") << "cmdImprimeCodBarras" << 4 << 1 << "" << eachFailing(ean13)
                             << QStringList{unreachable};
    // The press stops at the code itself: 1 geometry call, 5 title lines and the code are 7 calls,
    // 14 entries.
    QTest::newRow("QR Code") << "cmdImprimeCodBarras" << kIndiceQRCode << 1 << ""
                             << eachFailing(
                                    QStringList{configure(80, 1, 1, 0)} +
                                    titleBox(entryPoint(kIndiceQRCode)) +
                                    QStringList{R"(Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, ""))"})
                             << QStringList{unreachable};
    // The geometry call fails with 0 and opens the first box; the title lines fail the same way
    // and stay silent. The barcode returns -1, a different message, and opens the second. The feed
    // and cut calls give 0 again, which was told already.
    QTest::newRow("refused barcode, then the printer unreachable: both told")
        << "cmdImprimeCodBarras" << 4 << 1 << "Vaskor_ImprimeCodigoBarrasEAN13"
        << eachFailing(ean13)
        << QStringList{unreachable, "Falha\nRetorno da Funcao:-1\nCOM1 (/dev/ttyS0): sem resposta"};
}

void PrintingTest::failuresAreShownOncePerPress() {
    QFETCH(QString, button);
    QFETCH(int, symbology);
    QFETCH(int, cut);
    QFETCH(QString, refused);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);

    TestWindow window;
    window.form->rdgCodigoBarra->setItemIndex(symbology);
    window.form->rdgGuilhotina->setItemIndex(cut);
    // Calls return 0 unless a result is set for their entry point, so the refused one below stands
    // out with -1.
    recording::setDefaultResult(0);
    recording::setReply("COM1 (/dev/ttyS0): sem resposta");
    if (!refused.isEmpty()) {
        recording::setResult(refused.toStdString(), -1);
    }
    // The number of boxes is part of the check: a missing one leaves an answer unused and an extra
    // one is counted as unexpected.
    QCOMPARE(pressAnswering(window.form->findChild<QPushButton*>(button), boxes.size()), boxes);
    QCOMPARE(recordedCalls(), calls);
}

// On a desktop the window is activated again once a box closes, and its activation
// handler may run while the press shows its next box: the press must still tell each
// failure once.
void PrintingTest::windowActivatedDuringAPressRepeatsNoFailure() {
    TestWindow window;
    window.form->rdgCodigoBarra->setItemIndex(4);
    recording::setDefaultResult(0);
    recording::setResult("Vaskor_ImprimeCodigoBarrasEAN13", -1);
    recording::setReply("COM1 (/dev/ttyS0): sem resposta");
    SeenBox unreachable;
    SeenBox refused;
    const ModalAnswerer::Answer okThenActivate = [&](QWidget* box) {
        ModalAnswerer::press(QMessageBox::Ok, unreachable)(box);
        // Posted rather than sent: the event waits in the queue until an event loop runs, which
        // the next box does while it is open. The queue takes ownership, so the event must come
        // from new.
        QCoreApplication::postEvent(window.form.get(), new QEvent(QEvent::WindowActivate));
    };
    // Two answers for two different failures. If the activation made the press forget what it had
    // told, the 0 of the feed block after the barcode would open a third box, and unexpected()
    // would count it.
    ModalAnswerer answerer({okThenActivate, ModalAnswerer::press(QMessageBox::Ok, refused)});
    window.form->cmdImprimeCodBarras->click();
    QCOMPARE(answerer.unanswered(), 0);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(refused.text, "Falha\nRetorno da Funcao:-1\nCOM1 (/dev/ttyS0): sem resposta");
}

void PrintingTest::titleBoxes() {
    TestWindow window;
    window.form->Imprime_Titulo("Vaskor_ImprimeCodigoBarrasITF");
    // The name has 29 characters, which makes 33 asterisks in the outer lines and 31 blanks inside
    // the blank ones. The widths are written out here to check the sum that titleBox makes too.
    const QString stars = QString(33, '*') + R"(\r\n)";
    const QString blank = "*" + QString(31, ' ') + R"(*\r\n)";
    const QString named = R"(* Vaskor_ImprimeCodigoBarrasITF *\r\n)";
    QStringList expected;
    for (const QString& line : {stars, blank, named, blank, stars}) {
        expected << textCall("Vaskor_EnviaBuffer", line);
    }
    QCOMPARE(recordedCalls(), expected);

    // The recorded calls add up, so the five lines of the first title have to go before the second
    // is compared.
    recording::reset();
    window.form->Imprime_Titulo("X");
    QCOMPARE(recordedCalls(), (QStringList{textCall("Vaskor_EnviaBuffer", R"(*****\r\n)"),
                                           textCall("Vaskor_EnviaBuffer", R"(*   *\r\n)"),
                                           textCall("Vaskor_EnviaBuffer", R"(* X *\r\n)"),
                                           textCall("Vaskor_EnviaBuffer", R"(*   *\r\n)"),
                                           textCall("Vaskor_EnviaBuffer", R"(*****\r\n)")}));
}

void PrintingTest::loadsSamples_data() {
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QString>("expected");
    // The null entry at 7 is the QR Code, whose sample is checked by its form in loadsTheQrSample.
    const char* const samples[] = {"A123456789D",  "{BQuelbarn", "1234567890", "1234567890",
                                   "789123456789", "1234567",    "1234567890", nullptr,
                                   "12345678901",  "123456"};
    for (int symbology = 0; symbology < 10; ++symbology) {
        if (samples[symbology] != nullptr) {
            QTest::addRow("%s", kSymbologyNames[symbology]) << symbology << samples[symbology];
        }
    }
    QTest::newRow("nothing selected leaves the text") << -1 << "texto anterior";
}

void PrintingTest::loadsSamples() {
    QFETCH(int, symbology);
    QFETCH(QString, expected);
    TestWindow window;
    // A text no sample has shows both that the button replaces it and that, with nothing selected,
    // it stays.
    window.form->edtCodigoBarras->setText("texto anterior");
    window.form->rdgCodigoBarra->setItemIndex(symbology);
    press(window.form->cmdCarregarDefault, false);
    QCOMPARE(window.form->edtCodigoBarras->text(), expected);
}

void PrintingTest::loadsTheQrSample() {
    TestWindow window;
    window.form->rdgCodigoBarra->setItemIndex(kIndiceQRCode);
    press(window.form->cmdCarregarDefault, false);
    const QString sample = window.form->edtCodigoBarras->text();
    // 44 + 14 + 4 + 11 + 344 characters and 4 separators make 421.
    QCOMPARE(sample.size(), 421);
    // Access key | date-time | amount | consumer's CPF | Base64 signature.
    const QRegularExpression form(R"(^\d{44}\|\d{14}\|6\.05\|\d{11}\|[A-Za-z0-9+/]{342}==$)");
    QVERIFY2(form.match(sample).hasMatch(), qPrintable(sample));
    // Base64 as Qt reads and writes it: 256 bytes of signature.
    const QByteArray signature = sample.section('|', 4).toLatin1();
    // 344 Base64 characters are 86 groups of 3 bytes, less 2 for the two padding signs: 256.
    QCOMPARE(QByteArray::fromBase64(signature).size(), 256);
    // Decoding skips characters outside the alphabet, so encoding the bytes again and comparing
    // shows that none was lost.
    QCOMPARE(QByteArray::fromBase64(signature).toBase64(), signature);
    QVERIFY(recordedCalls().isEmpty());
}

// Each number field's tooltip names the value a letter typed in it stands for: the one the
// press then hands the library.
void PrintingTest::tooltipsTellWhatATextThatIsNoNumberPrints() {
    TestWindow window;
    TForm1& form = *window.form;
    // In the order the press hands their numbers to the library.
    const QList<QLineEdit*> fields{form.edtAltura,          form.edtLargura,
                                   form.edtPosCodBarras,    form.edtFonteCodBarra,
                                   form.edtErrorCorrection, form.edtQRCodeSize};
    // The QR Code is the choice that uses all six fields: four in the geometry call and two in the
    // code's own call.
    form.rdgCodigoBarra->setItemIndex(kIndiceQRCode);
    form.edtCodigoBarras->setText("abc");
    for (QLineEdit* field : fields) {
        // L is no number in any of the fields, so each falls back to its own default.
        field->setText("L");
    }
    press(form.cmdImprimeCodBarras, false);
    // The title lines stand between the two calls, and a dot would stop at the line breaks that
    // join() puts in, hence [\s\S]*. The six groups follow the order of fields.
    const QRegularExpression numbers(
        R"(Vaskor_ConfiguraCodigoBarras\((\d+), (\d+), (\d+), (\d+), 0\))"
        R"([\s\S]*Vaskor_ImprimeCodigoBarrasQRCODE\((\d+), (\d+), )");
    const QRegularExpressionMatch sent = numbers.match(recordedCalls().join('\n'));
    QVERIFY(sent.hasMatch());
    for (int i = 0; i < fields.size(); ++i) {
        const QString tooltip = fields[i]->toolTip();
        // [^.]* keeps the match within one sentence of the tooltip, so a number from a later
        // sentence is not taken.
        const QRegularExpression says(R"(Texto que nao e numero[^.]* vale (\d+)\b)");
        QVERIFY2(says.match(tooltip).hasMatch(), qPrintable(tooltip));
        // Group 0 is the whole match, so field i belongs to group i + 1.
        QCOMPARE(says.match(tooltip).captured(1), sent.captured(i + 1));
    }
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
