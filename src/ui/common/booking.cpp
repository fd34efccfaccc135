#include "ui/common/booking.h"

#include "platform/Timer.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/ProgramLogo.h"

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Rgb;

const platform::WindowSpec kBookingSpec = {
    .name = "booking",
    .title = "",
    .width = 408,
    .height = 88,
    .frame = platform::FrameKind::ModalDialog,
    .placement = platform::Placement::ParentWindow,
    .background = Rgb{255, 255, 255},
    .closeButton = false,
    .minimizeButton = false,
    .maximizeButton = false,
    .resizable = false,
    .visible = true,
};

std::vector<ControlSpec> bookingControls() {
    return {
        {.kind = platform::kinds::StaticText,
         .name = "Canvas1",
         .left = 14,
         .top = 20,
         .width = 248,
         .height = 35,
         .text = "Initialising",
         .font = {.family = "Arial", .size = 12, .bold = true},
         .align = platform::Align::Center,
         .textColor = Rgb{0, 0, 0},
         .multiline = true},
        // A maximum of -1 in the layout, which nothing changes: a bar without an end.
        {.kind = platform::kinds::ProgressBar,
         .name = "ProgressBar1",
         .left = 21,
         .top = 67,
         .width = 240,
         .height = 12,
         .settings = {{"Maximum", 0}, {"Value", 0}}},
    };
}

}  // namespace

booking::booking() : Window(kBookingSpec) {
    Timer1_ = new platform::Timer(this);
    Timer1_->setPeriod(1000);
    Timer1_->onAction([this] { Timer1_Action(); });
    Timer1_->setMode(platform::Timer::Single);
    if (!addControls(bookingControls()).ok()) return;
    // The logo stands to the right of the message.
    setBackdrop(logoBackdrop(QSize(408, 88), QPoint(260, 10)));
}

booking& booking::instance() { return platform::instance<booking>(); }

booking* booking::existingInstance() { return platform::existingInstance<booking>(); }

platform::StaticText& booking::Canvas1() const { return *control<platform::StaticText>(u"Canvas1"); }

void booking::Timer1_Action() { close(); }

}  // namespace ambrel::ui
