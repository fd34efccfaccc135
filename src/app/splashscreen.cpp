/*
 * Shows a fixed white panel with a picture, a bar and a line of text while the program starts, and
 * closes it on request or on a click. The constructor builds the controls from one table and then
 * gives the canvas its picture. Later code finds the canvas by its name, so the name in the table
 * and in the lookups must stay the same.
 */
#include "app/splashscreen.h"

#include "app/BundlePictures.h"
#include "platform/Timer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/WindowInstance.h"

namespace ambrel::app {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::Rgb;

const platform::WindowSpec kAttributes = {
    .name = "splashscreen",
    .title = "Ambrel Splash",
    .width = 950,
    .height = 600,
    .frame = platform::FrameKind::PlainBox,
    .placement = platform::Placement::MainScreen,
    .background = Rgb{255, 255, 255},
};

// Positions are relative to the 950 wide window: the canvas is centred, as 254 + 442 / 2 = 475,
// half of 950. The handlers named here are the window's own methods.
std::vector<ControlSpec> controlRows() {
    return {
        {.kind = platform::kinds::Canvas,
         .name = "Canvas1",
         .left = 254,
         .top = 82,
         .width = 442,
         .height = 285,
         .events = {platform::on<Event::Open>(&splashscreen::Canvas1_Open),
                    platform::on<Event::MouseDown>(&splashscreen::Canvas1_MouseDown),
                    platform::on<Event::MouseUp>(&splashscreen::Canvas1_MouseUp)}},
        // Value and maximum -1 in the layout, which nothing changes: a bar without an end.
        {.kind = platform::kinds::ProgressBar,
         .name = "ProgressBar1",
         .left = 287,
         .top = 400,
         .width = 364,
         .height = 12,
         .settings = {{"Maximum", 0}, {"Value", 0}}},
        {.kind = platform::kinds::StaticText,
         .name = "StaticText1",
         .left = 431,
         .top = 445,
         .width = 100,
         .height = 20,
         .text = "Initialising ...",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .align = platform::Align::Center,
         .textColor = Rgb{0, 0, 0}},
    };
}

}  // namespace

splashscreen::splashscreen() : Window(kAttributes) {
    // Nothing in the program sets it going.
    Timer1_ = new platform::Timer(this);
    Timer1_->setPeriod(1);
    Timer1_->setMode(platform::Timer::Off);
    // Without its controls the window has no Canvas1 to look up, so the constructor stops here.
    // Timer1_ is already set by then, which keeps Timer1() usable.
    if (!addControls(controlRows()).ok()) return;
    control<platform::Canvas>(u"Canvas1")->setBackdrop(AM());
}

splashscreen& splashscreen::instance() { return platform::instance<splashscreen>(); }

splashscreen* splashscreen::existingInstance() { return platform::existingInstance<splashscreen>(); }

void splashscreen::closeIt() { instance().close(); }

// repaint() draws at once, whereas update() would wait for the event loop, which the start-up work
// may keep from running.
void splashscreen::Canvas1_Open() {
    // The picture shows before the start goes on.
    if (platform::Control* canvas = control(u"Canvas1")) canvas->widget()->repaint();
}

// The press itself does nothing visible; the window closes on the release, in Canvas1_MouseUp,
// wherever on the picture that is.
bool splashscreen::Canvas1_MouseDown(int, int) { return true; }

void splashscreen::Canvas1_MouseUp(int, int) { close(); }

}  // namespace ambrel::app
