#pragma once

#include "data/schema/RecordKinds.h"

#include <QString>
#include <QStringView>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::datastore {

// What the record store needs of the main window: the controls of its record pages by name (and
// index, for a member of a control array), its page panel, the record properties it keeps, and the
// methods that other subsystems provide on it. The main window implements it and installs itself;
// the record store never sees a widget.
class RecordScreen {
public:
    static constexpr int kSingle = -1;  // the index of a control that is no array member

    virtual ~RecordScreen();

    // A control's text; "" for a control the window does not have, which also takes no text.
    virtual QString text(QStringView control, int index = kSingle) const = 0;
    virtual void setText(QStringView control, int index, const QString& text) = 0;
    // Removes every row of a list; its headings stay.
    virtual void deleteAllRows(QStringView list) = 0;
    // Puts the keyboard focus into an edit field, its whole text selected or the cursor at its end.
    virtual void focus(QStringView control, int index, bool selectText) = 0;

    // The page that TabPanel1 shows.
    virtual int page() const = 0;
    virtual void setPage(int page) = 0;
    // Draws the whole window anew, pictures included.
    virtual void redraw() = 0;

    // The position of the record of a kind on its page (currentitem, currentperson, currentlocation).
    virtual int position(RecordKind kind) const = 0;
    virtual void setPosition(RecordKind kind, int position) = 0;
    // 1 while a record page shows a record that is not yet in its table.
    virtual int newrec() const = 0;
    virtual void setNewrec(int newrec) = 0;
    // The find mode: 10 x table (1 items, 2 users, 3 locations) + match (0 containing, 1 equal, 2 starting).
    virtual int findctrl() const = 0;
    // The location of new items in multi-item entry: "" normally, "mode" until one is chosen.
    virtual QString gloc() const = 0;

    // Saves the record on the page shown when it was changed, or adds it when it is new; false when
    // that write failed, so that the record and its edits stay where they are.
    virtual bool updateornot() = 0;
    // Shows the item detail view of a number (0 stock, 2 depreciation, 11 to 14 history lists).
    virtual void doitemslayer(int view) = 0;
    // Refills the user page's list of the items a user holds, and the location page's list of the
    // items at a location.
    virtual void getuseritems(const QString& userId) = 0;
    virtual void getlocitems(const QString& locationId) = 0;
    // Fills the record list with the rows of a search that found several records of a kind, from
    // their first row.
    virtual void listHits(RecordKind kind, platform::RecordSet& hits) = 0;
};

// The main window's, once it has installed itself; nullptr while there is none. The record
// operations do nothing without one.
RecordScreen* recordScreen();
void setRecordScreen(RecordScreen* screen);  // not owned; nullptr when the window goes

}  // namespace ambrel::datastore
