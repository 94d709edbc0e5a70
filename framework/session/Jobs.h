// SPDX-License-Identifier: MIT
#pragma once
// The job of each printer operation, laid out for the settings' paper and printer before
// anything is sent: text in a code table, a cut, a drawer pulse, barcodes, QR Codes,
// pictures and the caller's own bytes. Values are checked as the printer would check them,
// so that a job refused here sends nothing.

#include "framework/base/ReplyText.h"
#include "framework/base/Result.h"
#include "framework/images/PrintableImage.h"
#include "framework/printer/Barcodes.h"
#include "framework/receipt/Layout.h"
#include "framework/settings/LibrarySettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

struct PreparedJob {
    receipt::Job job;
    std::string what; // names it in the reply: "Texto formatado"
    // Notes what the printer could not print as asked, once the port took the job.
    std::function<void(ReplyText& reply)> note = [](ReplyText&) {};
};

// The settings' printer profile, which every job is made for.
const PrinterProfile& PrinterOf(const LibrarySettings& settings);

// Text in the table asked for, or the one that stands in for it where the printer lacks it;
// the style's modes are set back to normal afterwards.
PreparedJob TextJob(const LibrarySettings& settings, std::string_view text, CodeTable table,
                    const receipt::TextStyle& style, std::string what);
// The same, with the table and every attribute stated: what follows prints in that table.
PreparedJob FormattedTextJob(const LibrarySettings& settings, std::string_view text,
                             CodeTable table, bool underline, bool expanded, bool bold);

PreparedJob CutJob(const LibrarySettings& settings, CutKind asked);
PreparedJob DrawerJob(const LibrarySettings& settings);

PreparedJob BarcodeSetupJob(const LibrarySettings& settings, const FittedSetup& fitted);
// A barcode measured at moduleWidth, after setup when one is given; refused when the data
// does not suit the symbology or the symbol does not fit the paper.
Result<PreparedJob> BarcodeJob(const LibrarySettings& settings, Symbology symbology,
                               std::string_view data, int moduleWidth,
                               const std::optional<FittedSetup>& setup);

// From the left margin, or where the printer's justification puts it.
Result<PreparedJob> QrCodeJob(const LibrarySettings& settings, int32_t errorCorrection,
                              int32_t moduleSize, std::string_view data);

// Centred on the paper.
PreparedJob PictureJob(const LibrarySettings& settings, const images::PrintableImage& image);

PreparedJob RawJob(const LibrarySettings& settings, std::string_view bytes, std::string what);

} // namespace vaskor
