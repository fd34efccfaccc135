#include "designer/LayoutDesign.h"
#include "labels/Parselabels.h"
#include "platform/Responder.h"
#include "platform/widgets/Control.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"
#include "ui/reports/ReportsPage.h"

// The designer's edit mode of the reports page: the chosen layout loaded into the design, the
// palette up, and the design saved, when it changed and the operator says so, on the way out (a
// save that fails keeps edit mode and the edits).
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

bool settleChanges() {
    designer::LayoutDesign& design = designer::currentDesign();
    if (!design.changed() || !platform::responder().question(QStringLiteral("Save any changes?"))) return true;
    if (const platform::Status saved = design.save(parselabels::labellayoutname); !saved) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be saved"), saved.reason()));
        return false;
    }
    return true;
}

bool leaveEditMode(MainWindow& window) {
    if (!parselabels::editmode) return true;
    // A save that failed was told; the edits stay in edit mode, to be saved again.
    if (!settleChanges()) return false;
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
