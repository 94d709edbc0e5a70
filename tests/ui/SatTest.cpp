// SPDX-License-Identifier: MIT
// "Imprimir SAT" and "Imprimir SAT Res": the file dialog, the question, and the path handed
// to the library only when the operator answers Yes.

#include "tests/ui/ModalAnswerer.h"
#include "tests/ui/TestWindow.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

struct SeenDialog {
    QString folder;
    QStringList filters;
    QString selectedFilter;
};

// Notes how the dialog was prepared, then picks the file (or cancels when there is none).
ModalAnswerer::Answer choose(const QString& file, SeenDialog& seen) {
    return [file, &seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        seen = {dialog->directory().absolutePath(), dialog->nameFilters(),
                dialog->selectedNameFilter()};
        if (file.isEmpty()) {
            dialog->setDirectory(QDir::tempPath()); // wandering off must not stick
            dialog->reject();
            return;
        }
        // The dialog leaves the typed name alone while its name field has the focus.
        if (QWidget* focused = dialog->focusWidget()) {
            focused->clearFocus();
        }
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // checks the file as the operator's OK would
    };
}

} // namespace

class SatTest : public QObject {
    Q_OBJECT

  private slots:
    void printsAfterYes_data();
    void printsAfterYes();
    void dialogOpensAtTheFirstFolderThatStillExists();
    void examplesOfTheSourceTreeForAProgramOfTheBuildTree();
};

void SatTest::printsAfterYes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pickFile");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("question"); // %1 stands for the chosen path
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("result"); // what the library returns for the receipt

    const QString complete = "Deseja realmente imprimir Extrato Completo de %1?";
    const QString summary = "Deseja realmente imprimir Extrato Resumido %1?";
    QTest::newRow("complete, Yes") << "Button3" << true << QMessageBox::Yes << complete
                                   << "Vaskor_ImprimeCupomSATCompleto" << 1;
    QTest::newRow("summary, Yes") << "Button4" << true << QMessageBox::Yes << summary
                                  << "Vaskor_ImprimeCupomSATResumido" << 1;
    QTest::newRow("complete, Yes, not a CF-e: told")
        << "Button3" << true << QMessageBox::Yes << complete << "Vaskor_ImprimeCupomSATCompleto"
        << -1;
    QTest::newRow("summary, Yes, printer unreachable: told")
        << "Button4" << true << QMessageBox::Yes << summary << "Vaskor_ImprimeCupomSATResumido"
        << 0;
    QTest::newRow("complete, No") << "Button3" << true << QMessageBox::No << complete << "" << 1;
    QTest::newRow("summary, No") << "Button4" << true << QMessageBox::No << summary << "" << 1;
    QTest::newRow("dialog cancelled") << "Button3" << false << QMessageBox::NoButton << ""
                                      << "" << 1;
}

void SatTest::printsAfterYes() {
    QFETCH(QString, button);
    QFETCH(bool, pickFile);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, question);
    QFETCH(QString, call);
    QFETCH(int, result);

    TestWindow window;
    const QString path = window.folders.root.filePath("cupom de venda 01.xml");
    QFile xml(path);
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.close();

    // Twice, so the second press shows the dialog prepared again.
    for (int pressing = 0; pressing < 2; ++pressing) {
        recording::reset();
        recording::setDefaultResult(result);
        recording::setReply("Arquivo nao e um CF-e");
        SeenDialog dialog;
        SeenBox box;
        SeenBox failure;
        QList<ModalAnswerer::Answer> answers{choose(pickFile ? path : QString(), dialog)};
        if (pickFile) {
            answers << ModalAnswerer::press(answer, box);
        }
        if (result != 1) {
            answers << ModalAnswerer::press(QMessageBox::Ok, failure);
        }
        ModalAnswerer answerer(answers);
        window.form->findChild<QPushButton*>(button)->click();
        QCOMPARE(answerer.unanswered(), 0);
        QCOMPARE(answerer.unexpected(), 0);

        // The folder of the last file chosen, else the example documents.
        const bool chosenBefore = pickFile && pressing > 0;
        QCOMPARE(dialog.folder,
                 chosenBefore ? window.folders.root.path() : window.folders.examples());
        QCOMPARE(dialog.filters, QStringList{"*.xml"});
        QCOMPARE(dialog.selectedFilter, "*.xml");
        QCOMPARE(box.text, question.isEmpty() ? QString() : question.arg(path));
        if (pickFile) {
            QCOMPARE(box.icon, QMessageBox::Information);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        }
        QStringList calls;
        if (!call.isEmpty()) {
            calls << textCall(call.toLatin1(), path);
        }
        if (result != 1) {
            calls << textCall("Vaskor_RetornoImpressora", QString(200, ' '));
            QCOMPARE(failure.text,
                     QString("Falha\nRetorno da Funcao:%1\nArquivo nao e um CF-e").arg(result));
        }
        QCOMPARE(recordedCalls(), calls);
    }
}

// The dialog opens at the first folder that still exists: the last one used, the example
// documents, the user's documents, the user's home.
void SatTest::dialogOpensAtTheFirstFolderThatStillExists() {
    TestWindow window;
    const QString home = window.folders.root.filePath("home");
    const QString documents = home + "/Documents";
    QVERIFY(QDir().mkpath(documents));
    // The user's folders, for this test only.
    const auto restoreHome =
        qScopeGuard([home = qgetenv("HOME"), config = qEnvironmentVariable("XDG_CONFIG_HOME"),
                     hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME")] {
            qputenv("HOME", home);
            hadConfig ? qputenv("XDG_CONFIG_HOME", config.toLocal8Bit())
                      : qunsetenv("XDG_CONFIG_HOME");
        });
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit()); // no user-dirs.dirs there

    const QString last = window.folders.root.filePath("gone");
    QVERIFY(QDir().mkpath(last));
    QFile xml(last + "/cupom.xml");
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.close();
    // Chosen once, then cancelled after each folder in turn is removed.
    const QStringList removed{last, window.folders.examples(), documents};
    const QStringList expected{window.folders.examples(), documents, home};
    SeenDialog chosen;
    SeenBox question;
    QList<SeenDialog> seen(removed.size());
    QList<ModalAnswerer::Answer> answers{choose(xml.fileName(), chosen),
                                         ModalAnswerer::press(QMessageBox::No, question)};
    for (SeenDialog& dialog : seen) {
        answers << choose(QString(), dialog);
    }
    ModalAnswerer answerer(answers);
    window.form->Button3->click();
    for (qsizetype i = 0; i < removed.size(); ++i) {
        QVERIFY(QDir(removed[i]).removeRecursively());
        window.form->Button3->click();
        QCOMPARE(seen[i].folder, expected[i]);
    }
    QCOMPARE(answerer.unanswered(), 0);
}

// This test runs from the build tree's program folder, as the program built there does.
void SatTest::examplesOfTheSourceTreeForAProgramOfTheBuildTree() {
    QCOMPARE(QString::fromStdString(PastasConfiguracao::DoSistema().exemplosSat),
             QString(SOURCE_EXAMPLES_DIR "/sat"));
    QVERIFY(QDir(SOURCE_EXAMPLES_DIR "/sat").exists());
}

QTEST_MAIN(SatTest)
#include "SatTest.moc"
