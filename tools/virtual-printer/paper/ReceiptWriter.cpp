// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/ReceiptWriter.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace vaskor::vp {
namespace {

// A short write counts as a failure, like a failed open or commit. Without a successful commit
// QSaveFile discards its temporary file, so an earlier save at this path stays as it was.
Result<> SaveWhole(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit()) {
        return Done{};
    }
    return Unreachable("output", Quoted{path.toStdString()},
                       ": " + file.errorString().toStdString());
}

// Empty for a receipt that was cut and whose raw bytes were all kept; otherwise up to two
// bracketed lines, since the two end states exclude each other.
QString TranscriptFooter(const Receipt& receipt) {
    QString footer;
    if (receipt.end == ReceiptEnd::NotCut) {
        footer += "[printer stopped before a cut]\n";
    }
    if (receipt.end == ReceiptEnd::AwaitingCut) {
        footer += "[not cut yet: saved while the printer is quiet, and again when more is "
                  "printed or the paper is cut]\n";
    }
    // With 1000 bytes kept and 24 dropped, the line says the first 1000 are held and 24 more were
    // received.
    if (receipt.rawBytesDropped > 0) {
        footer += QString("[raw bytes file holds the first %1 bytes; %2 more were received]\n")
                      .arg(receipt.raw.size())
                      .arg(receipt.rawBytesDropped);
    }
    return footer;
}

} // namespace

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 80 is zlib's fastest level: paper is mostly white, so the file stays small
    // while a receipt is saved several times faster than at the default level.
    image.save(&buffer, "PNG", 80);
    return bytes;
}

ReceiptWriter::ReceiptWriter(QString folder) : folder_(std::move(folder)) {}

// Must succeed before the first NextNumber(): until then the count starts from 0 and ignores
// receipts already in the folder.
Result<> ReceiptWriter::Prepare() {
    if (!QDir().mkpath(folder_)) {
        return Unreachable("output", "cannot create the output folder ",
                           Quoted{folder_.toStdString()});
    }
    // Made absolute so that a later change of working directory does not move the output.
    folder_ = QDir(folder_).absolutePath();
    lastNumber_ = HighestNumberInFolder();
    return Done{};
}

int ReceiptWriter::HighestNumberInFolder() const {
    // Any one of the three extensions claims a number, so a receipt with only its .bin saved keeps
    // it.
    static const QRegularExpression pattern(QStringLiteral("^receipt-(\\d+)\\.(png|txt|bin)$"));
    int highest = 0;
    for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
        const auto match = pattern.match(name);
        if (match.hasMatch()) {
            // Compared as numbers, not in name order: receipt-0007.bin and receipt-12345.png give
            // 12345, and the next receipt gets 12346. Digits too large for an int convert to 0 and
            // do not count.
            highest = std::max(highest, match.captured(1).toInt());
        }
    }
    return highest;
}

Result<QString> ReceiptWriter::Write(const Receipt& receipt, int number) {
    // Padded to at least four digits: 7 gives receipt-0007, 12345 stays whole.
    const QString base =
        QDir(folder_).filePath(QString("receipt-%1").arg(number, 4, 10, QChar('0')));
    const QByteArray transcript =
        QByteArray::fromStdString(receipt.transcript) + TranscriptFooter(receipt).toUtf8();
    // The picture goes last, so its path is returned only once all three files are saved.
    return SaveWhole(base + ".bin", QByteArray::fromStdString(receipt.raw))
        .AndThen([&](Done) { return SaveWhole(base + ".txt", transcript); })
        .AndThen([&](Done) { return SaveWhole(base + ".png", EncodePng(receipt.ToImage())); })
        .AndThen([&](Done) { return Result<QString>(base + ".png"); });
}

} // namespace vaskor::vp
