// SPDX-License-Identifier: MIT
#pragma once
// The library's core: turns each operation into ESC/POS bytes, sends them through the
// port the settings name at the time of the call, and says what happened.

#include "Barcodes.h"
#include "CodeTables.h"
#include "ImageCache.h"
#include "LibrarySettings.h"
#include "PrinterStatus.h"
#include "Result.h"
#include "Transport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vaskor {

struct StatusAnswer {
    int32_t status = 0; // 1 or 2, as the query's states go
    std::string text;   // "Impressora on line", "Fim de papel", ...
};

// Every operation gives the operator's reply text when the printer took its bytes
// ("Corte total enviado para COM1 (/dev/ttyUSB0)"). It fails Refused when the arguments or
// the data cannot be used (nothing is sent), Unreachable when the port failed. The bytes
// are those of the printer profile of the settings; every operation that sends anything is
// refused while that profile cannot be used, and the status queries never depend on it.
class PrinterSession {
  public:
    using SettingsLoader = std::function<std::shared_ptr<const LibrarySettings>()>;
    // A whole job (a fiscal receipt) made for the paper and the printer's profile.
    using JobBuilder = std::function<Result<std::string>(const PaperGeometry& paper,
                                                         const PrinterProfile& printer)>;

    PrinterSession(); // VASKOR.INI where the program finds it, and the real ports
    PrinterSession(SettingsLoader loadSettings, PortOpener openPort);

    // Bytes as they are (commands, a whole receipt). what names them in the reply.
    Result<std::string> SendBytes(std::string_view bytes, std::string_view what);
    // UTF-8 text (Windows-1252 where not valid UTF-8) in the code table last selected.
    Result<std::string> SendText(std::string_view text);
    // table 0, 2 or 3; each attribute 0 or 1. Normal print is restored afterwards.
    Result<std::string> SendFormatted(std::string_view text, int32_t table, int32_t underline,
                                      int32_t expanded, int32_t bold);
    Result<std::string> SendBold(std::string_view text);
    Result<std::string> SendExpanded(std::string_view text);

    // 1 full, 0 partial; both feed to the cutter first. A printer whose cutter makes one kind
    // only makes that one; one without a cutter feeds the paper to its tear bar.
    Result<std::string> Cut(int32_t mode);
    Result<std::string> CutPartial();
    Result<std::string> OpenDrawer();

    Result<std::string> ConfigureBarcode(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                                         int32_t hriFont);
    // Each barcode brings the module width it was measured with.
    Result<std::string> PrintBarcode(Symbology symbology, std::string_view data);
    // The setup and the barcode in one delivery, as ConfigureBarcode and then PrintBarcode
    // would send them; data that is refused sends no setup either.
    Result<std::string> PrintBarcode(Symbology symbology, std::string_view data, int32_t height,
                                     int32_t moduleWidth, int32_t hriPosition, int32_t hriFont);
    Result<std::string> PrintQrCode(int32_t errorCorrection, int32_t moduleSize,
                                    std::string_view data);

    // A PNG or JPEG file, width dots across (0: its own width, at most the paper's),
    // centred on the paper. A file printed again unchanged is not decoded again.
    Result<std::string> PrintImage(std::string_view path, int32_t width);

    // At once, without asking, when the profile says the printer does not answer.
    Result<StatusAnswer> QueryStatus(StatusQuery query);

    // The settings the next call follows (paper, copies, logo, printer profile), for a whole
    // job such as a fiscal receipt to be made for them.
    std::shared_ptr<const LibrarySettings> Settings();
    // The commands of the picture in the file, made for these settings' paper and printer as
    // PrintImage makes it, without sending them; refused with the reason.
    Result<std::string> PictureCommands(const std::string& path, const LibrarySettings& settings);

  private:
    using SharedSettings = std::shared_ptr<const LibrarySettings>;

    // The settings of this call, when their printer profile can be used; else its reason.
    Result<SharedSettings> printing();
    Result<std::string> deliver(const LibrarySettings& settings, std::string_view bytes,
                                std::string_view what);
    Result<std::string> printBarcode(Symbology symbology, std::string_view data, int moduleWidth,
                                     const std::string& setup);
    Result<std::string> sendInTable(std::string_view before, std::string_view text,
                                    std::string_view after, std::string_view what);
    // The one place an image request is made: the paper's dots and the image commands.
    Result<std::shared_ptr<const images::PrintableImage>>
    loadImage(const std::string& path, int32_t width, const LibrarySettings& settings);

    std::mutex mutex_; // one operation at a time reaches the printer
    CodeTable table_ = CodeTable::PC437;
    int moduleWidth_ = 3; // what printers start with
    SettingsLoader loadSettings_;
    PortOpener openPort_;
    images::ImageCache images_;
};

} // namespace vaskor
