// SPDX-License-Identifier: MIT
#pragma once
// The library's core: lays each operation out as a job for the printer the settings name at
// the time of the call, encodes it in the printer's language, sends it whole, and says what
// happened.

#include "framework/base/ReplyText.h"
#include "framework/base/Result.h"
#include "framework/images/ImageCache.h"
#include "framework/ports/Transport.h"
#include "framework/printer/PrinterStatus.h"
#include "framework/session/Jobs.h"
#include "framework/session/MidJobMarks.h"
#include "framework/settings/LibrarySettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vaskor {

// Every operation gives the operator's reply text when the printer took its bytes
// ("Corte total enviado para COM1 (/dev/ttyUSB0)"). It fails Refused when the arguments or
// the data cannot be used (nothing is sent), Unreachable when the port failed. The bytes
// are those of the printer profile of the settings; every operation that sends anything is
// refused while that profile cannot be used, and the status queries never depend on it.
class PrinterSession {
  public:
    using SettingsLoader = std::function<std::shared_ptr<const LibrarySettings>()>;
    // A whole job made for the settings of the call, and for the pictures they call for.
    using JobBuilder = std::function<Result<PreparedJob>(const LibrarySettings& settings)>;

    // VASKOR.INI where the program finds it, and the real ports, each kept open for the
    // session's next call as [Impressora] TempoPortaAberta says.
    PrinterSession();
    PrinterSession(SettingsLoader loadSettings, PortOpener openPort);

    // The printer of the port portName of the settings file at iniPath (a name of [Portas],
    // with its [Impressora:NOME]), through the real ports, kept open between jobs as the
    // entry points keep theirs; the file is read again whenever it changes, as the entry
    // points read theirs. For a program that prints to several
    // printers of one file, such as the print service.
    static std::unique_ptr<PrinterSession> ForPort(std::string iniPath, std::string portName);

    // Bytes as they are (commands, a whole receipt). what names them in the reply.
    Result<ReplyText> SendBytes(std::string_view bytes, std::string_view what);
    // UTF-8 text (Windows-1252 where not valid UTF-8) in the code table last selected.
    Result<ReplyText> SendText(std::string_view text);
    // table 0, 2 or 3; each attribute 0 or 1. Normal print is restored afterwards.
    Result<ReplyText> SendFormatted(std::string_view text, int32_t table, int32_t underline,
                                    int32_t expanded, int32_t bold);
    Result<ReplyText> SendBold(std::string_view text);
    Result<ReplyText> SendExpanded(std::string_view text);

    // 1 full, 0 partial; both feed to the cutter first. A printer whose cutter makes one kind
    // only makes that one; one without a cutter feeds the paper to its tear bar.
    Result<ReplyText> Cut(int32_t mode);
    Result<ReplyText> CutPartial();
    Result<ReplyText> OpenDrawer();

    Result<ReplyText> ConfigureBarcode(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                                       int32_t hriFont);
    // Each barcode brings the module width it was measured with.
    Result<ReplyText> PrintBarcode(Symbology symbology, std::string_view data);
    // The setup and the barcode in one delivery, as ConfigureBarcode and then PrintBarcode
    // would send them; data that is refused sends no setup either.
    Result<ReplyText> PrintBarcode(Symbology symbology, std::string_view data, int32_t height,
                                   int32_t moduleWidth, int32_t hriPosition, int32_t hriFont);
    Result<ReplyText> PrintQrCode(int32_t errorCorrection, int32_t moduleSize,
                                  std::string_view data);

    // A PNG or JPEG file, width dots across (0: its own width, at most the paper's),
    // centred on the paper. A file printed again unchanged is not decoded again.
    Result<ReplyText> PrintImage(std::string_view path, int32_t width);

    // A whole job of any elements, built for the settings of the call and sent as one: no
    // other caller's job comes between its bytes.
    Result<ReplyText> Print(const JobBuilder& build);
    // The job built for the settings as Print would build it, without sending anything:
    // refused as Print would refuse it before the port is opened.
    Result<PreparedJob> Prepare(const JobBuilder& build);
    // The same for receipts, each headed by the settings' logo ([Impressora] Logotipo); a logo
    // that cannot be printed leaves them to print without it, and the reply says why.
    Result<ReplyText> PrintReceipts(const JobBuilder& build);

    // At once, without asking, when the profile says the printer does not answer.
    Result<StatusAnswer> QueryStatus(StatusQuery query);

    // The picture in the file as this session's settings print it, from the pictures kept.
    Result<std::shared_ptr<const images::PrintableImage>>
    Picture(const std::string& path, int32_t width, const LibrarySettings& settings);

  private:
    using SharedSettings = std::shared_ptr<const LibrarySettings>;

    // The settings of this call, when their printer profile can be used; else its reason.
    Result<SharedSettings> printing();
    // Sends the job: under the lock, so that a job is never interleaved with another.
    Result<ReplyText> deliver(const LibrarySettings& settings, const PreparedJob& job);
    // Print for an operation that reads or changes what the session remembers (the table,
    // the module width) and so holds the lock throughout.
    Result<ReplyText> printHoldingTheLock(const JobBuilder& build);
    Result<ReplyText> sendInTable(std::string_view text, const receipt::TextStyle& style,
                                  std::string_view what);
    Result<ReplyText> printBarcode(Symbology symbology, std::string_view data, int moduleWidth,
                                   const std::optional<FittedSetup>& setup);
    PreparedJob withLogo(const LibrarySettings& settings, PreparedJob job);

    std::mutex mutex_; // one job at a time reaches the printer
    CodeTable table_ = CodeTable::PC437;
    int moduleWidth_ = 3; // what printers start with
    SettingsLoader loadSettings_;
    PortOpener openPort_;
    images::ImageCache images_;
    MidJobMarks midJob_;
};

} // namespace vaskor
