// SPDX-License-Identifier: MIT
// The port in VASKOR.INI: found in the executable's, system and Windows folders in that
// order, loaded at every activation and saved at every change.

#include "tests/ui/ModalAnswerer.h"
#include "tests/ui/TestWindow.h"
#include "ui/ComboBox.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

// Checks how the window finds, reads and rewrites its port setting, using real files in temporary
// folders. Each test builds a TestWindow, then drives the form either by calling its handler and
// emitting the combo box's signal or by showing it and typing, and compares the box and the files
// on disk. Folder numbers 0, 1 and 2 mean executable, system and Windows in the data rows, the
// loops and the path array here. Files are placed after the window is built, because building it
// creates the folders, and before the activation or change under test.
QString iniPath(const SettingsFolders& folders, int folder) {
    const QString paths[] = {folders.executable(), folders.system(), folders.windows()};
    return paths[folder] + "/VASKOR.INI";
}

// A null content means no file.
void writeFile(const QString& path, const QString& content) {
    // Only a null string skips the file; an empty, non-null one would create an empty file.
    if (content.isNull()) {
        return;
    }
    QFile file(path);
    // On failure QVERIFY returns from this helper alone: the test is marked as failed, but its
    // caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
}

// A missing file gives a null string, which QString's comparison treats as equal to an empty one;
// where that difference matters, the tests ask QFile::exists.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whole files are compared with this text, so it must match a saved file to the byte:
// porta("COM3") is the section line, then Porta=COM3 with no spaces, each ended by a single line
// feed.
QString porta(const QString& value) {
    return "[Sistema]\nPorta=" + value + "\n";
}

// Makes the window's folders hold the given files.
void placeFiles(const SettingsFolders& folders, const QStringList& contents) {
    for (int folder = 0; folder < 3; ++folder) {
        writeFile(iniPath(folders, folder), contents[folder]);
    }
}

// Shows the window and types over the port box's whole text, as the operator would.
bool typeOverThePortBox(TestWindow& window, const QString& text) {
    window.form->show();
    // Activation loads the port, so typing before it has happened could be overwritten by the
    // load; keyboard focus also needs an active window.
    if (!QTest::qWaitForWindowActive(window.form.get())) {
        return false;
    }
    ComboBox* port = window.form->cboPorta;
    port->setFocus();
    // With everything selected, the first key replaces the loaded text instead of being inserted
    // into it.
    port->lineEdit()->selectAll();
    QTest::keyClicks(port->lineEdit(), text);
    return true;
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void loads_data();
    void loads();
    void activationLoadsWithoutWriting();
    void saves_data();
    void saves();
    void portSurvivesARestart();
    void portBoxShowsWhatTheFileHolds_data();
    void portBoxShowsWhatTheFileHolds();
    void closingWithTypedTextRunsNoHandler();
    void refusedWriteIsShownInAnErrorBox();
};

// The expected index is the last digit minus one: COM5 gives 4, and COM12 gives 1 because only the
// 2 counts. COM0 gives -1, and COM9 would give 8, past the last of the eight items, so nothing is
// selected. Without a file, a key or a final digit the first item, 0, is expected.
void SettingsTest::loads_data() {
    QTest::addColumn<QStringList>("files"); // contents in the exe, system and Windows folders
    QTest::addColumn<int>("selected");

    // Left null, not set to "", so that writeFile creates nothing for it.
    const QString none;
    QTest::newRow("no file anywhere") << QStringList{none, none, none} << 0;
    QTest::newRow("COM5 selects the fifth item") << QStringList{porta("COM5"), none, none} << 4;
    QTest::newRow("only in the Windows folder") << QStringList{none, none, porta("COM3")} << 2;
    QTest::newRow("executable's folder wins")
        << QStringList{porta("COM2"), porta("COM3"), porta("COM4")} << 1;
    QTest::newRow("system folder wins over Windows")
        << QStringList{none, porta("COM3"), porta("COM4")} << 2;
    // The key is there but under another section, so COM6 must not select item 5.
    QTest::newRow("file without the key") << QStringList{"[Outra]\nPorta=COM6\n", none, none} << 0;
    QTest::newRow("last character not a digit") << QStringList{porta("COMX"), none, none} << 0;
    QTest::newRow("only the last digit counts") << QStringList{porta("COM12"), none, none} << 1;
    QTest::newRow("COM0 selects nothing") << QStringList{porta("COM0"), none, none} << -1;
    QTest::newRow("COM9 selects nothing") << QStringList{porta("COM9"), none, none} << -1;
}

void SettingsTest::loads() {
    QFETCH(QStringList, files);
    QFETCH(int, selected);
    TestWindow window;
    placeFiles(window.folders, files);
    // Calling the handler directly tests the load without showing the window or waiting for the
    // desktop to activate it.
    window.form->FormActivate(window.form.get());
    QCOMPARE(window.form->cboPorta->currentIndex(), selected);
    for (int folder = 0; folder < 3; ++folder) {
        QCOMPARE(readFile(iniPath(window.folders, folder)), files[folder]);
    }
}

// Uses a real activation instead of a direct call. COM7 lies only in the last folder searched, so
// index 6 shows the search got that far, and the missing file in folder 0 shows that setting the
// box while loading was not taken for an operator's change.
void SettingsTest::activationLoadsWithoutWriting() {
    TestWindow window;
    placeFiles(window.folders, {QString(), QString(), porta("COM7")});
    window.form->show();
    QVERIFY(QTest::qWaitForWindowActive(window.form.get()));
    QCOMPARE(window.form->cboPorta->currentIndex(), 6);
    QVERIFY(!QFile::exists(iniPath(window.folders, 0)));
    QCOMPARE(readFile(iniPath(window.folders, 2)), porta("COM7"));
    QVERIFY(recordedCalls().isEmpty());
}

void SettingsTest::saves_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("chosen"); // the item the operator picks, or -1 to type instead
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("written"); // the folder whose file changes
    QTest::addColumn<QString>("content");

    const QString none;
    QTest::newRow("no file anywhere: created beside the executable")
        << QStringList{none, none, none} << 2 << "" << 0 << porta("COM3");
    QTest::newRow("only in the Windows folder: written there, none created")
        << QStringList{none, none, porta("COM1")} << 7 << "" << 2 << porta("COM8");
    // The file beside the executable has neither the section nor the key, yet it is the one
    // written: a file's presence decides the folder, not its contents.
    QTest::newRow("executable's folder wins; other sections kept")
        << QStringList{"[Outra]\nChave=1\n", porta("COM3"), porta("COM4")} << 0 << "" << 0
        << "[Outra]\nChave=1\n" + porta("COM1");
    QTest::newRow("typing an item's name counts as a change")
        << QStringList{none, porta("COM2"), none} << -1 << "COM4" << 1 << porta("COM4");
    // The stored number is the item's index plus one: item 2 stores COM3 and item 7 COM8, so text
    // that matches no item, index -1, stores COM0.
    QTest::newRow("typing no item's name stores COM0")
        << QStringList{porta("COM2"), none, none} << -1 << "USB" << 0 << porta("COM0");
}

void SettingsTest::saves() {
    QFETCH(QStringList, files);
    QFETCH(int, chosen);
    QFETCH(QString, typed);
    QFETCH(int, written);
    QFETCH(QString, content);
    TestWindow window;
    placeFiles(window.folders, files);
    ComboBox* port = window.form->cboPorta;

    // In place before the change, so that a box opened by the save is noticed.
    ModalAnswerer noBoxExpected;
    if (chosen >= 0) {
        port->setCurrentIndex(chosen);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it, after the index is already the new one.
        emit port->activated(chosen);
    } else {
        port->lineEdit()->selectAll();
        QTest::keyClicks(port->lineEdit(), typed);
        QCOMPARE(port->currentText(), typed);
    }
    QCOMPARE(noBoxExpected.unexpected(), 0);
    // All three folders are compared, so a write to the wrong one fails as surely as a missing
    // write.
    for (int folder = 0; folder < 3; ++folder) {
        QCOMPARE(readFile(iniPath(window.folders, folder)),
                 folder == written ? content : files[folder]);
    }
}

void SettingsTest::portSurvivesARestart() {
    TestWindow window;
    window.form->cboPorta->setCurrentIndex(5);
    emit window.form->cboPorta->activated(5);
    // A second form on the same folders has only the file to learn the port from; index 5 saved by
    // the first must come back as COM6. It is declared after the window, so it is destroyed before
    // the folders are.
    TForm1 restarted(window.folders.pastas());
    restarted.FormActivate(&restarted);
    QCOMPARE(restarted.cboPorta->currentText(), "COM6");
}

// "C" and "COM" begin every item's name, so a box that completed text by itself would show an item
// here. "com3" shows that case is ignored when matching, while the box keeps the letters as typed.
void SettingsTest::portBoxShowsWhatTheFileHolds_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("the start of an item's name") << "C"
                                                 << "C"
                                                 << "COM0";
    QTest::newRow("most of an item's name") << "COM"
                                            << "COM"
                                            << "COM0";
    QTest::newRow("an item's name in small letters names it") << "com3"
                                                              << "com3"
                                                              << "COM3";
}

// Typed text and then leaving the box: the box shows what was typed and the file holds the
// port it names, as the library will read it (COM0 when it names none).
void SettingsTest::portBoxShowsWhatTheFileHolds() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TestWindow window;
    QVERIFY(typeOverThePortBox(window, typed));
    ComboBox* port = window.form->cboPorta;
    window.form->txtImpressao->setFocus();
    // The focus change may need the event loop, so this polls instead of checking once.
    QTRY_VERIFY(!port->hasFocus());
    QCOMPARE(port->currentText(), shown);
    QCOMPARE(readFile(iniPath(window.folders, 0)), porta(stored));
}

// The window's controls outlive its handlers' data: once the window is being destroyed,
// a control's last signal (the port box taking the item its text names as it loses the
// focus) must reach no handler.
void SettingsTest::closingWithTypedTextRunsNoHandler() {
    TestWindow window;
    QVERIFY(typeOverThePortBox(window, "COM3"));
    // Typing has already saved the port, so the comparison is with the file as it stands now, not
    // with an absent one.
    const QString before = readFile(iniPath(window.folders, 0));
    ModalAnswerer noBoxExpected;
    window.form.reset();
    // Gives signals and events still queued after the destruction time to arrive before the
    // checks.
    QTest::qWait(50);
    QCOMPARE(noBoxExpected.unexpected(), 0);
    QCOMPARE(readFile(iniPath(window.folders, 0)), before);
}

// A folder that does not exist refuses the write for every user, root included.
void SettingsTest::refusedWriteIsShownInAnErrorBox() {
    TestWindow window;
    // Must follow the window's construction, which creates these folders.
    QVERIFY(QDir(window.folders.root.path()).removeRecursively());
    SeenBox box;
    ModalAnswerer answerer({ModalAnswerer::press(QMessageBox::Ok, box)});
    window.form->cboPorta->setCurrentIndex(1);
    emit window.form->cboPorta->activated(1);
    QCOMPARE(answerer.unanswered(), 0);
    QCOMPARE(box.text, "Unable to write to " + iniPath(window.folders, 0));
    QCOMPARE(box.buttons, QMessageBox::Ok);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(iniPath(window.folders, 0)));
}

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
