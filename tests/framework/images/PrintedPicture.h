// SPDX-License-Identifier: MIT
#pragma once
// A picture's bytes as the library sends them to a printer of the dialect, on paper of that
// many dots: centred, a PDF's pages each followed by its feed.

#include "framework/session/Jobs.h"
#include "framework/settings/PrinterLanguages.h"

#include <string>

namespace vaskor::test {

inline std::string CommandsOf(const images::PrintableImage& image, int paperDots,
                              const escpos::Dialect& dialect = {}) {
    LibrarySettings settings;
    settings.paper = PaperGeometry(48, paperDots);
    PrinterProfile printer;
    printer.escpos = dialect;
    settings.printer = printer;
    return LanguageOf(printer)->Encode(PictureJob(settings, image).job);
}

} // namespace vaskor::test
