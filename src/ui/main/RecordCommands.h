#pragma once

#include <QString>

namespace ambrel::platform {
class Database;
}

namespace ambrel::ui {

class main;

// What the record pages provide of the main window's methods, and the handlers of its lookup
// client's events. Every default does nothing.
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
    // datastore.ilookup for the item page on screen (datastore.onscreen 1, datastore.ifield the
    // code), reporting an unknown code: the internet lookup of one code.
    virtual void ilookup(main&, const QString& /*code*/) {}
    // datastore.ilookupallnew: the internet lookup of every new item without a description.
    virtual void ilookupallnew(main&) {}

    // TCPSocket1: the server asks for credentials (true: they are supplied).
    virtual bool TCPSocket1_AuthenticationRequired(main&, const QString& /*realm*/, QString& /*name*/,
                                                   QString& /*password*/) {
        return false;
    }
    virtual void TCPSocket1_Error(main&, int /*code*/) {}
    virtual void TCPSocket1_PageReceived(main&, const QString& /*url*/, int /*status*/, const QString& /*headers*/,
                                         const QString& /*content*/) {}
};

}  // namespace ambrel::ui
