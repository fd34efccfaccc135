#pragma once

#include <QString>

namespace ambrel::platform {
class Database;
}

namespace ambrel::ui {

class main;

// What the record pages provide of the main window's methods. Every default does nothing.
class RecordCommands {
public:
    virtual ~RecordCommands() = default;

    // Saves (or adds) the record on the item, user or location page when it was changed.
    virtual void updateornot(main&) {}
    virtual void getitemlist(main&, const QString& /*sql*/) {}
    virtual void serialinc(main&, const QString& /*kind*/, platform::Database& /*db*/) {}
    virtual void dofind(main&) {}
    virtual void groupdelete(main&) {}
    virtual void enableparts(main&) {}
    virtual void enablefields(main&) {}
    virtual void popupdatafillitems(main&) {}
    virtual void getlocationlist(main&, const QString& /*sql*/) {}
    virtual void buttonlayers(main&, int /*button*/) {}
    virtual void buttonitems(main&, int /*button*/) {}
    virtual void doitemslayer(main&, int /*detailView*/) {}
    // The internet lookup of one code for the item page on screen, reporting an unknown code.
    virtual void ilookup(main&, const QString& /*code*/) {}
    // The internet lookup of every new item without a description.
    virtual void ilookupallnew(main&) {}
};

}  // namespace ambrel::ui
