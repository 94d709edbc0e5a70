// SPDX-License-Identifier: MIT
#include "tests/ui/TestWindow.h"

#include <QDir>

// Builds a test's window on temporary folders and turns recorded driver calls into Qt strings. The
// constructor creates the folders, then the form that uses them, and clears the recording last, so
// calls made during construction are not counted.
PastasConfiguracao SettingsFolders::pastas() const {
    return {executable().toStdString(), system().toStdString(), windows().toStdString(),
            examples().toStdString()};
}

void SettingsFolders::create() const {
    for (const QString& folder : {executable(), system(), windows(), examples()}) {
        QDir().mkpath(folder);
    }
}

TestWindow::TestWindow() {
    folders.create();
    form = std::make_unique<TForm1>(folders.pastas());
    recording::reset();
}

QStringList recordedCalls() {
    QStringList lines;
    for (const std::string& call : recording::calls()) {
        lines << QString::fromStdString(call);
    }
    return lines;
}

QString textCall(const char* entryPoint, const QString& text) {
    return QString("%1(\"%2\")").arg(entryPoint, text);
}

QString feedBlock() {
    // The raw string keeps the backslashes as characters, matching escaped text.
    return textCall("Vaskor_EnviaBuffer", R"(\r\n\r\n\r\n\r\n)");
}
