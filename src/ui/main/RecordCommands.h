#pragma once

#include <QString>

namespace ambrel::platform {
class Database;
}

namespace ambrel::ui {

class MainWindow;

// What the record pages provide of the main window's methods. Every default does nothing.
class RecordCommands {
public:
    virtual ~RecordCommands() = default;

    // Saves (or adds) the record on the item, user or location page when it was changed.
    virtual void updateornot(MainWindow&) {}
    virtual void getitemlist(MainWindow&, const QString& /*sql*/) {}
    virtual void serialinc(MainWindow&, const QString& /*kind*/, platform::Database& /*db*/) {}
    virtual void dofind(MainWindow&) {}
    virtual void groupdelete(MainWindow&) {}
    virtual void enableparts(MainWindow&) {}
    virtual void enablefields(MainWindow&) {}
    virtual void popupdatafillitems(MainWindow&) {}
    virtual void getlocationlist(MainWindow&, const QString& /*sql*/) {}
    virtual void buttonlayers(MainWindow&, int /*button*/) {}
    virtual void buttonitems(MainWindow&, int /*button*/) {}
    virtual void doitemslayer(MainWindow&, int /*detailView*/) {}
    // The internet lookup of one code for the item page on screen, reporting an unknown code.
    virtual void ilookup(MainWindow&, const QString& /*code*/) {}
    // The internet lookup of every new item without a description.
    virtual void ilookupallnew(MainWindow&) {}
};

}  // namespace ambrel::ui
