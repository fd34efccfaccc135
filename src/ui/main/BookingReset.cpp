#include "core/Init.h"
#include "mainmod/BookingPageModes.h"
#include "mainmod/TransactionNumber.h"
#include "platform/widgets/Control.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui::bookingpage {

void resetbookingscreen(MainWindow& w) {
    // One item's price must never reach the next booking.
    init::gprice.clear();
    init::gtax.clear();
    init::gdiscount.clear();

    const BookingModeRow& mode = currentBookingModeRow();
    const bool despatch = mainmod::despatchModes();
    if (!mode.keepsQuantityRow) control(w, u"bookquancan").setVisible(false);
    control(w, u"userid").setVisible(mode.resetShowsUserField);
    control(w, u"ScreenText", 0).setVisible(mode.resetShowsUserField);
    setText(w, u"StaticText18", QString());
    setText(w, u"BookQuantity", QString());
    for (const int member : {3, 4}) setText(w, u"copycat", member, QString());
    setText(w, u"comment", QString());
    setText(w, u"comment1", QString());
    if (!despatch && !mode.keepsUser) clearUser(w);
    if (mode.resetPresetsUser) setText(w, u"userid", mode.presetUser);
    setText(w, u"itemid", QString());
    setText(w, u"ItemStatus", QString());

    if (despatch) {
        // The batch's number as its bookings took it from the log: the batch end prints it.
        setText(w, u"transactionid", mainmod::transactionLine());
        control(w, u"itemid").setFocus();
    } else {
        setText(w, u"transactionid", mainmod::advanceTransactionNumber());
        control(w, mode.focus == EntryField::itemid ? u"itemid" : u"userid").setFocus();
    }
    // The whole window anew: the picture canvas paints what userpic now holds.
    w.update();
    control(w, u"Canvas13").refresh();
}

}  // namespace ambrel::ui::bookingpage
