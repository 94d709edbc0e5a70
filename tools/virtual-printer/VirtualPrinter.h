#pragma once
// The printer itself: one paper roll and one mechanism shared by every connection.
// Sessions feed it bytes; it prints, answers status queries at once, works the drawer
// and saves each receipt when it is cut.

#include "DeviceStatus.h"
#include "EscPosParser.h"
#include "PaperRenderer.h"
#include "ReceiptWriter.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace vaskor::vp {

struct PrinterSettings {
    int paperWidth = 576;
    PaperLimits limits;
    int drawerCloseMs = 3000; // the drawer closes by itself after this; 0 = never
    DeviceStatus initialStatus;
};

class VirtualPrinter : public QObject {
    Q_OBJECT
  public:
    VirtualPrinter(const PrinterSettings& settings, std::optional<ReceiptWriter> writer);

    const DeviceStatus& Status() const { return status_; }
    void SetStatus(const DeviceStatus& status);
    const PaperRenderer& Paper() const { return paper_; }

    // Runs one command received from a session; replies go into replies.
    void Execute(const Command& command, std::string_view raw, std::string& replies);

    // Saves what is on the paper without a cut (the printer is being switched off).
    void FinishUncutReceipt();

  signals:
    void statusChanged(const vaskor::vp::DeviceStatus& status);
    void bandPrinted(const QImage& band);
    void paperCut(vaskor::vp::ReceiptEnd end);
    void receiptSaved(int number, const QString& pngPath);
    void writeFailed(const QString& reason);
    // A sender went away in the middle of a command; its bytes were dropped.
    void commandAbandoned(qsizetype bytes);

  private:
    static bool MovesPaper(CommandKind kind);
    void OpenDrawer();
    void SaveReceipt(const Receipt& receipt);

    PrinterSettings settings_;
    std::optional<ReceiptWriter> writer_;
    DeviceStatus status_;
    PaperRenderer paper_;
    QTimer drawerTimer_;
    bool discardNoted_ = false;
    int receiptsCut_ = 0;
};

// The parser state of one connection (or of the pseudo-terminal) in front of the printer.
class PrinterSession {
  public:
    explicit PrinterSession(VirtualPrinter& printer);

    // Prints the bytes; returns the status bytes to send back.
    std::string Receive(std::string_view bytes);
    // The sender went away in the middle of a command: forget its bytes.
    void Abandon();
    std::size_t PartialBytes() const { return parser_.PartialBytes(); }

  private:
    VirtualPrinter& printer_;
    std::string replies_;
    EscPosParser parser_;
};

} // namespace vaskor::vp
