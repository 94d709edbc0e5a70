/*
 * Acts as one receipt printer behind any number of sessions. Each session has its own parser and
 * reply buffer, so bytes of different clients do not mix within a command, while status, paper and
 * drawer are shared. Complete commands go to Execute, which answers queries, opens the drawer or
 * prints; paper_ calls back with bands and cut receipts, which go out as signals and to the
 * writer.
 */
#include "VirtualPrinter.h"

namespace vaskor::vp {

VirtualPrinter::VirtualPrinter(const PrinterSettings& settings, std::optional<ReceiptWriter> writer)
    : settings_(settings), writer_(std::move(writer)), status_(settings.initialStatus),
      paper_(settings.paperWidth, settings.limits) {
    paper_.onBandPrinted = [this](const QImage& band) { emit bandPrinted(band); };
    paper_.onReceiptCut = [this](Receipt receipt) {
        emit paperCut(receipt.end);
        SaveReceipt(receipt);
    };
    drawerTimer_.setSingleShot(true);
    connect(&drawerTimer_, &QTimer::timeout, this, [this] {
        // Changes go through a copy: SetStatus compares with status_ and would emit nothing if
        // that were edited in place.
        DeviceStatus closed = status_;
        closed.drawerOpen = false;
        SetStatus(closed);
    });
}

void VirtualPrinter::SetStatus(const DeviceStatus& status) {
    if (status == status_) {
        return;
    }
    // A countdown left from an earlier pulse would otherwise close a drawer that is opened again
    // later.
    if (!status.drawerOpen) {
        drawerTimer_.stop();
    }
    // Lets the next stop in printing leave a note of its own.
    if (status.CanPrint()) {
        discardNoted_ = false;
    }
    status_ = status;
    emit statusChanged(status_);
}

bool VirtualPrinter::MovesPaper(CommandKind kind) {
    switch (kind) {
    case CommandKind::Text:
    case CommandKind::LineFeed:
    case CommandKind::FeedLines:
    case CommandKind::Cut:
    case CommandKind::Barcode:
    case CommandKind::QrPrint:
        return true;
    default:
        return false;
    }
}

void VirtualPrinter::Execute(const Command& command, std::string_view raw, std::string& replies) {
    if (command.kind == CommandKind::StatusQuery) {
        if (const auto reply = RealTimeStatus(status_, command.value)) {
            replies += char(*reply);
        }
        return; // real-time queries are answered, not printed or recorded
    }
    // Recorded before the check below, so the raw bytes are kept even when the printing is
    // discarded.
    paper_.RecordRaw(raw);
    if (command.kind == CommandKind::DrawerPulse) {
        OpenDrawer();
    }
    // Commands that move no paper still reach Print while the printer cannot print, and a drawer
    // pulse has already done its work above.
    if (MovesPaper(command.kind) && !status_.CanPrint()) {
        // One note for each stop: three lines of text sent with the paper out leave a single note.
        if (!discardNoted_) {
            paper_.Note(status_.paperEnd ? "paper end: printing discarded"
                                         : "off line: printing discarded");
        }
        discardNoted_ = true;
        return;
    }
    paper_.Print(command);
}

void VirtualPrinter::OpenDrawer() {
    DeviceStatus open = status_;
    open.drawerOpen = true;
    SetStatus(open);
    if (settings_.drawerCloseMs > 0) {
        // A pulse to an open drawer restarts the time: with 3000 ms, pulses at 0 and 2000 close it
        // at 5000. At zero or less it stays open until SetStatus closes it.
        drawerTimer_.start(settings_.drawerCloseMs);
    }
}

void VirtualPrinter::FinishUncutReceipt() {
    if (paper_.HasContent()) {
        SaveReceipt(paper_.TakeUncutReceipt());
    }
}

// Without a writer, receipts are still counted and announced, with an empty path. With one, an
// empty path from Write means failure and is reported as writeFailed instead.
void VirtualPrinter::SaveReceipt(const Receipt& receipt) {
    if (!writer_) {
        emit receiptSaved(++receiptsCut_, QString());
        return;
    }
    const int number = writer_->NextNumber();
    QString error;
    const QString png = writer_->Write(receipt, number, &error);
    if (png.isEmpty()) {
        emit writeFailed(error);
    } else {
        emit receiptSaved(number, png);
    }
}

PrinterSession::PrinterSession(VirtualPrinter& printer)
    : printer_(printer), parser_([this](const Command& command, std::string_view raw) {
          printer_.Execute(command, raw, replies_);
      }) {}

std::string PrinterSession::Receive(std::string_view bytes) {
    parser_.Feed(bytes);
    // Hands over the replies gathered during Feed and leaves the buffer empty, so none is sent
    // twice.
    return std::exchange(replies_, {});
}

void PrinterSession::Abandon() {
    // Read before the drop, which would leave nothing to report.
    const std::size_t dropped = parser_.PartialBytes();
    if (dropped == 0) {
        return;
    }
    parser_.DropPartialCommand();
    emit printer_.commandAbandoned(qsizetype(dropped));
}

} // namespace vaskor::vp
