#include "ui/common/BusyWindowMessage.h"

#include "platform/Timer.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/booking.h"

namespace ambrel::ui {

BusyWindowMessage::BusyWindowMessage(std::function<QRect()> mainFrame) : mainFrame_(std::move(mainFrame)) {}

void BusyWindowMessage::show(const QString& text) {
    // Off, so that the window stays until its user closes it.
    present(text, platform::Timer::Off);
    booking::instance().repaint();
}

void BusyWindowMessage::showBriefly(const QString& text) {
    // The timer closes the window a second later; it is drawn when the caller's handler returns.
    present(text, platform::Timer::Single);
}

void BusyWindowMessage::present(const QString& text, platform::Timer::Mode timer) {
    booking& window = booking::instance();
    window.Canvas1().setText(text);
    window.Timer1().setMode(timer);
    const QRect over = mainFrame_ ? mainFrame_() : QRect();
    if (!over.isEmpty()) {
        // The main window's top edge, centred across it, inside the screen: the window may be on
        // it already, where no showing fits it.
        const double left = over.left() + (over.width() - window.width()) / 2.0;
        platform::placeInside(window, QPoint(static_cast<int>(left), over.top()));
    }
    window.setPutAside(false);
    window.show();
}

void BusyWindowMessage::setText(const QString& text) {
    booking& window = booking::instance();
    window.Canvas1().setText(text);
    // Work that goes on after a question brings its window back with its progress.
    if (window.putAside()) {
        window.setPutAside(false);
        window.show();
    }
    window.Canvas1().widget()->repaint();
}

void BusyWindowMessage::close() {
    // Closing a window that is not open makes one and closes it, as every reference does.
    booking::instance().close();
}

}  // namespace ambrel::ui
