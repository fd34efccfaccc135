/*
 * Lets the booking engine work on the main window's controls without knowing them. A Field value
 * is turned into a control's name and index, the control is looked up in the one main window, and
 * the text or focus call goes to it. The remaining methods pass straight on to the window or the
 * booking page's functions.
 */
#include "ui/main/MainBookingFields.h"

#include "platform/widgets/Control.h"
#include "ui/main/BookingLookups.h"
#include "ui/main/BookingPage.h"
#include "ui/main/main.h"

namespace ambrel::ui {

namespace {

using datastore::Field;

struct FieldControl {
    QStringView name;
    // Stays at kNoIndex for a control that is no array member; 0 would name the first member, as
    // it does for copycat0.
    int index = platform::kNoIndex;
};

FieldControl controlOf(Field field) {
    // With no default branch, a compiler can warn when a new Field has no case here.
    switch (field) {
        case Field::userid:
            return {u"userid"};
        case Field::itemid:
            return {u"itemid"};
        case Field::BookQuantity:
            return {u"BookQuantity"};
        case Field::dueback:
            return {u"dueback"};
        case Field::copycat0:
            return {u"copycat", 0};
        case Field::EditField1:
            return {u"EditField1"};
        case Field::EditField2:
            return {u"EditField2"};
        case Field::EditField5:
            return {u"EditField5"};
        case Field::EditField6:
            return {u"EditField6"};
        case Field::Itemfield0:
            return {u"Itemfield", 0};
        case Field::Itemfield2:
            return {u"Itemfield", 2};
        case Field::Userfield0:
            return {u"Userfield", 0};
        case Field::Userfield24:
            return {u"Userfield", 24};
    }
    // Reached only by a value that no case names, which then acts on the userid control.
    return {u"userid"};
}

platform::Control& controlFor(Field field) {
    const FieldControl named = controlOf(field);
    return bookingpage::control(main::instance(), named.name, named.index);
}

}  // namespace

QString MainBookingFields::text(Field field) const { return controlFor(field).text(); }

void MainBookingFields::setText(Field field, const QString& text) { controlFor(field).setText(text); }

void MainBookingFields::setFocus(Field field) { controlFor(field).setFocus(); }

bool MainBookingFields::quantityRowShown() const { return bookingpage::shown(main::instance(), u"bookquancan"); }

int MainBookingFields::imposcre() const { return main::instance().imposcre; }

void MainBookingFields::resetbookingscreen() { main::instance().resetbookingscreen(); }

bool MainBookingFields::lookupuser(int which) { return mainmod::lookupuser(main::instance(), which); }

}  // namespace ambrel::ui
