// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PaperView.h"

#include <cmath>

#include <QPaintEvent>
#include <QPainter>

namespace vaskor::vp {
namespace {

// Keeps the paper as a queue of bands and cuts and draws it from the oldest at the top to the
// newest at the bottom. AddBand and AddCut both go through Append, which holds height_ to the sum
// of the queued heights and resizes the widget to match. Sizes are in dots until OnScreen or the
// painter's scale turns them into pixels.
constexpr int kCutHeight = 16;

} // namespace

int PaperView::OnScreen(int dots) {
    // Rounds up so a part of a pixel is not cut off: 650 dots make 487.5, so 488 pixels.
    return static_cast<int>(std::ceil(dots * kScale));
}

PaperView::PaperView(int paperWidth, QWidget* parent) : QWidget(parent), paperWidth_(paperWidth) {
    setFixedSize(OnScreen(paperWidth_ + 2 * kMargin), OnScreen(kCutHeight));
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
    // Whole pieces go, oldest first. The newest stays even when it alone is taller than the limit.
    while (height_ > kMaxHeight && pieces_.size() > 1) {
        height_ -= pieces_.front().height;
        pieces_.pop_front();
    }
    setFixedHeight(OnScreen(std::max(height_, kCutHeight)));
    update();
}

void PaperView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kScale, kScale);
    // Back from pixels to dots, the unit the pieces are compared in.
    const QRect visible = painter.transform().inverted().mapRect(event->rect());
    const int paperWidth = paperWidth_ + 2 * kMargin;
    painter.fillRect(visible, Qt::white);
    int y = 0;
    for (const Piece& piece : pieces_) {
        const QRect area(0, y, paperWidth, piece.height);
        y += piece.height;
        if (!area.intersects(visible)) {
            continue;
        }
        if (!piece.band.isNull()) {
            painter.drawImage(kMargin, area.top(), piece.band);
            continue;
        }
        // The gap between two receipts, with the cut as a line across it.
        painter.fillRect(area, QColor(0x50, 0x50, 0x50));
        QPen pen(Qt::white, 1, piece.end == ReceiptEnd::PartialCut ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(0, area.center().y(), paperWidth, area.center().y());
    }
}

} // namespace vaskor::vp
