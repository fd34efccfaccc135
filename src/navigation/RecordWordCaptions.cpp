/*
 * Composes the main window's texts that depend on the record titles or on the booking mode. One
 * full list is built for a change of personality; for the start-up some entries are then taken out
 * and one is added. The result is plain data: nothing here touches a control or a menu, so the
 * caller has to find each target by name and index and write its text.
 */
#include "navigation/RecordWordCaptions.h"

#include "navigation/BookingMenus.h"
#include "platform/Text.h"

#include <array>

namespace ambrel::navigation {

namespace {

WordCaption control(const char* name, int index, QString text) {
    return {.name = QString::fromLatin1(name), .index = index, .text = std::move(text)};
}

// Leaves the index at INT_MIN, which keeps a lone control apart from member 0 of a control array.
WordCaption single(const char* name, QString text) {
    return {.name = QString::fromLatin1(name), .text = std::move(text)};
}

// The target must be set here, since an entry counts as a control by default.
WordCaption menuItem(const char* name, QString text) {
    return {.target = WordCaption::Target::MenuItem, .name = QString::fromLatin1(name), .text = std::move(text)};
}

// The title goes in twice: "key" gives "Click here to view key details, what is where, or add a
// new key".
QString viewHint(const QString& title) {
    return QStringLiteral("Click here to view ") + title + QStringLiteral(" details, what is where, or add a new ") +
           title;
}

}  // namespace

// The whole title is compared with a fixed English list, so "Student" counts as people while
// "Room" or "Staff" does not.
bool personTitle(const QString& title) {
    static const std::array<QStringView, 5> people = {u"User", u"Person", u"Student", u"Pupil", u"Borrower"};
    for (const QStringView word : people) {
        if (platform::sameText(title, word)) return true;
    }
    return false;
}

// Plurals are made by adding "s" to the title: "Key" gives "Keys". The order of the entries is
// part of the result, so a new one belongs where its text should be written.
QList<WordCaption> recordWordCaptions(const init::RecordWords& w, BookingMode bookingmode, CaptionOccasion occasion) {
    // One caption serves both booking buttons, Box2 and Box3 at index 0, so the two always read
    // alike.
    const QString booking = bookingButtonCaption(bookingmode);
    // The rows are read below with value(), so a list shorter than two rows gives an empty text
    // and no out-of-range access.
    const QStringList menuBarBooking = bookingMenuRows(BookingMenu::MenuBar, bookingmode, w);
    // The hints keep the titles as stored.
    QList<WordCaption> captions = {
        control("Box2", 2, w.I + u's'),
        control("Box2", 1, w.U + u's'),
        control("Box2", 10, w.L + u's'),
        control("Box3", 2, w.I + u's'),
        control("ScreenText", 28,
                QStringLiteral("Click here to book ") + w.i + QStringLiteral("s in and out, or change the ") + w.i +
                    QStringLiteral("s location")),
        control("ScreenText", 30, viewHint(w.i)),
        control("ScreenText", 31, viewHint(w.u)),
        control("ScreenText", 32, viewHint(w.l)),
        control("Box3", 1, w.U + u's'),
        control("Box3", 10, w.L + u's'),
        single("findtext", QStringLiteral("Find ") + w.I + QStringLiteral("'s Starting")),
        control("Box3", 7, w.U + u's'),
        control("Box3", 13, QStringLiteral("New ") + w.U),
        control("Box3", 9, w.U + QStringLiteral(" Reports")),
        control("Box2", 0, booking),
        control("Box3", 0, booking),
        control(
            "ScreenText", 9,
            w.I +
                (personTitle(w.U) ? QStringLiteral("s Currently With This ") : QStringLiteral("s Currently At This ")) +
                w.U),
        control("ScreenText", 14, w.I + QStringLiteral("s Currently At This ") + w.L),
        control("ScreenText", 15, QStringLiteral("Current ") + w.U + QStringLiteral("s For This ") + w.I),
        menuItem("FileNew", QStringLiteral("New ") + w.I),
        menuItem("FileUser", QStringLiteral("New ") + w.U),
        menuItem("SearchFindinItems", QStringLiteral("Find in ") + w.I + u's'),
        menuItem("SearchFindinUsers", QStringLiteral("Find in ") + w.U + u's'),
        menuItem("SearchSearchforitemoninternet",
                 QStringLiteral("Search The Internet For ") + w.I + QStringLiteral(" Details")),
        menuItem("NavigationItemDetails", w.I + QStringLiteral(" Register")),
        menuItem("NavigationUserDetails", w.U + QStringLiteral(" Register")),
        menuItem("NavigationLocation", w.L + QStringLiteral(" Register")),
        menuItem("NavigationListOverdueItems", QStringLiteral("List Overdue ") + w.I + u's'),
        menuItem("NavigationSetLocation", QStringLiteral("Set ") + w.L),
        menuItem("NavigationBookInOut", menuBarBooking.value(0)),
        menuItem("NavBookout", menuBarBooking.value(1)),
    };
    // The full list has 31 entries. In the process mode the start-up drops one and adds one, which
    // leaves 31; in the other modes it drops three and adds one, which leaves 29.
    if (occasion == CaptionOccasion::StartUp) {
        // The index test matters: Box2 and Box3 also name the record buttons, and these must stay.
        // The find caption goes whatever the mode.
        captions.removeIf([bookingmode](const WordCaption& caption) {
            // The layout's "Book In/Out" stays outside the process mode.
            return caption.name == u"findtext" || (!bookingModeRow(bookingmode).processButtons && caption.index == 0 &&
                                                   (caption.name == u"Box2" || caption.name == u"Box3"));
        });
        // Added after the removal, so it comes last in the list.
        captions.append(control("Fieldlabel", 35, w.L));
    }
    return captions;
}

}  // namespace ambrel::navigation
