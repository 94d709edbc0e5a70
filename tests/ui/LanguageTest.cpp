// SPDX-License-Identifier: MIT
// Qt's own dialogs speak the window's language, and quietly stay in English where Qt's
// translations are not installed.

#include "ui/Idioma.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A fresh box on each call takes its button texts from the translation in force at that moment; it
// need not be shown for that.
QStringList questionButtons() {
    QMessageBox box(QMessageBox::Information, "", "", QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
}

QString lookIn() {
    QFileDialog dialog;
    // Only Qt's own dialog has this label as a child widget; a native one would leave nothing to
    // find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.findChild<QLabel*>("lookInLabel")->text();
}

} // namespace

// Qt Test runs the slots in the order they are declared here, which is what puts the English test
// first.
class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void englishWithoutTranslations(); // first: it needs Qt's texts untranslated
    void portugueseWithTranslations();
};

void LanguageTest::englishWithoutTranslations() {
    QTemporaryDir empty;
    // A single logged warning fails the test, so a missing translation file has to pass in
    // silence.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(!TraduzDialogosPadrao(empty.path()));
    QCOMPARE(questionButtons(), (QStringList{"&Yes", "&No"}));
    QCOMPARE(lookIn(), "Look in:");
}

void LanguageTest::portugueseWithTranslations() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Checked first so that a machine without the package reports that, and not a wrong button
    // text.
    QVERIFY2(QFile::exists(folder + "/qtbase_pt_BR.qm"),
             "Qt's translations are missing: install qt6-translations-l10n");
    QVERIFY(TraduzDialogosPadrao());
    QCOMPARE(questionButtons(), (QStringList{"&Sim", "&Não"}));
    QCOMPARE(lookIn(), "Procurar em:");
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
