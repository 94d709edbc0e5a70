// SPDX-License-Identifier: MIT
#include "ReceiptEncoder.h"

#include "Barcodes.h"
#include "CodeTables.h"
#include "EscPos.h"

#include <optional>
#include <stdexcept>

namespace vaskor::receipt {

namespace {

constexpr CodeTable kReceiptTable = CodeTable::PC850; // holds every Portuguese letter

// Tracks the printer's modes so that each command is sent only when a mode changes.
class Encoder {
  public:
    Encoder(const PrinterProfile& printer, int paperDots, std::string_view logo)
        : printer_(printer), paperDots_(paperDots), table_(printer.tables.Serving(kReceiptTable)) {
        bytes_ = escpos::Initialize() + SelectTable(printer.tables, table_);
        bytes_ += logo;
    }

    void operator()(const TextLine& line) {
        // A blank line looks the same in any mode: it changes none.
        if (!line.text.empty()) {
            justify(line.alignment == Alignment::Center ? escpos::Justification::Center
                                                        : escpos::Justification::Left);
            font(line.font);
            bold(line.bold);
        }
        bytes_ += TranscodeToTable(line.text, table_);
        bytes_ += '\n';
    }

    void operator()(const KeyBarcode& barcode) {
        justify(escpos::Justification::Center);
        const escpos::BarcodeSetup setup{barcode.height, barcode.moduleWidth, 0, 0};
        if (!barcodeSetup_ || barcodeSetup_->height != setup.height ||
            barcodeSetup_->moduleWidth != setup.moduleWidth) {
            bytes_ += escpos::ConfigureBarcode(setup);
            barcodeSetup_ = setup;
        }
        bytes_ += escpos::Barcode(static_cast<uint8_t>(Symbology::Code128),
                                  escpos::Code128SetC(barcode.digits));
    }

    // The layout measured the symbol by the rule every QR Code is measured by, so it is
    // never refused here. A picture of it leaves the printer aligned left.
    void operator()(const QrSymbol& qr) {
        const bool native = printer_.qrCode == QrCodeMethod::Native;
        if (native) {
            justify(escpos::Justification::Center);
        }
        const Result<std::string> symbol = QrCodeCommands(
            printer_, qr.errorCorrection, qr.moduleSize, qr.payload, paperDots_, true);
        if (!symbol) {
            throw std::logic_error(symbol.Reason());
        }
        bytes_ += symbol.Value();
        if (!native) {
            justification_ = escpos::Justification::Left;
        }
    }

    // The reset after the cut leaves the printer as the next sender expects to find it:
    // left-aligned, font A, no bold, its own code table and barcode setup.
    std::string Finish() {
        bytes_ += CutCommands(printer_.cutter, escpos::CutKind::Full);
        bytes_ += escpos::Initialize();
        return std::move(bytes_);
    }

  private:
    void justify(escpos::Justification justification) {
        if (justification != justification_) {
            bytes_ += escpos::Justify(justification);
        }
        justification_ = justification;
    }

    void font(Font font) {
        if (font != font_) {
            bytes_ += escpos::SelectFont(font);
        }
        font_ = font;
    }

    void bold(bool on) {
        if (on != bold_) {
            bytes_ += escpos::Bold(on);
        }
        bold_ = on;
    }

    const PrinterProfile& printer_;
    int paperDots_;
    CodeTable table_; // the receipt's, or the one that stands in for it on this printer
    std::string bytes_;
    // The state ESC @ leaves behind.
    escpos::Justification justification_ = escpos::Justification::Left;
    Font font_ = Font::A;
    bool bold_ = false;
    std::optional<escpos::BarcodeSetup> barcodeSetup_;
};

} // namespace

std::string EncodeEscPos(const Layout& layout, const PrinterProfile& printer,
                         std::string_view logo) {
    Encoder encoder(printer, layout.paper.Dots(), logo);
    for (const Element& element : layout.elements) {
        std::visit(encoder, element);
    }
    return encoder.Finish();
}

Result<std::string> EncodeFitting(const Layout& layout, const PrinterProfile& printer,
                                  std::string_view logo) {
    if (const Result<> fits = CheckWidth(layout); !fits) {
        return Refused(fits.Reason() + "; nada foi enviado");
    }
    return EncodeEscPos(layout, printer, logo);
}

} // namespace vaskor::receipt
