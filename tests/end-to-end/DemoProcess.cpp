// SPDX-License-Identifier: MIT
#include "tests/end-to-end/DemoProcess.h"

#include "support/IniFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <optional>

namespace vaskor::vp::test {

// Runs a private copy of the demo and talks to it in lines of text. The constructor copies the
// program and the library, writes the settings that map COM1 to the target, and starts the demo
// with the operator preloaded. ready_ becomes true only on "operator ready", so an earlier failure
// leaves it false. After that, Do sends one action at a time and collects its answers.
DemoProcess::DemoProcess(const QString& portTarget) {
    const QDir folder(folder_.path());
    const QString program = folder.filePath("Vaskor_Demo");
    if (!QFile::copy(QStringLiteral(VASKOR_DEMO), program) ||
        !QFile::copy(QStringLiteral(VASKOR_FRAMEWORK), folder.filePath(VASKOR_FRAMEWORK_SONAME))) {
        return;
    }
    IniFile ini(folder.filePath("VASKOR.INI").toStdString());
    ini.WriteString("Sistema", "Porta", "COM1");
    ini.WriteString("Portas", "COM1", portTarget.toStdString());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LD_PRELOAD", QStringLiteral(DEMO_OPERATOR));
    // Under AddressSanitizer the preloaded operator comes before the sanitizer's runtime.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder_.path());
    process_.start(program, {});
    if (!process_.waitForStarted(30000)) {
        return;
    }
    for (auto line = NextLine(30000); line; line = NextLine(30000)) {
        if (*line == "operator ready") {
            ready_ = true;
            break;
        }
    }
}

DemoProcess::~DemoProcess() {
    if (process_.state() != QProcess::Running) {
        return;
    }
    // The answer is not checked, as the wait below decides whether the program has to be
    // terminated.
    Do("click cmdEncerrar");
    if (!process_.waitForFinished(20000)) {
        process_.terminate(); // by this process's pid only
        process_.waitForFinished(20000);
    }
}

std::optional<QString> DemoProcess::NextLine(int timeoutMs) {
    return lines_.Next(QDeadlineTimer(timeoutMs));
}

QStringList DemoProcess::Do(const QString& action, QString* error) {
    process_.write((action + '\n').toUtf8());
    process_.waitForBytesWritten(5000);
    QStringList reported;
    // The 60 s apply to each line, not to the whole action, so an action that keeps reporting can
    // take longer.
    for (auto line = NextLine(60000); line; line = NextLine(60000)) {
        // The operator repeats the whole action when done: "text edtCodigoBarras" yields its "text
        // ..." line, then "done text edtCodigoBarras" ends the loop.
        if (*line == "done " + action) {
            return reported;
        }
        // An error ends the action at once, and lines collected before it are dropped.
        if (line->startsWith("error ")) {
            if (error) {
                *error = *line;
            }
            return {};
        }
        reported << *line;
    }
    if (error) {
        *error = "no answer to " + action;
    }
    return {};
}

QString DemoProcess::Errors() {
    return QString::fromLocal8Bit(process_.readAllStandardError());
}

} // namespace vaskor::vp::test
