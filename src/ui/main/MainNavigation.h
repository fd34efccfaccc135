#pragma once

#include "navigation/RecordWordCaptions.h"
#include "ui/main/NavigationCommands.h"

#include <QString>

class QObject;

namespace ambrel::ui {

// The main window's navigation: its Open and Close events, the page commands (dobuttons, goback),
// the preference commands (dopreferences), the record titles and the captions built from them
// (setdatanames), the background picture (tilepic) and setpopup; with the handlers of the page
// panel, the menu buttons, the shared drop-down menu, the edit-mode banners and the captions.
class MainNavigation final : public NavigationCommands {
public:
    // Makes it the main window's navigation and registers its control handlers.
    static void install();

    void Event_Open(MainWindow& window) override;
    void Event_Close(MainWindow& window) override;
    void dobuttons(MainWindow& window, int command) override;
    void dopreferences(MainWindow& window, const QString& menuText) override;
    void goback(MainWindow& window) override;
    void setdatanames(MainWindow& window, const QString& personality) override;
    void tilepic(MainWindow& window, QPainter* g, const QString& pictureName) override;
    void setpopup(MainWindow& window, platform::PopupMenu& menu, const QString& rowText) override;
};

// Writes the record titles in force into the window's captions and into the items of the menu bar
// under `menuBar` (none where it is nullptr), as the occasion asks.
void applyRecordWords(MainWindow& window, QObject* menuBar, navigation::CaptionOccasion occasion);

// Selects the first row of the pop-up whose text equals `text`. The rows are tried one by one
// with the start-up flag set, so that the pop-up's own change handler lets them pass; the row
// found is then selected once more with the flag clear, for the handler to act on. An empty text
// changes nothing.
void selectPopupRow(platform::PopupMenu& popup, const QString& text);

}  // namespace ambrel::ui
