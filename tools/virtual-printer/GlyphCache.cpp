/*
 * Draws characters as grayscale cells and keeps each one, so a character is drawn once for each
 * font and weight and looked up after that.
 */
#include "GlyphCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace vaskor::vp {

const QImage& GlyphCache::Glyph(char32_t character, int font, bool bold) {
    // Character in bits 0 to 31, font in bit 32, bold in bit 33: a bold "A" (0x41) in font 1 is
    // 0x300000041.
    const uint64_t key = uint64_t(character) | uint64_t(font & 1) << 32 | uint64_t(bold) << 33;
    auto found = cells_.find(key);
    if (found == cells_.end()) {
        found = cells_.emplace(key, Draw(character, font, bold)).first;
    }
    return found->second;
}

QImage GlyphCache::Draw(char32_t character, int font, bool bold) const {
    const CellSize cell = Cell(font);
    QImage image(cell.width, cell.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont face(QStringLiteral("DejaVu Sans Mono"));
    face.setStyleHint(QFont::Monospace);
    // A monospace advance is 0.6 em, so these sizes fill the 12- and 9-dot cells.
    face.setPixelSize(font == 1 ? 15 : 20);
    face.setBold(bold);
    const QFontMetricsF metrics(face);
    const QString text = QString::fromUcs4(&character, 1);
    const qreal left = (cell.width - metrics.horizontalAdvance(text)) / 2;
    // Leaves equal space above the ascent and below the descent: a cell 24 high with ascent 18 and
    // descent 4 puts the baseline at 19, with 1 dot free on each side.
    const qreal baseline = (cell.height + metrics.ascent() - metrics.descent()) / 2;
    QPainter painter(&image);
    painter.setFont(face);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, baseline), text);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace vaskor::vp
