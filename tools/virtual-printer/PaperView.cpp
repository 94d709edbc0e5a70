/*
 * Shows the paper as a column of pieces, the newest at the bottom. Bands and cuts both go through
 * Append, which keeps height_ equal to the sum of the pieces' heights, sizes the widget to it and
 * asks for a repaint. paintEvent walks the same list from the top.
 */
#include "PaperView.h"

#include <QPaintEvent>
#include <QPainter>

namespace vaskor::vp {
namespace {

constexpr int kCutHeight = 16;

} // namespace

PaperView::PaperView(int paperWidth, QWidget* parent) : QWidget(parent), paperWidth_(paperWidth) {
    setFixedSize(paperWidth_ + 2 * kMargin, kCutHeight);
    setAutoFillBackground(false);
}

void PaperView::AddBand(const QImage& band) {
    Append({band, ReceiptEnd::NotCut, band.height()});
}

void PaperView::AddCut(ReceiptEnd end) {
    Append({QImage(), end, kCutHeight});
}

void PaperView::Append(Piece piece) {
    height_ += piece.height;
    pieces_.push_back(std::move(piece));
    // The oldest pieces go first, but the newest stays even if it alone is taller than kMaxHeight.
    while (height_ > kMaxHeight && pieces_.size() > 1) {
        height_ -= pieces_.front().height;
        pieces_.pop_front();
    }
    setFixedHeight(std::max(height_, kCutHeight));
    update();
}

void PaperView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    int y = 0;
    for (const Piece& piece : pieces_) {
        const QRect area(0, y, width(), piece.height);
        // Has to come before the continue below, or the pieces under a skipped one would be drawn
        // too high.
        y += piece.height;
        if (!area.intersects(event->rect()))
            continue;
        // A null image is what marks a piece as a cut.
        if (!piece.band.isNull()) {
            painter.drawImage(kMargin, area.top(), piece.band);
            continue;
        }
        // The gap between two receipts, with the cut as a line across it.
        painter.fillRect(area, QColor(0x50, 0x50, 0x50));
        QPen pen(Qt::white, 1, piece.end == ReceiptEnd::PartialCut ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(0, area.center().y(), width(), area.center().y());
    }
}

} // namespace vaskor::vp
