#pragma once

#include "ui/main/LayoutCommands.h"

#include <QString>

#include <functional>

class QImage;

namespace ambrel::designer {
class DesignFrames;
class LayoutDesign;
}  // namespace ambrel::designer

namespace ambrel::ui {
class MainWindow;
}

// The parts of the reports page's behaviour, each in its own file, and what they share.
namespace ambrel::ui::reports {

// What edit mode keeps while the main window lives.
struct DesignerState {
    QString templab;  // the layout caption shown before edit mode, shown again on leaving it
    int indrag = 0;   // 1 while an element is dragged on the canvas
};
// The main window's designer state; a new window starts with none.
DesignerState& designerState(const MainWindow& window);

// The page's commands (doeditlayouts), and the three prints of the record on screen.
void doeditlayouts(MainWindow& window, int list, const QString& text);
void printcurrentitem(MainWindow& window);
void printcurrentlayout(MainWindow& window, const QString& fileName);
void showpopular(MainWindow& window, const QString& fileName);

// Edit mode. Entering loads the chosen layout into the designer (false, with a message, when there
// is none or it cannot be read); leaving asks "Save any changes?" when the design changed. Cancel,
// which a cancellable road offers, and a save that fails (told) keep edit mode and the edits
// (false); true when edit mode is over, or was not on.
bool enterEditMode(MainWindow& window);
bool leaveEditMode(MainWindow& window, LeavingEdits leaving = LeavingEdits::Cancellable);
// Before something replaces the layout being edited: when the design changed, the operator says
// whether to save it. False after Cancel or when the save failed (and was reported).
bool settleChanges(LeavingEdits leaving = LeavingEdits::Cancellable);

// The designer's canvas.
designer::DesignFrames& designFrames();
void repaintCanvas(MainWindow& window);
// The canvas drawn afresh for a layout the operator has just chosen: what its drawing has to tell
// is told again, once.
void drawChosenLayout(MainWindow& window);
void repaintPage(MainWindow& window);
// Opens the element menu of the selected element (text or barcode).
void openElementMenu(MainWindow& window);

// The property palette (the window "properties").
void loadproperties(MainWindow& window);
void closePalette();

// The page set-up dialog for the layout chosen.
void editSize(MainWindow& window);

// The report wizard's Create: the quick report from the wizard's form.
void createquickreport(MainWindow& window);

// The palette's icon pictures.
QImage paletteIcon(int kind);

void registerCanvasHandlers();
void registerFieldHandlers();
void registerElementMenus();
void registerWizardHandlers();

}  // namespace ambrel::ui::reports
