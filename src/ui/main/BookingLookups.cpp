/*
 * Fills the booking page's labels and fields from the record whose number the operator typed.
 * lookupuser and lookupitem read the number from the page, query the back end and write what they
 * find back to the page; lookupitem also leaves price, discount and tax in the init globals. Both
 * empty their old lines first, and both give way while inlookup is set. Their answers tell the key
 * handlers whether to go on, which is not quite the same as whether a record was shown.
 * showentryname is the quiet variant for titles where the user field is not looked up in the usual
 * way.
 */
#include "ui/main/BookingLookups.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/booking/DueBack.h"
#include "data/booking/RecordLookup.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "data/schema/Schema.h"
#include "mainmod/BookingPageModes.h"
#include "mainmod/DueBackDate.h"
#include "mainmod/RecordTexts.h"
#include "mainmod/SaleLine.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/Window.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainWindow.h"

#include <QImage>

namespace ambrel::mainmod {

namespace {

using ui::bookingpage::control;
using ui::bookingpage::setText;
using ui::bookingpage::text;

// The lookups keep each other out while one runs (a nested event loop may start another); every
// road out of a lookup that ran clears the flag.
class LookupRunning {
public:
    // The flag is no counter. Create this only after testing that inlookup is 0: a second one
    // inside a running lookup would clear the flag on its way out while the outer lookup still
    // runs.
    LookupRunning() { inlookup = 1; }
    ~LookupRunning() { inlookup = 0; }
    // A copy would clear the flag when it is destroyed, ahead of the original.
    LookupRunning(const LookupRunning&) = delete;
    LookupRunning& operator=(const LookupRunning&) = delete;
};

using databaseutils::OpenDatabase;

QString lookupsSetting(const char16_t* key) { return init::prefsdictionary.text(QString::fromUtf16(key)); }

// Gives a null image when the row or the field is missing or the bytes are no JPEG, so callers can
// store the result without a check. The table name is put into the statement because a name cannot
// be bound; the ID is bound.
QImage userPicture(platform::Database& db, const QString& id) {
    const databaseutils::SqlDialect& dialect = databaseutils::SqlDialect::current();
    const QString table = databaseutils::pictureTable(1, dialect).name;
    const auto rows =
        databaseutils::datasqlselect(db, QStringLiteral("select * from %1 where ID = ?").arg(table), {id});
    if (!rows || rows->eof()) return {};
    const auto value = databaseutils::getfield(rows, u"Picture");
    if (!value) return {};
    // Some back ends keep pictures as Base64 text, and those are decoded before the image is read.
    const QByteArray bytes = dialect.picturesAsText ? QByteArray::fromBase64(value->bytes()) : value->bytes();
    return QImage::fromData(bytes, "JPG");
}

// A query that the back end refused is no missing record: the operator reads its words. True when
// it was refused.
bool told(const databaseutils::Rows& rows, const platform::Database& db, const QString& id, const QString& table) {
    if (rows) return false;
    platform::tell(datastore::RecordLookup::refusal(id, table, rows.status(), db.errorIsConnectionLost()));
    return true;
}

// Asks only whether one such item exists. The test for an empty itemfield17 is needed because
// empty text sorts before any other, so an item out without a date would otherwise count as
// overdue. A refused query answers false, as no rows do.
bool hasOverdueItems(const QString& userId) {
    OpenDatabase items(init::itemsbase);
    if (!items) {
        platform::tell(items.status());
        return false;
    }
    const auto rows = databaseutils::datasqlselect(
        *items,
        QStringLiteral("select itemfield0 from items where %1 = ? and %2 = 'OUT' and itemfield17 <> '' "
                       "and itemfield17 < ?")
            .arg(databaseutils::kItemHolder.name, databaseutils::kItemStatus.name),
        {userId, platform::secondsText(platform::now())});
    return rows && !rows->eof();
}

}  // namespace

// True means that the caller may go on: the user was found, the field is empty on the booking
// page, or another lookup is running. False follows an unreadable base, a refused query or an
// unknown user, each with a message.
bool lookupuser(ui::MainWindow& w, int mode) {
    setText(w, u"copycat", 0, QString());
    platform::Window* till = nullptr;
    if (mode == 1) {
        if (const auto& pos = ui::bookingScreenCalls().POS) till = &pos();
        // The till's customer is copied into userid, so the rest reads one field for both modes.
        // Without a till window or that control, the number already on the page is used.
        if (const platform::Control* customer = till != nullptr ? till->control(u"EditField1") : nullptr) {
            setText(w, u"userid", customer->text());
        }
    }
    const QString id = text(w, u"userid");
    if (inlookup != 0) return true;
    // The user before goes first: an unknown user must not stand beside another user's notes and
    // picture.
    setText(w, u"comment", QString());
    // The till's lookup leaves the booking page's picture alone.
    if (mode == 0) {
        ui::bookingpage::bookingPageState(w).userpic = QImage();
        control(w, u"Canvas13").refresh();
    }
    // Only the booking page may pass with an empty number; an empty till customer goes on to the
    // query.
    if (mode != 1 && id.isEmpty()) return true;
    LookupRunning running;

    bool found = false;
    {
        OpenDatabase users(init::userbase);
        if (!users) {
            // A customer that cannot be looked up is not found.
            platform::tell(users.status());
            return false;
        }
        const auto rows = datastore::selectByKey(*users, datastore::recordKind(datastore::RecordKind::User), id);
        if (told(rows, *users, id, QStringLiteral("users"))) return false;
        if (rows->eof()) {
            platform::responder().message(QStringLiteral("No such ") + init::data2title);
            return false;
        }
        // The columns are read through the open rows, so label, note and address must be taken
        // before rows->close().
        const RecordSetColumns user(*rows);
        setText(w, u"copycat", 0, userLabel(user));
        setText(w, u"comment", user.column(u"userfield20"));
        if (platform::Control* address = till != nullptr ? till->control(u"statictext1", 33) : nullptr) {
            address->setText(customerAddress(user));
        }
        // The first result is closed before userPicture runs its own query on the same connection.
        rows->close();
        if (mode == 0) {
            ui::bookingpage::bookingPageState(w).userpic = userPicture(*users, id);
            control(w, u"Canvas13").refresh();
        }
        found = true;
    }
    // This comes after the user's note was written, because the warning takes its place: a user
    // with a note and an overdue item shows only the warning.
    if (init::prefsdictionary.boolean(QStringLiteral("showoverdue")) && hasOverdueItems(id)) {
        setText(w, u"comment", QStringLiteral("This user has overdue items"));
    }
    return found;
}

// Deposit titles read the entry as a user, SetLocation as a location, and other titles just empty
// the label. A record not found leaves the label empty and does not hold the operator up.
void showentryname(ui::MainWindow& w, PageTitle title) {
    setText(w, u"copycat", 0, QString());
    const QString id = text(w, u"userid");
    if (id.isEmpty()) return;
    if (depositTitle(title)) {
        const datastore::RecordLookup user = datastore::RecordLookup::user(
            id, {QStringLiteral("userfield1"), QStringLiteral("userfield2"), QStringLiteral("userfield3"),
                 QStringLiteral("userfield4"), QStringLiteral("userfield5")});
        if (!user.found()) return;
        // The values come back in the order in which the columns were asked for, so index 0 is
        // userfield1; change both lists together.
        setText(w, u"copycat", 0,
                userLabel(ColumnValues{{QStringLiteral("userfield1"), user.value(0)},
                                       {QStringLiteral("userfield2"), user.value(1)},
                                       {QStringLiteral("userfield3"), user.value(2)},
                                       {QStringLiteral("userfield4"), user.value(3)},
                                       {QStringLiteral("userfield5"), user.value(4)}}));
    } else if (title == PageTitle::SetLocation) {
        const datastore::RecordLookup location =
            datastore::RecordLookup::location(id, {QStringLiteral("locfield1"), QStringLiteral("locfield2")});
        // The carriage return puts the two location fields on separate lines of the label.
        if (location.found()) setText(w, u"copycat", 0, location.value(0) + u'\r' + location.value(1));
    }
}

// NotFound and Failed are kept apart because itemid_KeyDown empties the field for the first and
// keeps the number for the second.
ItemLookup lookupitem(ui::MainWindow& w, int /*mode*/) {
    setText(w, u"copycat", 3, QString());
    const QString id = text(w, u"itemid");
    // Found here only means that nothing stands in the way: an empty number goes on to the
    // caller's own decision, which can ask for the item.
    if (id.isEmpty() || inlookup != 0) return ItemLookup::Found;
    LookupRunning running;

    OpenDatabase items(init::itemsbase);
    if (!items) {
        // Items that cannot be read say nothing of whether this one is on file.
        platform::tell(items.status());
        return ItemLookup::Failed;
    }
    // Only the columns the page shows: a whole item row is several times their size, and a scan
    // reads one per item.
    const auto rows = datastore::selectByKey(
        *items, datastore::recordKind(datastore::RecordKind::Item), id,
        {.columns = {QStringLiteral("itemfield1"), QStringLiteral("itemfield2"), QStringLiteral("itemfield3"),
                     QStringLiteral("itemfield4"), QStringLiteral("itemfield5"), QStringLiteral("itemfield7"),
                     QStringLiteral("itemfield9"), QStringLiteral("itemfield29"), QStringLiteral("itemfield30"),
                     QStringLiteral("itemfield31"), QStringLiteral("itemfield32"), QStringLiteral("itemfield36")}});
    if (told(rows, *items, id, QStringLiteral("items"))) return ItemLookup::Failed;
    if (rows->eof()) {
        platform::responder().message(QStringLiteral("No such ") + init::data1title);
        return ItemLookup::NotFound;
    }
    // A column read from item below must be among those asked for above.
    const RecordSetColumns item(*rows);

    // While the handheld reader window is the import screen, its batch discount replaces the item's.
    const std::optional<QString> batchDiscount =
        ui::bookingpage::pickTarget(w).imposcre == 1 ? std::optional<QString>(init::gdiscount) : std::nullopt;
    // The setting holds the bare rate, so 20 is passed as "20%". With no batch discount the item's
    // own itemfield32 is left to count.
    const SaleLine sale = saleLine(item.column(u"itemfield31"), item.column(u"itemfield32"),
                                   lookupsSetting(u"vatrate") + u'%', batchDiscount);
    // These globals describe the item looked up last. gdiscount must be read for the batch
    // discount before it is overwritten here.
    init::gprice = sale.price;
    init::gdiscount = sale.discount;
    init::gtax = sale.tax;

    // One line: the label is one line high.
    setText(w, u"copycat", 3, heldItemDescription(item));
    setText(w, u"comment1", item.column(u"itemfield36"));
    const QString status = item.column(databaseutils::kItemStatus.name);
    // With the title Item and the status OUT this reads "This Item is OUT". The decisions get this
    // very text as statusLine, so its wording is more than display.
    setText(
        w, u"ItemStatus",
        status.isEmpty() ? QString() : QStringLiteral("This ") + init::data1title + QStringLiteral(" is ") + status);

    const bool batchmode = init::prefsdictionary.boolean(QStringLiteral("batchmode"));
    QString availability;
    // With batchmode on, a filled itemfield30 and a stock of 5 give "5 available", and an empty
    // stock counts as 1. An empty itemfield30 gives "0 available". With batchmode off the text
    // stays empty.
    if (!item.column(u"itemfield30").isEmpty() && batchmode) {
        const QString units = item.column(databaseutils::kItemStock.name);
        availability = (units.isEmpty() ? QStringLiteral("1") : units) + QStringLiteral(" available");
    } else if (batchmode) {
        availability = QStringLiteral("0 available");
    }
    setText(w, u"StaticText18", availability);

    // An item that is in, new or without a status is about to go out, so the default date is
    // offered; any other shows the date it already has.
    if (status.isEmpty() || platform::sameText(status, u"IN") || platform::sameText(status, u"NEW")) {
        setText(w, u"dueback", defaultDueBackText());
    } else {
        setText(w, u"dueback", item.column(u"itemfield9"));
        if (init::prefsdictionary.boolean(QStringLiteral("showoverdue"))) {
            const std::optional<QDateTime> due = datastore::dueBackMoment(text(w, u"dueback"));
            // A date that cannot be read gives no moment and so no warning. The warning replaces
            // the itemfield36 text written above.
            if (due && *due < platform::now()) {
                setText(w, u"comment1", QStringLiteral("This ") + init::data1title + QStringLiteral(" is overdue"));
            }
        }
    }
    rows->close();

    // "0 available" is not empty either, so the flag is true whenever batchmode is on. The row
    // must be settled before returning, as the booking decision looks at whether it is shown.
    const Visibility row = quantityRowAfterLookup(currentBookingModeRow(), !availability.isEmpty());
    if (row != Visibility::Unchanged) control(w, u"bookquancan").setVisible(row == Visibility::Shown);
    return ItemLookup::Found;
}

}  // namespace ambrel::mainmod
