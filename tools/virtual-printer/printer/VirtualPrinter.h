// SPDX-License-Identifier: MIT
#pragma once
// The printer itself: one paper roll, one mechanism and one receive buffer shared by
// every connection. Connections feed it bytes; it answers status queries at once, prints the
// rest (or holds it while it cannot print), works the drawer and saves each receipt when
// it is cut, and the paper so far whenever printing pauses without a cut.

#include "framework/base/Result.h"
#include "tools/virtual-printer/paper/PaperRenderer.h"
#include "tools/virtual-printer/paper/ReceiptWriter.h"
#include "tools/virtual-printer/parser/EscPosParser.h"
#include "tools/virtual-printer/printer/DeviceStatus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

namespace vaskor::vp {

struct PrinterSettings {
    int paperWidth = 576;
    PaperLimits limits;
    PrinterModel model = PrinterModel::Default(); // the printer played (--profile)
    TranscriptForm transcript = TranscriptForm::Text;
    int drawerCloseMs = 3000; // the drawer closes by itself after this; 0 = never
    int settleMs = 2000;      // paper not cut is saved after this long without printing;
                              // 0 = only when it is cut or the printer stops
    DeviceStatus initialStatus;
};

class VirtualPrinter : public QObject {
    Q_OBJECT
  public:
    // Bytes the printer keeps while it cannot print, as common printers do; a sender
    // whose data does not fit waits.
    static constexpr std::size_t kReceiveBuffer = 4096;

    VirtualPrinter(const PrinterSettings& settings, std::optional<ReceiptWriter> writer);

    const DeviceStatus& Status() const { return status_; }
    // A state that lets the printer print again prints what it held.
    void SetStatus(const DeviceStatus& status);
    const PaperRenderer& Paper() const { return paper_; }
    // Bytes of the commands waiting in the receive buffer.
    std::size_t HeldBytes() const { return heldBytes_; }

    // Runs one command received from a connection; replies go into replies. Status queries
    // are answered at once, GS r too; everything else waits in the receive buffer while the
    // printer cannot print.
    void Execute(const Command& command, std::string_view raw, std::string& replies);

    // Saves what is on the paper without a cut, noting data it still held (the printer
    // is being switched off).
    void FinishUncutReceipt();

  signals:
    void statusChanged(const vaskor::vp::DeviceStatus& status);
    void bandPrinted(const QImage& band);
    void paperCut(vaskor::vp::ReceiptEnd end);
    // A receipt was cut (or the printer stopped) and saved. A number stays with its paper:
    // earlier saves of the same paper, not cut yet, are replaced.
    void receiptSaved(int number, const QString& pngPath);
    // The paper so far was saved, not cut yet, as receipt number.
    void uncutPaperSaved(int number, const QString& pngPath);
    void writeFailed(const QString& reason);
    // A sender went away in the middle of a command; its bytes were dropped.
    void commandAbandoned(qsizetype bytes);
    // The printer can print again and has printed what it held: senders may go on.
    void readyForData();

  private:
    struct HeldCommand {
        Command command;
        std::string raw;
    };

    void Perform(const Command& command, std::string_view raw);
    void PrintHeld();
    void OpenDrawer();
    void PrintingPaused();
    void SaveReceipt(const Receipt& receipt);
    // The number of the paper in the printer, given when it is first saved.
    int PaperNumber();
    // The receipt's PNG (an empty path without a writer), unless it could not be written,
    // which writeFailed has said.
    Result<QString> Write(const Receipt& receipt, int number);

    PrinterSettings settings_;
    std::optional<ReceiptWriter> writer_;
    DeviceStatus status_;
    PaperRenderer paper_;
    QTimer drawerTimer_;
    QTimer settleTimer_;
    QElapsedTimer sinceLastPrint_;
    std::deque<HeldCommand> held_;
    std::size_t heldBytes_ = 0;
    int lastNumber_ = 0;  // of the receipts, when there is no writer to number them
    int paperNumber_ = 0; // of the paper in the printer, 0 until it is first saved
};

} // namespace vaskor::vp
