// SPDX-License-Identifier: MIT
// "Ler Informacoes": four queries in turn, each answer shown as a word and a colour, with
// "Lendo..." painted before each query blocks.

#include "tests/ui/ModalAnswerer.h"
#include "tests/ui/TestWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Clicks the status button with prepared driver results and compares the text and colour of the
// four labels. read() sets one result for each query, clicks, and gathers the labels as Shown
// values. kQueries and kLabels are paired by row, so answer n belongs to query n and label n. The
// painting test also listens while the click is being handled: a PaintWatcher notes what each
// label last drew, and the driver's observer samples that at the moment of each query.
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The order must stay in step with kLabels, since both are indexed by the same row number.
const char* const kQueries[] = {"Vaskor_VerificaOnLine", "Vaskor_VerificaFimPapel",
                                "Vaskor_VerificaPoucoPapel", "Vaskor_VerificaEstadoGaveta"};
const char* const kLabels[] = {"lblOnLine", "lblFimdePapel", "lblPoucoPapel", "lblGaveta"};

struct Shown {
    QString text;
    QColor colour;
    bool operator==(const Shown&) const = default;
};

// QCOMPARE finds this through Shown's namespace and prints a mismatch readably, as in "On Line in
// #008000".
char* toString(const Shown& shown) {
    return QTest::toString(shown.text + " in " + shown.colour.name());
}

// Remembers the text each label had the last time it was painted.
class PaintWatcher : public QObject {
  public:
    QHash<QString, QString> lastPainted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The filter runs before the label handles the event, so this is the text about to be
            // drawn. The cast relies on the watcher being installed on labels only.
            lastPainted[watched->objectName()] = static_cast<QLabel*>(watched)->text();
        }
        // False lets the event through, so the label still paints.
        return false;
    }
};

// Needs four answers, one for each row; a second call on the same form replaces all four results.
QList<Shown> read(TForm1& form, const QList<int>& answers) {
    for (int row = 0; row < 4; ++row) {
        recording::setResult(kQueries[row], answers[row]);
    }
    ModalAnswerer noBoxExpected;
    form.cmdLeInfo->click();
    QList<Shown> shown;
    for (const char* name : kLabels) {
        const auto* label = form.findChild<QLabel*>(name);
        shown << Shown{label->text(), label->palette().color(QPalette::WindowText)};
    }
    if (noBoxExpected.unexpected() != 0) {
        qWarning("a message box came");
        // An empty list cannot equal the expected four entries, so an unexpected box fails the
        // comparison.
        shown.clear();
    }
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Shown)

class StatusTest : public QObject {
    Q_OBJECT

  private slots:
    void showsEachAnswer_data();
    void showsEachAnswer();
    void unknownStatusKeepsLendoAndThePreviousColour();
    void paintsLendoBeforeEachQuery();
};

void StatusTest::showsEachAnswer_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<Shown>>("shown");

    const Shown noReply{"Sem resposta", kBlack};
    QTest::newRow("no reply anywhere")
        << QList{0, 0, 0, 0} << QList{noReply, noReply, noReply, noReply};
    QTest::newRow("all 1") << QList{1, 1, 1, 1}
                           << QList<Shown>{{"On Line", kGreen},
                                           {"Papel OK", kGreen},
                                           {"Papel OK", kGreen},
                                           {"Gaveta Fechada", kGreen}};
    QTest::newRow("all 2") << QList{2, 2, 2, 2}
                           << QList<Shown>{{"Off Line", kRed},
                                           {"Fim de papel", kRed},
                                           {"Pouco Papel", kRed},
                                           {"Gaveta Aberta", kRed}};
    // The answers 1, 3, 0, 2 give green, untouched, no reply and red. The second label is black
    // because no earlier answer has coloured it in this new window.
    QTest::newRow("status 3 on paper end leaves Lendo..., the rest is still read")
        << QList{1, 3, 0, 2}
        << QList<Shown>{
               {"On Line", kGreen}, {"Lendo...", kBlack}, noReply, {"Gaveta Aberta", kRed}};
}

void StatusTest::showsEachAnswer() {
    QFETCH(QList<int>, answers);
    QFETCH(QList<Shown>, shown);
    TestWindow window;
    QCOMPARE(read(*window.form, answers), shown);
    // Also fixes the order and number of calls: each query once, from top to bottom.
    QCOMPARE(recordedCalls(),
             (QStringList{"Vaskor_VerificaOnLine()", "Vaskor_VerificaFimPapel()",
                          "Vaskor_VerificaPoucoPapel()", "Vaskor_VerificaEstadoGaveta()"}));
}

// The first read leaves red, red, green, green. In the second, -1 and 7 set neither word nor
// colour, so "Lendo..." stays in the old red, while 0 turns the third label from green to black.
void StatusTest::unknownStatusKeepsLendoAndThePreviousColour() {
    TestWindow window;
    read(*window.form, {2, 2, 1, 1});
    const QList<Shown> shown = read(*window.form, {-1, 7, 0, 1});
    QCOMPARE(shown[0], (Shown{"Lendo...", kRed}));
    QCOMPARE(shown[1], (Shown{"Lendo...", kRed}));
    QCOMPARE(shown[2], (Shown{"Sem resposta", kBlack}));
    QCOMPARE(shown[3], (Shown{"Gaveta Fechada", kGreen}));
}

void StatusTest::paintsLendoBeforeEachQuery() {
    TestWindow window;
    TForm1& form = *window.form;
    form.show();
    // Hidden widgets get no paint events, so the window must be on screen before the click.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PaintWatcher watcher;
    for (const char* name : kLabels) {
        form.findChild<QLabel*>(name)->installEventFilter(&watcher);
    }
    QStringList paintedAtQuery;
    recording::setObserver([&](const std::string& entryPoint) {
        for (int row = 0; row < 4; ++row) {
            if (entryPoint == kQueries[row]) {
                paintedAtQuery << watcher.lastPainted.value(kLabels[row]);
            }
        }
    });
    read(form, {1, 1, 1, 1});
    // The observer holds references to this function's locals and must be removed before they go
    // away.
    recording::setObserver(nullptr);
    QCOMPARE(paintedAtQuery, QStringList(4, "Lendo..."));
}

QTEST_MAIN(StatusTest)
#include "StatusTest.moc"
