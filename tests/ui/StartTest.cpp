// SPDX-License-Identifier: MIT
// The program binds its driver library when it loads: started without the library beside
// it, or with one that lacks an entry point, it stops before any window with the loader's
// message.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class StartTest : public QObject {
    Q_OBJECT

  private slots:
    void refusesToStart_data();
    void refusesToStart();
};

void StartTest::refusesToStart_data() {
    QTest::addColumn<QString>("missing"); // the entry point the library lacks, or none at all
    QTest::addColumn<QString>("message");
    QTest::newRow("no library beside the program")
        << "" << VASKOR_FRAMEWORK_SONAME ": cannot open shared object file";
    for (const char* missing : {"EnviaBufferTam", "ImprimeNegrito", "ImprimeExpandido"}) {
        QTest::addRow("library without Vaskor_%s", missing)
            << missing << QString("undefined symbol: Vaskor_") + missing;
    }
}

void StartTest::refusesToStart() {
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString program = folder.filePath("Vaskor_Demo");
    QVERIFY(QFile::copy(VASKOR_DEMO_PATH, program));
    const bool withIncompleteLibrary = !missing.isEmpty();
    if (withIncompleteLibrary) {
        const QString standIn =
            QString(STAND_IN_FOLDER) + "/libvaskor_driver_without_" + missing + ".so";
        QVERIFY(QFile::copy(standIn, folder.filePath(VASKOR_FRAMEWORK_SONAME)));
    }
    QProcess run;
    run.setProgram(program);
    run.start();
    QVERIFY(run.waitForFinished(30000));
    QVERIFY(run.exitStatus() == QProcess::NormalExit);
    QVERIFY(run.exitCode() != 0);
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY2(errors.contains(VASKOR_FRAMEWORK_SONAME) || withIncompleteLibrary, qPrintable(errors));
}

QTEST_GUILESS_MAIN(StartTest)
#include "StartTest.moc"
