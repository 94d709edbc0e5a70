#pragma once
// The library's core: turns each operation into ESC/POS bytes, sends them through the
// port VASKOR.INI names at the time of the call, and says what happened.

#include "Barcodes.h"
#include "CodeTables.h"
#include "LibrarySettings.h"
#include "PrinterStatus.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vaskor {

// result: 1 success, 0 the printer could not be reached, -1 invalid argument or data
// (nothing sent). For status queries: 0 no answer, else 1 or 2. reply: the text for
// the operator.
struct Outcome {
    int32_t result = 0;
    std::string reply;
};

class PrinterSession {
  public:
    using SettingsLoader = std::function<LibrarySettings()>;

    PrinterSession(); // settings from LocalizaArquivoIni() at every call
    explicit PrinterSession(SettingsLoader loadSettings);

    // Bytes as they are (commands, a whole receipt). what names them in the reply.
    Outcome SendBytes(std::string_view bytes, std::string_view what);
    // UTF-8 text (Windows-1252 where not valid UTF-8) in the code table last selected.
    Outcome SendText(std::string_view text);
    // table 0, 2 or 3; each attribute 0 or 1. Normal print is restored afterwards.
    Outcome SendFormatted(std::string_view text, int32_t table, int32_t underline, int32_t expanded,
                          int32_t bold);
    Outcome SendBold(std::string_view text);
    Outcome SendExpanded(std::string_view text);

    Outcome Cut(int32_t mode); // 1 full, 0 partial; both feed to the cutter first
    Outcome CutPartial();
    Outcome OpenDrawer();

    Outcome ConfigureBarcode(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                             int32_t hriFont);
    Outcome PrintBarcode(Symbology symbology, std::string_view data);
    Outcome PrintQrCode(int32_t errorCorrection, int32_t moduleSize, std::string_view data);

    Outcome QueryStatus(StatusQuery query);

    // Characters per line of the printer, from [Impressora] Colunas.
    int Columns();

  private:
    Outcome deliver(std::string_view bytes, std::string_view what);
    Outcome sendInTable(std::string_view prefix, std::string_view text, std::string_view suffix,
                        std::string_view what);

    std::mutex mutex_; // one operation at a time reaches the printer
    CodeTable table_ = CodeTable::PC437;
    SettingsLoader loadSettings_;
};

} // namespace vaskor
