#pragma once

#include "core/RecordWords.h"

#include <QString>

// What choosing a row of the main window's shared drop-down menu does: the dispatcher takes the
// menu's number (ui::navmenuaction::NavMenuState::navlistchoice) and the row's text, builds the menu's row texts again
// from the titles in force and takes the first that equals the text. The window then carries out
// the action it names.
namespace ambrel::navigation {

struct MenuAction {
    enum class Kind {
        Nothing,
        PageCommand,       // ui::MainWindow::dobuttons(number)
        MobileImport,      // the handheld reader window as the booking screen: number 1 with its
                           // due-back row, 0 without
        Preferences,       // init::initialsetup = CreateDatabases, then ui::MainWindow::dopreferences(text)
        UpdateCounts,      // stock counts added from a file the operator picks
        RemoveCounts,      // and subtracted
        CheckComponents,   // the component lists compared with a scanned file
        EndAddMultiple,    // ui::RecordPageState::gloc emptied
        ImportWizard,      // the import page for table, its name-order option as reverseNames says
        Synchronise,       // handheld synchronisation through files, mode number
        ImportFromReader,  // home first, then the reader window without its due-back row
        LayoutCommand,     // ui::MainWindow::doeditlayouts(number, text)
        ItemDetailList,    // ui::MainWindow::doitemslayer(number)
        ListExport,        // ui::MainWindow::buttonitems(number)
        LookupThisItem,    // the internet lookup of the item on screen
        LookupAllNew,      // the internet lookup of every new item
        PrintItemLabel,    // ui::MainWindow::printcurrentitem(0)
        PrintLayout,       // ui::MainWindow::printcurrentlayout(text)
        ShowPopular,       // ui::MainWindow::showpopular with the layout of the row text
    };
    // The import page's name-order option.
    enum class ReverseNames { Keep, Show, Hide };

    Kind kind = Kind::Nothing;
    int number = 0;
    QString text;
    QString table;
    ReverseNames reverseNames = ReverseNames::Keep;

    bool operator==(const MenuAction&) const = default;
};

struct DispatchContext {
    init::RecordWords words;
    bool mobilereaderscreen = false;  // the handheld reader window takes the booking page's place
};

MenuAction dispatchRow(int navlistchoice, const QString& text, const DispatchContext& context);

}  // namespace ambrel::navigation
