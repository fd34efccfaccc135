/*
 * Builds the busy windows from a table and hides them when a prompt is about to appear. The
 * constructor looks up the row of its kind, sets a closing timer if the row asks for one, and then
 * adds the notice, the bar and the logo. BusyWindowsAside later walks the open windows and marks
 * those it hides, so that their user can tell a window put aside from one that was closed.
 */
#include "ui/common/BusyWindow.h"

#include "platform/Timer.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/ProgramLogo.h"

#include <QApplication>

namespace ambrel::ui {

namespace {

const BusyWindowRow kBusyWindows[] = {
    {.kind = BusyKind::Progress,
     .window = {.name = "Waiting",
                .width = 408,
                .height = 88,
                .frame = platform::FrameKind::GlobalFloating,
                .placement = platform::Placement::MainScreen,
                .background = platform::Rgb{255, 255, 255}},
     .text = "Processing ... Please wait",
     .textWidth = 374,
     .barWidth = 367},
    {.kind = BusyKind::Booking,
     .window = {.name = "booking",
                .width = 408,
                .height = 88,
                .frame = platform::FrameKind::ModalDialog,
                .placement = platform::Placement::ParentWindow,
                .background = platform::Rgb{255, 255, 255}},
     .text = "Initialising",
     .textWidth = 248,
     .barWidth = 240,
     .closesAfterMs = 1000},
};

const BusyWindowRow& busyWindowRow(BusyKind kind) {
    for (const BusyWindowRow& row : kBusyWindows) {
        if (row.kind == kind) return row;
    }
    // A kind without a row gets the Progress window.
    return kBusyWindows[0];
}

// Both windows share this layout; only the text and the two widths come from the row.
std::vector<platform::ControlSpec> busyWindowControls(const BusyWindowRow& row) {
    return {
        {.kind = platform::kinds::StaticText,
         .name = "Canvas1",
         .left = 14,
         .top = 20,
         .width = row.textWidth,
         .height = 35,
         .text = row.text,
         .font = {.family = "Arial", .size = 12, .bold = true},
         .align = platform::Align::Center,
         .textColor = platform::Rgb{0, 0, 0},
         .multiline = true},
        // A maximum of -1 in the layout, which nothing changes: a bar without an end, shown busy.
        {.kind = platform::kinds::ProgressBar,
         .name = "ProgressBar1",
         .left = 21,
         .top = 67,
         .width = row.barWidth,
         .height = 12,
         .settings = {{"Maximum", 0}, {"Value", 0}}},
    };
}

}  // namespace

BusyWindow::BusyWindow(BusyKind kind) : BusyWindow(busyWindowRow(kind)) {}

BusyWindow::BusyWindow(const BusyWindowRow& row) : Window(row.window) {
    // Above whichever window asked for the notice, the settings window as much as the main window.
    floatAboveTheProgram();
    // With closesAfterMs at 0 no timer is made, and closingTimer() stays null.
    if (row.closesAfterMs > 0) {
        timer_ = new platform::Timer(this);
        timer_->setPeriod(row.closesAfterMs);
        timer_->onAction([this] { close(); });
        // The mode comes last, when period and action are in place, because it sets the single
        // countdown going.
        timer_->setMode(platform::Timer::Single);
    }
    if (!addControls(busyWindowControls(row)).ok()) return;
    // The logo lies under the controls, to the right of the notice.
    setBackdrop(logoBackdrop(QSize(row.window.width, row.window.height), QPoint(260, 10)));
}

platform::StaticText& BusyWindow::Canvas1() const { return *control<platform::StaticText>(u"Canvas1"); }

void BusyWindowsAside::beforePrompt() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* busy = dynamic_cast<BusyWindow*>(widget);
        // A window that is not showing must not be marked, or the next
        // BusyWindowMessage::setText() would bring it up.
        if (busy == nullptr || !busy->isVisible()) continue;
        // The booking window has a timer in both its uses. While the timer runs, the window is a
        // brief confirmation and stays; with the timer off, as BusyWindowMessage::show() leaves
        // it, the window belongs to work in progress and is hidden.
        if (const platform::Timer* timer = busy->closingTimer(); timer != nullptr && timer->isActive()) continue;
        busy->hide();
        busy->setPutAside(true);
    }
}

}  // namespace ambrel::ui
