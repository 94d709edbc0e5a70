// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

// Draws a group box's frame through the middle of its title, slightly indented, as the
// classic desktop did, instead of below it. The window's controls sit at fixed places measured from
// the top of their group box; a frame drawn below the title would run right through the first row.
class InlineTitleStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
};
