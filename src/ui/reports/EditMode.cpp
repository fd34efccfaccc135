#include "designer/LayoutDesign.h"
#include "labels/Parselabels.h"
#include "platform/Responder.h"
#include "platform/widgets/Control.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"
#include "ui/reports/ReportsPage.h"

// The designer's edit mode of the reports page: the chosen layout loaded into the design, the
// palette up, and the design saved, when it changed and the operator says so, on the way out
// (Cancel and a save that fails keep edit mode and the edits).
namespace ambrel::ui::reports {

namespace {

void showLayoutName(MainWindow& window, const QString& text) {
    if (platform::Control* caption = window.control(u"StaticText22")) caption->setText(text);
}

}  // namespace

DesignerState& designerState(const MainWindow& window) { return windowState<DesignerState>(window); }

bool enterEditMode(MainWindow& window) {
    if (parselabels::labellayoutname.isEmpty()) {
        platform::responder().message(QStringLiteral("You have not chosen a layout"));
        return false;
    }
    if (const platform::Status loaded = designer::loadDesign(parselabels::labellayoutname); !loaded) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be opened for editing"), loaded.reason()));
        return false;
    }
    parselabels::editmode = true;
    const platform::Control* caption = window.control(u"StaticText22");
    designerState(window).templab = caption != nullptr ? caption->text() : QString();
    showLayoutName(window, QStringLiteral("Edit Mode - ") + designerState(window).templab);
    designerState(window).indrag = 0;
    loadproperties(window);
    repaintPage(window);
    return true;
}

bool settleChanges(LeavingEdits leaving) {
    designer::LayoutDesign& design = designer::currentDesign();
    if (!design.changed()) return true;
    // Escape and the box's close button answer Cancel where it is offered.
    const platform::QuestionOptions options{.cancel = leaving == LeavingEdits::Cancellable ? QStringLiteral("Cancel")
                                                                                           : QString()};
    switch (platform::responder().ask(QStringLiteral("Save any changes?"), options)) {
        case platform::Answer::Cancel:
            return false;
        case platform::Answer::No:
            return true;
        case platform::Answer::Yes:
            break;
    }
    if (const platform::Status saved = design.save(parselabels::labellayoutname); !saved) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be saved"), saved.reason()));
        return false;
    }
    return true;
}

bool leaveEditMode(MainWindow& window, LeavingEdits leaving) {
    if (!parselabels::editmode) return true;
    // Called off, or a save that failed (told): the edits stay in edit mode, to be saved later.
    if (!settleChanges(leaving)) return false;
    parselabels::editmode = false;
    showLayoutName(window, designerState(window).templab);
    // What was not saved goes: the preview draws the file again.
    designer::currentDesign().restart();
    designerState(window).indrag = 0;
    closePalette();
    repaintPage(window);
    return true;
}

}  // namespace ambrel::ui::reports
