/*
 * Builds key and mouse events and sends them straight to a widget. Each send is synchronous, so
 * the handlers have run by the time a helper returns.
 */
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Input as the operator makes it, delivered the way Qt delivers it (through the event filters).
namespace ambrel::testing {

// Returns whether the press was accepted; the release does not count. The widget must outlive the
// press, since the release is sent to it regardless.
inline bool pressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
    return press.isAccepted();
}

inline void mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // A release leaves no button held, and a move has no button that caused it, though the left
    // one stays held as in a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint at) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// Lets closed windows delete themselves.
inline void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace ambrel::testing
