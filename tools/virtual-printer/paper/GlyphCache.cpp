// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/GlyphCache.h"

#include "tools/virtual-printer/paper/BoxDrawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace vaskor::vp {

const QImage& GlyphCache::Glyph(char32_t character, int font, bool bold) {
    const uint64_t key = uint64_t(character) | uint64_t(font & 1) << 32 | uint64_t(bold) << 33;
    auto found = cells_.find(key);
    if (found == cells_.end()) {
        found = cells_.emplace(key, Draw(character, font, bold)).first;
    }
    return found->second;
}

namespace {

// The largest size at which every character of the screen font, from the lowest descender
// to the highest accent and box-drawing line, fits the cell. Accents on capitals and bold
// strokes reach up to a dot past the font's ascent, so one dot is kept free.
int PixelSizeFor(const CellSize& cell) {
    QFont face(QStringLiteral("DejaVu Sans Mono"));
    face.setStyleHint(QFont::Monospace);
    for (int size = cell.height; size > 1; --size) {
        face.setPixelSize(size);
        const QFontMetricsF metrics(face);
        if (metrics.ascent() + metrics.descent() + 1 <= cell.height &&
            metrics.horizontalAdvance(QChar('M')) <= cell.width) {
            return size;
        }
    }
    return 1;
}

QFont FaceFor(int font, bool bold) {
    static const int sizes[] = {PixelSizeFor(GlyphCache::Cell(0)),
                                PixelSizeFor(GlyphCache::Cell(1))};
    QFont face(QStringLiteral("DejaVu Sans Mono"));
    face.setStyleHint(QFont::Monospace);
    face.setPixelSize(sizes[font & 1]);
    face.setBold(bold);
    return face;
}

} // namespace

QImage GlyphCache::Draw(char32_t character, int font, bool bold, int margin) {
    const CellSize cell = Cell(font);
    QImage image(cell.width + 2 * margin, cell.height + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (DrawBoxDrawing(image, QRect(margin, margin, cell.width, cell.height), character)) {
        return image.convertToFormat(QImage::Format_Grayscale8);
    }
    const QFont face = FaceFor(font, bold);
    const QFontMetricsF metrics(face);
    const QString text = QString::fromUcs4(&character, 1);
    const qreal left = (cell.width - metrics.horizontalAdvance(text)) / 2;
    const qreal baseline = (cell.height + metrics.ascent() - metrics.descent()) / 2;
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(margin + left, margin + baseline), text);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace vaskor::vp
