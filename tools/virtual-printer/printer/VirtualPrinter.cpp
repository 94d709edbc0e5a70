// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/printer/VirtualPrinter.h"

namespace vaskor::vp {
namespace {

// DLE DC4 1 m t, the real-time drawer pulse: m = 0 or 1 (the pin), t = 1 to 8.
bool HoldsDrawerPulse(std::string_view bytes) {
    // A pulse needs all five bytes, so one cut off by the end of the data does not count. After a
    // mismatch the search resumes one byte further on.
    for (auto at = bytes.find("\x10\x14\x01");
         at != std::string_view::npos && at + 4 < bytes.size();
         at = bytes.find("\x10\x14\x01", at + 1)) {
        // Unsigned, or a byte above 127 could turn negative where char is signed and pass as m <=
        // 1. The bytes 10 14 01 00 02 give m = 0 and t = 2, a pulse; with t = 0 the search goes
        // on.
        const auto m = uint8_t(bytes[at + 3]), t = uint8_t(bytes[at + 4]);
        if (m <= 1 && t >= 1 && t <= 8) {
            return true;
        }
    }
    return false;
}

bool IsPicture(CommandKind kind) {
    return kind == CommandKind::RasterImage || kind == CommandKind::GraphicsStore ||
           kind == CommandKind::ColumnImage;
}

} // namespace

VirtualPrinter::VirtualPrinter(const PrinterSettings& settings, std::optional<ReceiptWriter> writer)
    : settings_(settings), writer_(std::move(writer)), status_(settings.initialStatus),
      paper_(settings.paperWidth, settings.limits, settings.model, settings.transcript) {
    paper_.onBandPrinted = [this](const QImage& band) { emit bandPrinted(band); };
    paper_.onReceiptCut = [this](Receipt receipt) {
        emit paperCut(receipt.end);
        SaveReceipt(receipt);
    };
    drawerTimer_.setSingleShot(true);
    connect(&drawerTimer_, &QTimer::timeout, this, [this] {
        DeviceStatus closed = status_;
        closed.drawerOpen = false;
        SetStatus(closed);
    });
    settleTimer_.setSingleShot(true);
    connect(&settleTimer_, &QTimer::timeout, this, &VirtualPrinter::PrintingPaused);
}

// An unchanged status raises no signal. A real change is stored before it is announced, so slots
// that ask Status() see the new one.
void VirtualPrinter::SetStatus(const DeviceStatus& status) {
    if (status == status_) {
        return;
    }
    // A drawer closed early cancels its pending closing; otherwise the old timer could shut a
    // drawer that SetStatus opened again meanwhile.
    if (!status.drawerOpen) {
        drawerTimer_.stop();
    }
    // Must be compared before status_ is overwritten.
    const bool resumes = status.CanPrint() && !status_.CanPrint();
    status_ = status;
    emit statusChanged(status_);
    if (resumes) {
        // Held commands go to the paper before senders are told to go on, so older data prints
        // ahead of newer.
        PrintHeld();
        emit readyForData();
    }
}

void VirtualPrinter::Execute(const Command& command, std::string_view raw, std::string& replies) {
    if (command.kind == CommandKind::StatusQuery) {
        if (const auto reply = RealTimeStatus(status_, command.value)) {
            replies += char(*reply);
        }
        return; // real-time queries are answered, not printed or recorded
    }
    // A printer answers GS r in turn, after what it holds; answered at once it tells a sender
    // waiting on it the same sensors without keeping it waiting for the paper.
    if (command.kind == CommandKind::TransmitStatus) {
        if (const auto reply = TransmittedStatus(status_, command.value)) {
            replies += char(*reply);
        }
    }
    if (!status_.CanPrint()) {
        held_.push_back({command, std::string(raw)});
        heldBytes_ += raw.size();
        return;
    }
    Perform(command, raw);
}

// Reached directly from Execute or later from PrintHeld, so a held drawer pulse opens the drawer
// only once printing resumes.
void VirtualPrinter::Perform(const Command& command, std::string_view raw) {
    paper_.RecordRaw(raw);
    if (command.kind == CommandKind::DrawerPulse) {
        OpenDrawer();
    }
    // A printer acts on real-time commands wherever their bytes come, even inside a
    // picture's data, unless GS ( D switched them off.
    if (IsPicture(command.kind) && paper_.State().realTimeDrawer && HoldsDrawerPulse(raw)) {
        OpenDrawer();
        paper_.Note("a drawer pulse (DLE DC4) in the picture's data opened the drawer");
    }
    paper_.Print(command);
    // The timer is only armed here, not restarted: a receipt is thousands of commands.
    sinceLastPrint_.start();
    if (settings_.settleMs > 0 && !settleTimer_.isActive() && paper_.HasContent()) {
        settleTimer_.start(settings_.settleMs);
    }
}

void VirtualPrinter::PrintHeld() {
    // The status is checked again for each command: a slot that hears the drawer open may take the
    // printer off line, and the rest then stays held.
    while (!held_.empty() && status_.CanPrint()) {
        const HeldCommand next = std::move(held_.front());
        // The command leaves the queue and the byte count before it runs, so code called back from
        // Perform finds both in agreement.
        held_.pop_front();
        heldBytes_ -= next.raw.size();
        Perform(next.command, next.raw);
    }
}

void VirtualPrinter::OpenDrawer() {
    DeviceStatus open = status_;
    open.drawerOpen = true;
    SetStatus(open);
    // Started even when the drawer was open already, so a second pulse restarts the full delay.
    if (settings_.drawerCloseMs > 0) {
        drawerTimer_.start(settings_.drawerCloseMs);
    }
}

// Held commands are not printed here, only counted in a note, which is added before the receipt is
// taken.
void VirtualPrinter::FinishUncutReceipt() {
    if (heldBytes_ > 0) {
        paper_.Note("switched off holding " + std::to_string(heldBytes_) +
                    " bytes received while it could not print");
    }
    if (paper_.HasContent()) {
        SaveReceipt(paper_.TakeUncutReceipt());
    }
}

// A newcomer who prints without cutting still finds the paper in a file.
void VirtualPrinter::PrintingPaused() {
    const qint64 quietFor = sinceLastPrint_.elapsed();
    if (quietFor < settings_.settleMs) {
        settleTimer_.start(int(settings_.settleMs - quietFor));
        return;
    }
    if (!paper_.HasContent()) {
        return;
    }
    const int number = PaperNumber();
    if (const Result<QString> png = Write(paper_.Snapshot(), number)) {
        emit uncutPaperSaved(number, png.Value());
    }
}

void VirtualPrinter::SaveReceipt(const Receipt& receipt) {
    settleTimer_.stop();
    const int number = PaperNumber();
    paperNumber_ = 0; // the next paper gets a number of its own
    if (const Result<QString> png = Write(receipt, number)) {
        emit receiptSaved(number, png.Value());
    }
}

int VirtualPrinter::PaperNumber() {
    if (paperNumber_ == 0) {
        paperNumber_ = writer_ ? writer_->NextNumber() : ++lastNumber_;
    }
    return paperNumber_;
}

Result<QString> VirtualPrinter::Write(const Receipt& receipt, int number) {
    if (!writer_) {
        return QString();
    }
    Result<QString> png = writer_->Write(receipt, number);
    if (!png) {
        emit writeFailed(QString::fromStdString(png.Error().WholeReason()));
    }
    return png;
}

} // namespace vaskor::vp
