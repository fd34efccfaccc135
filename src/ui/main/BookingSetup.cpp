#include "core/Init.h"
#include "core/RecordWords.h"
#include "desk/RecordDesk.h"
#include "mainmod/BookingPageModes.h"
#include "platform/NotAvailable.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/Window.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavigationLinks.h"

namespace ambrel::ui::bookingpage {

namespace {

// An empty table of users (or items) gets its first record instead of the booking page.
struct FirstRecord {
    const char16_t* table;
    const QString& title;
    const char* article;
    int clearedPage;  // datastore::clearscreen's code of the record page
    MainWindow::Page page;
};

void makeFirstRecord(MainWindow& w, const FirstRecord& first) {
    const QString title = platform::titleCase(first.title);
    platform::responder().message(QStringLiteral("You don't have any ") + title +
                                  QStringLiteral("s to track, I am creating you ") + QLatin1String(first.article) +
                                  u' ' + first.title);
    const NavigationLinks& links = navigationLinks();
    if (links.clearscreen) links.clearscreen(first.clearedPage);
    // New once its page shows: the page left is saved as it stands, not taken for the new record.
    w.TabPanel1().setValue(first.page);
    recordPageState(w).newrec = 1;
    if (links.addnewrecord) links.addnewrecord();
    w.Toplabel().setText(title + QStringLiteral(" Register"));
}

void apply(platform::Control& control, Visibility visibility) {
    if (visibility != Visibility::Unchanged) control.setVisible(visibility == Visibility::Shown);
}

}  // namespace

void bookingsetup(MainWindow& w) {
    // Asked of the database itself: another desk on a shared server may have added the records
    // since this desk counted them.
    for (const FirstRecord& first : {FirstRecord{u"users", init::data2title, "a", 6, MainWindow::UserPage},
                                     FirstRecord{u"items", init::data1title, "an", 4, MainWindow::ItemPage}}) {
        if (desk::holdsNoRecords(first.table)) return makeFirstRecord(w, first);
    }
    control(w, u"Canvas3").setVisible(false);
    control(w, u"Canvas14").setVisible(false);

    const BookingModeRow& mode = currentBookingModeRow();
    if (mode.pointOfSale) {
        apply(control(w, u"bookquancan"), mode.quantityRow);
        if (const auto& pos = bookingScreenCalls().POS) {
            pos().showModal();
        } else {
            platform::notAvailable(QStringLiteral("The point of sale"));
        }
        return;
    }

    // Turning to the page empties it (the page panel's own change handling) before the presets.
    w.TabPanel1().setValue(MainWindow::BookingPage);
    setText(w, u"ScreenText", 0, init::userWord() + QStringLiteral(" ID"));
    setText(w, u"ScreenText", 1, init::itemWord() + QStringLiteral(" ID"));
    control(w, u"transactionid").setVisible(true);
    setText(w, u"ScreenText", 2, QStringLiteral("Quantity"));
    if (mode.quantityCaption) setText(w, u"ScreenText", 2, *mode.quantityCaption);
    apply(control(w, u"bookquancan"), mode.quantityRow);
    if (mode.dueCaption) setText(w, u"ScreenText", 3, *mode.dueCaption);
    apply(control(w, u"due"), mode.dueRow);

    platform::Control& userid = control(w, u"userid");
    userid.setVisible(mode.userField);
    if (!mode.userField) setText(w, u"ScreenText", 0, QString());
    if (!mode.presetUser.isEmpty()) userid.setText(mode.presetUser);
    // The mode's preset or nothing: never the date of the booking before.
    setText(w, u"dueback", mode.presetDueBack);
    control(w, mode.focus == EntryField::userid ? u"userid" : u"itemid").setFocus();
    control(w, u"Canvas3").setVisible(mode.userListButton);
    control(w, u"Canvas14").setVisible(mode.itemListButton);
}

}  // namespace ambrel::ui::bookingpage
