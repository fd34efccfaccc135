#pragma once

#include "data/booking/Booking.h"

#include <QString>
#include <QStringList>

// What the book-out and book-in checks, the web entry points and the reservations share.
namespace ambrel::datastore {

// The transaction number of a booking: the setting dispnumpre followed by dispnumbody, read and
// never advanced here.
QString transactionNumber();

// Booking mode 8: the sale row's item ID and the till's user ID go into the booking page's fields
// first; the row's cells come back.
QStringList copySaleRow(int row);
// A sale line's quantity (as it is, even 0 or below), price, discount and tax.
void takeSaleLine(Booking& booking, const QStringList& row);

// The booking page's user details line as the user's name, its quantity box as the serial number.
void takePageLine(Booking& booking, int units);
// Hands the booking to the booking step; the booking page is reset when it was written.
bool bookAndReset(const Booking& booking);

// The units of a quantity typed into the booking page: its size as a whole number, at least 1.
int typedQuantity(const QString& text);

// Asks the operator a yes/no question and keeps the answer in init.yes; true for "Yes".
bool askYesNo(const QString& question);

// A book-out with a due-back text that is no date would be due at once: it is refused with this
// message. Nothing for an empty text or a date.
QString dueBackRefusal(const QString& dueBack);

}  // namespace ambrel::datastore
