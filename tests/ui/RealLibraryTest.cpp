// SPDX-License-Identifier: MIT
// The window against the real driver library: each button's bytes reach an arquivo: capture.
// The library reads VASKOR.INI beside the running executable, so the test runs a copy of
// itself and of the library from a fresh folder that holds its own settings file.

#include "tests/ui/ModalAnswerer.h"
#include "ui/RadioGroup.h"
#include "ui/Vaskor.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs twice: started without the marker variable, the program prepares a folder, launches its own
// copy there with the marker set and passes on the exit code; the copy finds the marker and runs
// the Qt tests. Each data row then prepares a fresh window, clicks one button and looks only at
// the bytes that capture.bin gained from that click. Rows share the one capture file within a run,
// so its size is taken before the click.
const char* const kCopyMarker = "VASKOR_REAL_LIBRARY_TEST_COPY";

QByteArray lines(int count) {
    return QByteArray("\r\n").repeated(count);
}

// Order matters: the position is also the item index set on rdgCodigoBarra, and the data rows rely
// on 4 being EAN13 and 7 being QRCODE. The loop over the rows counts to 10, the length of this
// list.
const char* const kSymbologies[] = {"CODABAR", "CODE128", "CODE39", "CODE93", "EAN13",
                                    "EAN8",    "ITF",     "QRCODE", "UPCA",   "UPCE"};

} // namespace

class RealLibraryTest : public QObject {
    Q_OBJECT

  private slots:
    void bytesReachTheCapture_data();
    void bytesReachTheCapture();

  private:
    QByteArray captured() const;
};

// A capture that cannot be opened reads as empty, so the size before the first printed byte is
// simply 0. The folder is the one runCopy named in the settings file, because the copy runs from
// there.
QByteArray RealLibraryTest::captured() const {
    QFile capture(QCoreApplication::applicationDirPath() + "/capture.bin");
    return capture.open(QIODevice::ReadOnly) ? capture.readAll() : QByteArray();
}

void RealLibraryTest::bytesReachTheCapture_data() {
    QTest::addColumn<QString>("button");
    // -1 leaves the symbology group and the sample data untouched.
    QTest::addColumn<int>("symbology");
    QTest::addColumn<QList<QByteArray>>("inOrder"); // pieces the new bytes hold, in this order
    QTest::addColumn<QByteArray>("exactly");        // when set, the whole of the new bytes
    QTest::addColumn<QString>("data");              // barcode data; when null, the sample
    QTest::addColumn<QString>("failure");           // how the failure box starts, before the reason

    // Just the start of the cut command; whatever parameter follows it is not compared.
    const QByteArray cut("\x1D"
                         "V");
    QTest::newRow("Enviar") << "cmdEnviar" << -1
                            << QList<QByteArray>{"\x1Bt\x03", "Teste de impressao", lines(4), cut,
                                                 lines(8)}
                            << QByteArray() << QString() << QString();
    QTest::newRow("Guilhotina") << "cmdGuilhotina" << -1 << QList<QByteArray>{cut, lines(8)}
                                << QByteArray() << QString() << QString();
    QTest::newRow("Gaveta") << "cmdAcionaGaveta" << -1 << QList<QByteArray>{"\x1Bp"} << QByteArray()
                            << QString() << QString();
    // With no pieces to search for, the whole output is compared instead: five CR LF pairs,
    // exactly 10 bytes.
    QTest::newRow("Avanca 5 Linhas")
        << "Button2" << -1 << QList<QByteArray>{} << lines(5) << QString() << QString();
    for (int symbology = 0; symbology < 10; ++symbology) {
        const QByteArray name = QByteArray("Vaskor_ImprimeCodigoBarras") + kSymbologies[symbology];
        // QR codes go out with the GS ( k command, the other nine symbologies with GS k.
        const QByteArray print = symbology == 7 ? "\x1D(k" : "\x1Dk";
        QTest::addRow("%s", kSymbologies[symbology])
            << "cmdImprimeCodBarras" << symbology
            << QList<QByteArray>{"* " + name + " *\r\n", print, lines(4), cut, lines(8)}
            << QByteArray() << QString() << QString();
    }
    // The title, feed and cut are still expected around the refused barcode; the print command is
    // left out of the pieces because the test checks that it is absent.
    QTest::newRow("EAN13 refused: the library's reason shown, then feed and cut")
        << "cmdImprimeCodBarras" << 4
        << QList<QByteArray>{"* Vaskor_ImprimeCodigoBarrasEAN13 *\r\n", lines(4), cut, lines(8)}
        << QByteArray() << "ABC123"
        << "Falha\nRetorno da Funcao:-1\n";
}

void RealLibraryTest::bytesReachTheCapture() {
    QFETCH(QString, button);
    QFETCH(int, symbology);
    QFETCH(QList<QByteArray>, inOrder);
    QFETCH(QByteArray, exactly);
    QFETCH(QString, data);
    QFETCH(QString, failure);

    TForm1 form;
    form.rdgGuilhotina->setItemIndex(1);
    // The symbology is chosen before the sample is loaded, and the row's own data is typed last so
    // that loading cannot overwrite it.
    if (symbology >= 0) {
        form.rdgCodigoBarra->setItemIndex(symbology);
        form.cmdCarregarDefault->click();
    }
    if (!data.isNull()) {
        form.edtCodigoBarras->setText(data);
    }
    const qsizetype before = captured().size();
    SeenBox box;
    // Has to exist before the click, since click() does not return while a modal box is open.
    ModalAnswerer answerer(failure.isEmpty() ? QList<ModalAnswerer::Answer>{}
                                             : QList{ModalAnswerer::press(QMessageBox::Ok, box)});
    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(answerer.unanswered(), 0);
    // For a row without a failure the prefix is empty and matches whatever text there is.
    QVERIFY2(box.text.startsWith(failure), qPrintable(box.text));
    QVERIFY2(failure.isEmpty() || box.text.size() > failure.size(), "no reason given");

    const QByteArray added = captured().mid(before);
    if (!failure.isEmpty()) {
        QVERIFY(!added.contains("\x1Dk")); // refused data sends nothing of the barcode
    }
    if (!exactly.isNull()) {
        QCOMPARE(added, exactly);
    }
    // Each search begins past the previous match, so bytes cannot count twice: if the cut is found
    // at 0, the eight line feeds are looked for from byte 2. Other bytes may lie between pieces.
    qsizetype from = 0;
    for (const QByteArray& piece : inOrder) {
        from = added.indexOf(piece, from);
        QVERIFY2(from >= 0, qPrintable("missing " + piece.toHex(' ') + " in " + added.toHex(' ')));
        from += piece.size();
    }
}

// Copies this test and the library into a fresh folder with its settings file and runs it there.
int runCopy(int argc, char* argv[]) {
    // Needed for applicationFilePath() and arguments(). The temporary folder is deleted when this
    // function returns, so the copy must have ended by then.
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString copy = folder.filePath("RealLibraryTest");
    QFile settings(folder.filePath("VASKOR.INI"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), copy) ||
        !QFile::copy(VASKOR_FRAMEWORK_PATH, folder.filePath(VASKOR_FRAMEWORK_SONAME)) ||
        !settings.open(QIODevice::WriteOnly)) {
        qCritical("could not prepare %s", qPrintable(folder.path()));
        return 1;
    }
    settings.write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" +
                   folder.filePath("capture.bin").toUtf8() + "\n");
    // Flushes the buffered text to disk before the copy starts and the library reads it.
    settings.close();
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts from the inherited environment because the set given to the process replaces it
    // entirely.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kCopyMarker, "1");
    run.setProcessEnvironment(environment);
    run.start(copy, QCoreApplication::arguments().mid(1));
    // -1 lifts the default limit of 30 seconds.
    run.waitForFinished(-1);
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
}

int main(int argc, char* argv[]) {
    // Only the variable's presence counts, not its value; without this check each copy would
    // launch another.
    if (!qEnvironmentVariableIsSet(kCopyMarker)) {
        return runCopy(argc, argv);
    }
    QApplication application(argc, argv);
    RealLibraryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RealLibraryTest.moc"
