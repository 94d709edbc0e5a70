// SPDX-License-Identifier: MIT
#include "tests/virtual-printer/harness/BarcodeReader.h"

#include <QProcess>
#include <QRegularExpression>

namespace vaskor::vp::test {
namespace {

// Sets *error only when the program fails to start or does not end within 30 seconds. The exit
// status is not looked at, so a reader that finds no symbol gives empty output and no error.
QString RunReader(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        *error = program + " did not run: " + process.errorString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QStringList ReadBarcodes(const QString& imagePath, Reader reader, QString* error) {
    if (reader == Reader::Zbar) {
        // With --raw zbarimg prints just the data, one symbol to a line, so a symbol whose data
        // holds a line break comes back as several texts.
        const QString out = RunReader(QStringLiteral(ZBARIMG), {"-q", "--raw", imagePath}, error);
        return out.split('\n', Qt::SkipEmptyParts);
    }
    // ZXingReader prints a block per symbol with a line Text: "...".
    const QString out = RunReader(QStringLiteral(ZXINGREADER), {imagePath}, error);
    QStringList texts;
    static const QRegularExpression textLine(QStringLiteral("^Text:\\s+\"(.*)\"$"),
                                             QRegularExpression::MultilineOption);
    // The greedy group runs to the last quote on the line, so quotes inside the data are kept.
    for (auto it = textLine.globalMatch(out); it.hasNext();) {
        texts << it.next().captured(1);
    }
    return texts;
}

} // namespace vaskor::vp::test
