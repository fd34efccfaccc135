#include "ui/common/Waiting.h"

#include "platform/widgets/WindowInstance.h"
#include "ui/common/ProgramLogo.h"

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Rgb;

const platform::WindowSpec kWaitingSpec = {
    .name = "Waiting",
    .title = "",
    .width = 408,
    .height = 88,
    .frame = platform::FrameKind::GlobalFloating,
    .placement = platform::Placement::MainScreen,
    .background = Rgb{255, 255, 255},
    .closeButton = false,
    .minimizeButton = false,
    .maximizeButton = false,
    .resizable = false,
    .visible = true,
};

std::vector<ControlSpec> waitingControls() {
    return {
        {.kind = platform::kinds::StaticText,
         .name = "Canvas1",
         .left = 14,
         .top = 20,
         .width = 374,
         .height = 35,
         .text = "Processing ... Please wait",
         .font = {.family = "Arial", .size = 12, .bold = true},
         .align = platform::Align::Center,
         .textColor = Rgb{0, 0, 0},
         .multiline = true},
        // A maximum of -1 in the layout: a bar without an end, shown busy.
        {.kind = platform::kinds::ProgressBar,
         .name = "ProgressBar1",
         .left = 21,
         .top = 67,
         .width = 367,
         .height = 12,
         .settings = {{"Maximum", 0}, {"Value", 0}}},
    };
}

}  // namespace

Waiting::Waiting() : Window(kWaitingSpec) {
    addControls(waitingControls());
    paintLogo();
}

Waiting& Waiting::instance() { return platform::instance<Waiting>(); }

void Waiting::paintLogo() {
    // The logo lies under the controls, its top left corner at 260, 10.
    if (programLogo().isNull()) return;
    setBackdrop(logoBackdrop(QSize(408, 88), QPoint(260, 10)));
}

}  // namespace ambrel::ui
