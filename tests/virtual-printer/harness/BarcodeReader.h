// SPDX-License-Identifier: MIT
#pragma once
// Reads barcodes back from a picture with the independent readers zbarimg and ZXingReader.

#include "tests/virtual-printer/harness/Samples.h"

#include <QString>
#include <QStringList>

namespace vaskor::vp::test {

// Every symbol the reader finds, as text; an error text when the reader cannot run.
QStringList ReadBarcodes(const QString& imagePath, Reader reader, QString* error);

} // namespace vaskor::vp::test
