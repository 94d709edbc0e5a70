// SPDX-License-Identifier: MIT
#pragma once
// Files of each receipt in the output folder: receipt-0001.png, the transcript
// receipt-0001.txt and the raw bytes receipt-0001.bin. Numbering continues after the
// receipts already in the folder, so nothing is overwritten; every file is written to a
// temporary name and renamed, so none is ever left half-written.

#include "framework/base/Result.h"
#include "tools/virtual-printer/paper/Receipt.h"

#include <QString>

namespace vaskor::vp {

// The picture as the PNG file's bytes.
QByteArray EncodePng(const QImage& image);

class ReceiptWriter {
  public:
    explicit ReceiptWriter(QString folder);

    // Creates the folder, unless that is impossible.
    Result<> Prepare();

    // Reserves a number for a receipt: one more than the last, and than any in the folder.
    int NextNumber() { return ++lastNumber_; }

    // Writes the receipt's files under its number, replacing what an earlier save of the
    // same paper wrote. The PNG's path, unless a file could not be written.
    Result<QString> Write(const Receipt& receipt, int number);

    const QString& Folder() const { return folder_; }

  private:
    int HighestNumberInFolder() const;

    QString folder_;
    int lastNumber_ = 0;
};

} // namespace vaskor::vp
