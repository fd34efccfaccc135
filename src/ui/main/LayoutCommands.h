#pragma once

#include <QString>

namespace ambrel::ui {

class MainWindow;

// How a road leaves the designer's edit mode: one that the operator can still call off ("Save any
// changes?" offers Cancel), or a quit that goes on whatever the answer.
enum class LeavingEdits { Cancellable, Final };

// What the layout designer and the report wizard provide of the main window's methods. Every
// default does nothing.
class LayoutCommands {
public:
    virtual ~LayoutCommands() = default;

    virtual void doeditlayouts(MainWindow&, int /*command*/, const QString& /*text*/) {}
    // Ends the designer's edit mode before the page or the program is left: true when the road may
    // go on (nothing to settle, the edits saved or dropped); false when the operator stays (Cancel,
    // or a save that failed), in edit mode with the edits.
    virtual bool leaveLayoutEditing(MainWindow&, LeavingEdits) { return true; }
    virtual void printcurrentitem(MainWindow&, int /*which*/) {}
    virtual void printcurrentlayout(MainWindow&, const QString& /*layoutName*/) {}
    virtual void showpopular(MainWindow&, const QString& /*menuText*/) {}
    // The report wizard's Create: a quick report layout from the wizard page's form.
    virtual void createquickreport(MainWindow&) {}
};

}  // namespace ambrel::ui
