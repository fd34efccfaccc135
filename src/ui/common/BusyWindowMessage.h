#pragma once

#include "data/BusyMessage.h"
#include "platform/Timer.h"

#include <QRect>

#include <functional>

namespace ambrel::ui {

// The busy window `booking` behind the database layer's busy message: every long operation of
// the program shows its progress through it.
class BusyWindowMessage final : public databaseutils::BusyMessage {
public:
    // `mainFrame` gives the main window's place on screen (an empty rectangle when there is none).
    explicit BusyWindowMessage(std::function<QRect()> mainFrame);

    void show(const QString& text) override;
    void setText(const QString& text) override;
    void close() override;
    void showBriefly(const QString& text) override;

private:
    // The text, over the main window, shown and drawn; the timer as the caller wants it.
    void present(const QString& text, platform::Timer::Mode timer);

    std::function<QRect()> mainFrame_;
};

}  // namespace ambrel::ui
