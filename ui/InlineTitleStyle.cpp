// SPDX-License-Identifier: MIT
#include "ui/InlineTitleStyle.h"

#include <QStyleOption>

void InlineTitleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_FrameGroupBox || frame == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The base style leaves room for the title (and a small margin) above its frame; start
    // the rectangle that much higher so that the top line falls at the title's middle. The
    // title itself is clipped out of the line by the caller.
    const int titleRoom = qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                               option->fontMetrics.height());
    const int lift = titleRoom + 3 - option->fontMetrics.height() / 2;
    QStyleOptionFrame raised = *frame;
    raised.rect.setTop(frame->rect.top() - lift);
    QProxyStyle::drawPrimitive(element, &raised, painter, widget);
}

QRect InlineTitleStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control == CC_GroupBox && subControl == SC_GroupBoxLabel) {
        constexpr int kTitleIndent = 6;
        rect.translate(option->direction == Qt::RightToLeft ? -kTitleIndent : kTitleIndent, 0);
    }
    return rect;
}
