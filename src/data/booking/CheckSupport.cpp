#include "data/booking/CheckSupport.h"

#include "core/Init.h"
#include "data/booking/BookingStep.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/SaleLines.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"

#include <climits>
#include <cstdlib>

namespace ambrel::datastore {

QString transactionNumber() {
    return init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
           init::prefsdictionary.text(QStringLiteral("dispnumbody"));
}

QStringList copySaleRow(int row) {
    const QStringList cells = saleLines().row(row);
    mainWindowFields().setText(Field::itemid, cell(cells, 0));
    mainWindowFields().setText(Field::userid, saleLines().EditField1());
    return cells;
}

void takeSaleLine(Booking& booking, const QStringList& row) {
    booking.units = static_cast<int>(platform::leadingInteger(cell(row, 2)));
    booking.price = cell(row, 3);
    booking.discount = cell(row, 4);
    booking.tax = cell(row, 5);
}

void takePageLine(Booking& booking, int units) {
    booking.userName = mainWindowFields().text(Field::copycat0);
    booking.serial = mainWindowFields().text(Field::BookQuantity);
    booking.units = units;
}

bool bookAndReset(const Booking& booking) {
    if (!bookinout(booking).written()) return false;
    mainWindowFields().resetbookingscreen();
    return true;
}

int typedQuantity(const QString& text) {
    const qint64 typed = std::llabs(platform::leadingInteger(text));
    return typed == 0 ? 1 : static_cast<int>(std::min<qint64>(typed, INT_MAX));
}

bool askYesNo(const QString& question) {
    init::yes = platform::responder().question(question);
    return init::yes;
}

QString dueBackRefusal(const QString& dueBack) {
    if (dueBack.trimmed().isEmpty() || platform::parseShortDate(dueBack)) return {};
    return QStringLiteral("The Due Back Date \"%1\" is not a date. Please type it as %2.")
        .arg(dueBack, platform::shortDate(platform::now().date()));
}

}  // namespace ambrel::datastore
