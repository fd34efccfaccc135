#include "desk/BookingDesk.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/booking/BookAllIn.h"
#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"
#include "data/booking/LocationMove.h"
#include "data/booking/MoneyBox.h"
#include "data/booking/Reservations.h"
#include "data/records/RecordStore.h"
#include "data/schema/ItemColumns.h"
#include "desk/Asking.h"
#include "desk/HandheldBatch.h"
#include "desk/MainWindowFields.h"
#include "desk/SaleLines.h"
#include "mainmod/TransactionNumber.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <tuple>

namespace ambrel::desk {

namespace {

using datastore::BookingDecisions;
using datastore::BookingInput;
using datastore::BookingOutcome;
using datastore::BookingRequest;
using datastore::BookingSource;
using datastore::CheckOutcome;

// The field that the operator is sent back to after a refusal about an input.
std::optional<Field> fieldOf(BookingInput about) {
    switch (about) {
        case BookingInput::User:
            return Field::userid;
        case BookingInput::Item:
            return Field::itemid;
        case BookingInput::DueBack:
            return Field::dueback;
        case BookingInput::Holder:
            // In a despatch batch the operator goes on with the next item.
            return init::prefsdictionary.boolean(QStringLiteral("multiitem")) ? Field::itemid : Field::userid;
        case BookingInput::Amount:
        case BookingInput::None:
            break;
    }
    return std::nullopt;
}

// The name that a booking stores: the first line of the page's user line (the lines below it hold
// the position and the company), without its trailing blanks.
QString bookedName(const QString& userLine) {
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    return userLine.section(lineEnd, 0, 0).trimmed();
}

// A handheld batch line takes an item from its holder without a question, and the operator says
// whose loan it ends where several hold it; its user, when on file, is shown on the booking page,
// whose user line names the booking.
BookingDecisions operatorDecisions(int source) {
    BookingDecisions decisions{.extendLoan = ask, .takeFromHolder = ask, .reserveBehindOthers = ask};
    if (source == kHandheldLine) {
        decisions.whoseLoan = ask;
        decisions.takeFromHolder = [](const platform::Question& question) {
            platform::tell(question.before);
            init::yes = true;
            return true;
        };
        decisions.userLine = [](const QString&) {
            MainWindowFields& page = mainWindowFields();
            std::ignore = page.lookupuser(0);
            return bookedName(page.text(Field::copycat0));
        };
    }
    return decisions;
}

// What the page holds for a booking. In the despatch sales mode the sale row's item ID and the till's user
// ID go into the page's fields first.
BookingRequest pageRequest(int source) {
    MainWindowFields& page = mainWindowFields();
    BookingRequest request{.source = source == kHandheldLine ? BookingSource::HandheldLine : BookingSource::Page,
                           .dueBack = page.text(Field::dueback),
                           .price = init::gprice,
                           .discount = init::gdiscount,
                           .tax = init::gtax};
    if (currentBookingModeRow().saleRows && source != kHandheldLine) {
        request.source = BookingSource::SaleRow;
        request.saleRow = saleLines().row(source);
        request.dueBack = saleLines().EditField7();
        page.setText(Field::itemid, cell(request.saleRow, 0));
        page.setText(Field::userid, saleLines().EditField1());
    }
    request.userId = page.text(Field::userid);
    request.itemId = page.text(Field::itemid);
    request.userName = bookedName(page.text(Field::copycat0));
    request.quantity = page.text(Field::BookQuantity);
    request.quantityRowShown = page.quantityRowShown();
    if (page.imposcre() == 1) {
        request.batchDate = handheldBatch().gbdate();
        request.batchTime = handheldBatch().gbtime();
    }
    return request;
}

// A refusal sends the operator back to the field it is about; the operator's own answer is not
// told again.
void refused(const platform::Status& status, BookingInput about) {
    if (status.code() != platform::Code::Declined) platform::tell(status);
    if (const std::optional<Field> field = fieldOf(about)) mainWindowFields().setFocus(*field);
}

bool booked(const BookingOutcome& outcome) {
    MainWindowFields& page = mainWindowFields();
    if (!outcome.bookedUser.isEmpty()) {
        page.setText(Field::userid, outcome.bookedUser);
        page.setText(Field::copycat0, QStringLiteral("No User"));
    }
    if (!outcome.written()) {
        refused(outcome.status, outcome.about);
        return false;
    }
    platform::tell(outcome.status);
    if (!outcome.confirmation.isEmpty()) databaseutils::busyMessage().showBriefly(outcome.confirmation);
    page.resetbookingscreen();
    // The number the booking was written under, which another desk may have made differ from the
    // one shown before; the settings propose the next free one.
    if (!outcome.transactionNumber.isEmpty()) {
        page.setText(Field::transactionid, mainmod::transactionLine(outcome.transactionNumber));
    }
    return true;
}

// An operation that ran to its end resets the page.
bool ranToItsEnd(const CheckOutcome& outcome) {
    if (!outcome.ok()) {
        refused(outcome.status, outcome.about);
        return false;
    }
    platform::tell(outcome.status);
    mainWindowFields().resetbookingscreen();
    return true;
}

struct MoneyEntry {
    int code;
    Field id;
    Field amount;
    bool deposit;
    bool bookingPage;      // the booking page is reset afterwards; else the two fields are emptied
    bool showsOnUserPage;  // the user page's balance field shows the new balance
};

constexpr std::array kMoneyEntries = {
    MoneyEntry{0, Field::userid, Field::itemid, false, true, false},
    MoneyEntry{1, Field::userid, Field::itemid, true, true, false},
    MoneyEntry{10, Field::EditField6, Field::EditField5, false, false, false},
    MoneyEntry{11, Field::EditField1, Field::EditField2, true, false, false},
    MoneyEntry{20, Field::EditField6, Field::EditField5, false, false, true},
    MoneyEntry{21, Field::EditField1, Field::EditField2, true, false, true},
};

void changeBalance(const MoneyEntry& entry) {
    MainWindowFields& page = mainWindowFields();
    const QString userId = page.text(entry.id);
    const datastore::MoneyBoxOutcome outcome = datastore::dbwithdraw(userId, page.text(entry.amount), entry.deposit);
    if (!outcome.ok()) {
        platform::tell(outcome.status);
        if (outcome.about == BookingInput::Amount) page.setFocus(entry.amount);
        if (outcome.about == BookingInput::User) page.setFocus(entry.id);
        return;
    }
    platform::tell(outcome.status);
    // Only the user on screen shows the new balance: another user's would be saved with this one.
    if (entry.showsOnUserPage && outcome.balance && platform::sameText(page.text(Field::Userfield0), userId)) {
        page.setText(Field::Userfield24, *outcome.balance);
    }
    if (entry.bookingPage) {
        page.resetbookingscreen();
    } else {
        page.setText(entry.id, QString());
        page.setText(entry.amount, QString());
        page.setFocus(entry.id);
    }
}

}  // namespace

BookingDecisions batchDecisions() { return operatorDecisions(kHandheldLine); }

bool dbbookout(int source) { return booked(datastore::dbbookout(pageRequest(source), operatorDecisions(source))); }

bool dbbookin(int source) { return booked(datastore::dbbookin(pageRequest(source), operatorDecisions(source))); }

bool dbbookallin(const QString& userId) {
    try {
        const platform::Result<QStringList> items = datastore::heldItems(userId);
        if (!items) {
            platform::tell(items.status());
            return false;
        }
        if (items->isEmpty()) {
            platform::responder().message(QStringLiteral("No ") + init::data1title +
                                          QStringLiteral("s allocated to this ") + init::data2title);
            return false;
        }
        MainWindowFields& page = mainWindowFields();
        bool last = false;
        for (const QString& itemId : *items) {
            page.setText(Field::itemid, itemId);
            page.setText(Field::userid, userId);
            if (itemId.isEmpty()) continue;
            last = dbbookin(kBookingPage);
        }
        return last;
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbbookallin exception"), cause));
        return false;
    }
}

bool dbreserve() {
    const MainWindowFields& page = mainWindowFields();
    return ranToItsEnd(datastore::dbreserve(page.text(Field::userid), page.text(Field::itemid), ask));
}

bool dbcancelreserveitem() {
    const MainWindowFields& page = mainWindowFields();
    return ranToItsEnd(datastore::dbcancelreserveitem(page.text(Field::userid), page.text(Field::itemid)));
}

bool dbchangelocation() {
    MainWindowFields& page = mainWindowFields();
    const QString itemId = page.text(Field::itemid);
    const QString locationId = page.text(Field::userid);
    const datastore::LocationMoveOutcome outcome = datastore::dbchangelocation(locationId, itemId);
    if (!outcome.ok()) return ranToItsEnd(outcome);
    platform::tell(outcome.status);
    // The item page shows the move when it shows this item; another item's page keeps its own. Its
    // copy of the item takes the move as loaded: saving the page later writes no older location.
    if (platform::sameText(page.text(Field::Itemfield0), itemId)) {
        const auto show = [&page, &itemId](Field field, int column, const QString& text) {
            page.setText(field, text);
            datastore::keepWritten(datastore::RecordKind::Item, itemId, column, text);
        };
        show(Field::Itemfield35, databaseutils::kItemLocation.position, locationId);
        if (outcome.itemColumn2) show(Field::Itemfield2, 2, *outcome.itemColumn2);
    }
    page.resetbookingscreen();
    return true;
}

void dbwithdraw(int code) {
    for (const MoneyEntry& entry : kMoneyEntries) {
        if (entry.code == code) changeBalance(entry);
    }
}

}  // namespace ambrel::desk
