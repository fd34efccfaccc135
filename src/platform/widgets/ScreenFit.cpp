/*
 * Moves windows so that their whole frame lies in the available area of their screen. An event
 * filter handles an opening window at up to two moments: on Show, if it was given a position,
 * using an estimated frame, and on the Expose that follows, using the real one. `opening_` holds
 * the windows between the two. `placeInside` applies the same corner arithmetic on request.
 */
#include "platform/widgets/ScreenFit.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace ambrel::platform {

namespace {

// Menus, lists dropped from a control and tool tips keep themselves on the screen.
bool placedByTheProgram(const QWidget& widget) {
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    switch (widget.windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
        case Qt::SubWindow:
            return false;
        default:
            return true;
    }
}

// The screen under the frame's centre decides; when the centre lies on no screen, the widget's own
// screen is used, then the primary one. With no screen at all the result is empty, and callers
// then do no fitting.
QRect availableArea(const QWidget& widget, const QRect& frame) {
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) screen = widget.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The frame that the window manager draws round a window that has not reached the screen yet:
// its own when it was shown before, else the widest of the windows on screen.
QMargins expectedFrame(const QWidget& widget) {
    QMargins widest;
    if (const QWindow* window = widget.windowHandle(); window != nullptr) widest = window->frameMargins();
    if (!widest.isNull()) return widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &widget || !other->isVisible() || other->windowHandle() == nullptr) continue;
        const QMargins margins = other->windowHandle()->frameMargins();
        // Each side is taken separately: margins of 1, 30, 1, 1 and 4, 24, 4, 4 give 4, 30, 4, 4.
        widest = QMargins(std::max(widest.left(), margins.left()), std::max(widest.top(), margins.top()),
                          std::max(widest.right(), margins.right()), std::max(widest.bottom(), margins.bottom()));
    }
    return widest;
}

void moveIn(QWidget& widget, const QRect& frame) {
    const QRect area = availableArea(widget, frame);
    if (area.isEmpty()) return;
    const QPoint corner = fittedFrameCorner(frame, area);
    // Only the shift between the two corners is applied, and a frame that already fits is not
    // moved.
    if (corner != frame.topLeft()) widget.move(widget.pos() + (corner - frame.topLeft()));
}

class ScreenFitter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!placedByTheProgram(*widget)) return false;
            // A place given by the program: moved in before the window reaches the screen.
            if (widget->testAttribute(Qt::WA_Moved)) {
                moveIn(*widget, QRect(widget->pos(), widget->size()).marginsAdded(expectedFrame(*widget)));
            }
            // Windows without a given position wait here too, since the window manager may place
            // them partly outside.
            opening_.emplace_back(widget);
        } else if (event->type() == QEvent::Expose && !opening_.empty()) {
            // On the screen: the window manager has placed it and drawn its frame.
            auto* window = qobject_cast<QWindow*>(watched);
            if (window == nullptr || !window->isExposed()) return false;
            // A widget may be destroyed between Show and Expose; its null pointer must go before
            // the search below dereferences the entries.
            std::erase_if(opening_, [](const QPointer<QWidget>& widget) { return widget.isNull(); });
            const auto opened =
                std::find_if(opening_.begin(), opening_.end(),
                             [window](const QPointer<QWidget>& widget) { return widget->windowHandle() == window; });
            if (opened == opening_.end()) return false;
            QWidget* widget = *opened;
            // Removing the entry makes the fitting happen once per showing, so later exposures do
            // not pull back a window that the operator has moved.
            opening_.erase(opened);
            moveIn(*widget, widget->frameGeometry());
        }
        // Returning false lets the event go on to its receiver.
        return false;
    }

private:
    std::vector<QPointer<QWidget>> opening_;
};

}  // namespace

// `QRect::right()` is left + width - 1, hence the + 1. In an area from 0 to 1919, a frame 400 wide
// at 1700 moves to 1520. One 2000 wide would get -80, but the outer `max` lifts it to 0, so the
// left and top edges win when the frame is too large.
QPoint fittedFrameCorner(const QRect& frame, const QRect& area) {
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {left, top};
}

void placeInside(QWidget& window, QPoint frameCorner) {
    const QMargins frame = expectedFrame(window);
    // `size()` leaves out the frame, so the margins are added to fit the outer rectangle.
    const QRect placed(frameCorner, window.size().grownBy(frame));
    const QRect area = availableArea(window, placed);
    window.move(area.isEmpty() ? frameCorner : fittedFrameCorner(placed, area));
}

void fitWindowsToScreen() { filterTheApplicationOnce<ScreenFitter>(); }

}  // namespace ambrel::platform
