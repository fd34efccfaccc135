/*
 * Builds mouse, enter and leave events and hands them to QApplication::sendEvent, which delivers
 * them before it returns, so a test can check the widget's reaction on the next line. A click is a
 * press followed by a release at the same point.
 */
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

// Mouse gestures sent straight to a widget, as the window system would deliver them.
namespace ambrel::ui::test {

inline void press(QWidget& widget, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent event(QEvent::MouseButtonPress, local, widget.mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void release(QWidget& widget, int x, int y) {
    const QPointF local(x, y);
    // The button state describes the moment after the event: empty here, while a press already
    // includes the left button.
    QMouseEvent event(QEvent::MouseButtonRelease, local, widget.mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void click(QWidget& widget, int x, int y) {
    press(widget, x, y);
    release(widget, x, y);
}

inline void enter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&widget, &event);
}

inline void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace ambrel::ui::test
