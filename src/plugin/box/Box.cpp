#include "plugin/box/Box.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace ambrel::barcodes {

namespace {

// The corner oval of the frame and the highlight is 10 by 10.
constexpr qreal kCornerRadius = 5;
const QColor kHighlight(200, 200, 200);

QPainterPath roundedBounds(const QRect& bounds, int pen) {
    // The pen lies inside the bounds, as a frame drawn with a square pen does.
    const qreal inset = pen / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(bounds).adjusted(inset, inset, -inset, -inset), kCornerRadius, kCornerRadius);
    return path;
}

}  // namespace

Box::Box(QWidget* parent) : QWidget(parent) {}

void Box::setBackColor(const QColor& color) {
    fillColor_ = color;
    update();
}

void Box::setForeColor(const QColor& color) {
    lineColor_ = color;
    update();
}

void Box::setPopup(int popup) {
    popup_ = popup;
    update();
}

void Box::setLine(int line) {
    liner_ = line;
    update();
}

void Box::setLineSize(int size) {
    lineSize_ = size;
    update();
}

void Box::setRollover(int rollover) {
    rollover_ = rollover;
    update();
}

void Box::setText(const QString& text) {
    text_ = text;
    update();
}

void Box::MakeRed() {
    fillColor_ = QColor(255, 0, 0);
    emit Action(fillColor_.red());
}

int Box::ColorComponent(int v) const {
    if (v == 0) return fillColor_.red();
    if (v == 1) return fillColor_.green();
    return fillColor_.blue();
}

void Box::drawArrow(QPainter& painter) const {
    if (popup_ != 1) return;
    // A downward triangle five pixels wide and three high in the bottom right corner.
    const int right = width();
    const int bottom = height();
    painter.fillRect(QRect(right - 8, bottom - 5, 5, 1), fillColor_);
    painter.fillRect(QRect(right - 7, bottom - 4, 3, 1), fillColor_);
    painter.fillRect(QRect(right - 6, bottom - 3, 1, 1), fillColor_);
}

void Box::drawCaption(QPainter& painter) const {
    // The caption ends at its first zero character.
    const qsizetype end = text_.indexOf(QChar(0));
    const QString caption = end < 0 ? text_ : text_.left(end);
    if (caption.isEmpty()) return;
    QFont font(QStringLiteral("Geneva"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const int w = QFontMetrics(font).horizontalAdvance(caption);
    // Centred, even when wider than the control (the offset then goes negative).
    painter.setPen(fillColor_);
    painter.drawText(QPoint((width() - w) / 2, height() - 4), caption);
}

void Box::drawHighlight(QPainter& painter) const {
    painter.setClipRect(rect());
    const QPainterPath shape = roundedBounds(rect(), 1);
    painter.fillPath(shape, kHighlight);
    painter.setPen(QPen(kHighlight, 1));
    painter.drawPath(shape);
    drawArrow(painter);
    drawCaption(painter);
}

void Box::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int pen = lineSize_ > 0 ? lineSize_ : 1;
    if (liner_ == 1) {
        painter.setPen(QPen(lineColor_, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(roundedBounds(rect(), pen));
    } else if (liner_ == 2) {
        // The rule hangs below the top edge by the pen's height.
        painter.fillRect(QRect(0, 0, width(), pen), lineColor_);
    }
    drawArrow(painter);
    drawCaption(painter);
    // The highlight is drawn over the control's look while the pointer is over it.
    if (highlighted_) drawHighlight(painter);
}

void Box::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (rollover_ != 1) return;
    highlighted_ = true;
    update();
}

void Box::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    highlighted_ = false;
    update();
}

void Box::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    highlighted_ = false;
    update();
}

void Box::mousePressEvent(QMouseEvent* event) {
    // A disabled control raises nothing and does not track the mouse.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    pressed_ = true;
    const QPoint at = event->position().toPoint();
    const QPointer<Box> self(this);
    emit MouseDown(at.x(), at.y());
    // A menu that the press opened took the pointer's leave for itself: once it is closed the
    // highlight follows the pointer, wherever the choice left it.
    if (self && highlighted_ && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        highlighted_ = false;
        update();
    }
}

void Box::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_) return;
    pressed_ = false;
    if (!isEnabled()) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

}  // namespace ambrel::barcodes
