#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRequest.h"
#include "platform/Result.h"
#include "pos/Sale.h"

#include <QString>
#include <QStringList>

#include <optional>

// Finishing a sale (every line booked out to the customer) or a goods-in (every line booked in):
// each line goes through the booking engine's step under the one transaction number of the sale
// and the sale's own customer, then the transaction record is written. A line that is refused
// keeps the sale open, with the lines booked so far marked, so that finishing again books only
// what is left.
namespace ambrel::pos {

struct SaleParty {
    bool goodsIn = false;
    // "0": no customer.
    QString customer;
    QString dueBack;
    // Buyer, contact number, job reference, job number.
    QStringList details;
};

struct FinishOutcome {
    // Success when every line is booked and the transaction record written.
    platform::Status status = platform::Status::success();
    // The input a refusal before any booking is about.
    datastore::BookingInput about = datastore::BookingInput::None;
    // The transaction number the sale was booked under.
    QString number;

    bool finished() const { return status.ok(); }
};

// The booking of one line, as the booking engine's sale road takes it.
datastore::BookingRequest saleRequest(const SaleLine& line, const SaleParty& party);

[[nodiscard]] FinishOutcome finishSale(Sale& sale, const SaleParty& party,
                                       const datastore::BookingDecisions& decisions);

// The transaction record: one transdata row of the number and the four details, values bound. A
// record whose answer was lost and could not be looked up yet is left in `unknown`; carried there
// when the sale is finished again, it is looked up first and written only when it was not.
[[nodiscard]] platform::Status addtransactiondetails(const QString& number, const QStringList& details,
                                                     std::optional<datastore::LostWrite>* unknown = nullptr);

}  // namespace ambrel::pos
