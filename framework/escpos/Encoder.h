// SPDX-License-Identifier: MIT
#pragma once
// ESC/POS as a printer language: a job's layouts as the bytes of an ESC/POS printer of the
// profile's traits and dialect, modes switched only when they change, and DLE EOT for its
// status.

#include "framework/escpos/Dialect.h"
#include "framework/printer/PrinterTraits.h"
#include "framework/receipt/PrinterLanguage.h"

namespace vaskor::escpos {

class Language final : public receipt::PrinterLanguage {
  public:
    Language(PrinterTraits traits, Dialect dialect);

    // A receipt: printer reset, its code table, the elements, and a reset after them that
    // leaves the printer as the next sender expects to find it (left-aligned, font A, no
    // bold, its own code table and barcode setup).
    std::string Encode(const receipt::Job& job) const override;
    Result<bool> AskStatus(Transport& port, StatusQuery query,
                           std::chrono::milliseconds timeout) const override;
    int DotsPerPictureRow() const override;
    // Enough NUL bytes to end any command the library sends (none is longer than
    // kImageCommandLimit), which a printer ignores outside one, then ESC @.
    std::string Resynchronisation() const override;

  private:
    PrinterTraits traits_;
    Dialect dialect_;
};

} // namespace vaskor::escpos
