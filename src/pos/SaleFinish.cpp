#include "pos/SaleFinish.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/WriteMarks.h"

namespace ambrel::pos {

namespace {

using datastore::BookingInput;
using platform::Code;
using platform::Status;

FinishOutcome refused(Status status, BookingInput about = BookingInput::None) {
    return {.status = std::move(status), .about = about};
}

// The customer before any line: a sale to someone not on file books nothing. The customer's name
// goes into every line's rows, as the booking page's and the web's bookings write theirs.
FinishOutcome checkParty(const SaleParty& party, QString& name) {
    if (party.customer != u"0") {
        const datastore::RecordLookup user =
            datastore::RecordLookup::user(party.customer, datastore::userNameColumns());
        if (user.failed()) return refused(user.status);
        if (!user.found()) {
            return refused(Status::failure(Code::NotFound, QStringLiteral("No such User ") + party.customer),
                           BookingInput::User);
        }
        name = datastore::userName(user);
    }
    if (!party.goodsIn) {
        if (const QString wrong = datastore::dueBackRefusal(party.dueBack); !wrong.isEmpty()) {
            return refused(Status::failure(Code::Invalid, wrong), BookingInput::DueBack);
        }
    }
    return {};
}

QString joined(const QStringList& codes) { return codes.isEmpty() ? QStringLiteral("none") : codes.join(u", "); }

}  // namespace

datastore::BookingRequest saleRequest(const SaleLine& line, const SaleParty& party) {
    return {.source = datastore::BookingSource::SaleRow,
            .userId = party.customer,
            .itemId = line.entry.code,
            .dueBack = party.goodsIn ? QString() : party.dueBack,
            .saleRow = line.cells()};
}

FinishOutcome finishSale(Sale& sale, const SaleParty& party, const datastore::BookingDecisions& decisions) {
    if (sale.isEmpty()) return refused(Status::failure(Code::Refused, QStringLiteral("There are no lines to finish.")));
    QString customerName;
    if (FinishOutcome checked = checkParty(party, customerName); !checked.finished()) return checked;

    QStringList booked;
    QStringList notBooked;
    Status told = Status::success();
    bool stopped = false;
    for (int row = 0; row < sale.size(); ++row) {
        const SaleLine& line = sale.lines()[static_cast<std::size_t>(row)];
        if (line.booked) {
            booked << line.entry.code;
            continue;
        }
        if (stopped) {
            notBooked << line.entry.code;
            continue;
        }
        datastore::BookingRequest request = saleRequest(line, party);
        // The customer was found on file before the first line.
        request.userFound = party.customer != u"0";
        request.userName = customerName;
        // A line whose answer was lost is looked up first: booked only when it was not written.
        request.retried = line.unknown;
        const datastore::BookingOutcome outcome =
            party.goodsIn ? datastore::dbbookin(request, decisions) : datastore::dbbookout(request, decisions);
        sale.setUnknown(row, outcome.unknown);
        // A line in the log whose item the next booking completes is booked: finishing again must
        // not book it twice. What its booking found on the way (bookings completed, answers lost and
        // looked up) is told with the sale.
        if (outcome.written() || outcome.logged) {
            sale.markBooked(row);
            booked << line.entry.code;
            told.note(outcome.status);
            continue;
        }
        notBooked << line.entry.code + QStringLiteral(": ") + outcome.status.reason();
        // A database that went away fails every line after it too: the operator finishes again.
        stopped = outcome.result == datastore::BookingResult::Failed;
    }
    if (!notBooked.isEmpty()) {
        return refused(Status::failure(Code::Refused, QStringLiteral("The transaction is not finished.\nBooked: %1\n"
                                                                     "Not booked: %2")
                                                          .arg(joined(booked), notBooked.join(QStringLiteral("; "))))
                           .after(told));
    }
    // Read after the lines: the first line took the number from the log, which may be the next free
    // one when another desk took the number this sale began with.
    const QString number = datastore::transactionNumber();
    Status written = addtransactiondetails(number, party.details, &sale.unknownRecord());
    if (!written) return refused(written.after(told));
    return {.status = told.note(written), .number = number};
}

Status addtransactiondetails(const QString& number, const QStringList& details,
                             std::optional<datastore::LostWrite>* unknown) {
    QVariantList values{number};
    for (int n = 0; n < 4; ++n) values << (n < details.size() ? details.at(n) : QString());
    const QString what = QStringLiteral("The transaction record of %1").arg(number);
    Status told = Status::success();
    // The sale finished again: its record whose answer was lost is looked up first, and written only
    // when it was not.
    if (unknown != nullptr && unknown->has_value()) {
        const std::optional<datastore::LostAnswerFound> found = datastore::lookUpRetried(**unknown, told);
        if (!found) return Status::failure(datastore::lostWriteText(**unknown, std::nullopt)).after(told);
        told.note(datastore::lookedUpText(**unknown, *found));
        unknown->reset();
        if (*found == datastore::LostAnswerFound::Written) return told;
    }
    // Other records of this desk whose answer was lost are looked up and told: none is this one.
    datastore::LookedUp looked;
    told.note(datastore::lookUpRememberedWrites(datastore::WriteKind::Record, looked));
    datastore::Transactions work;
    if (const Status begun = work.begin({init::logbase}); !begun) {
        return (work.cause().isEmpty() ? begun
                                       : Status::failure(platform::withCause(
                                             what + QStringLiteral(" could not be written."), work.cause())))
            .after(told);
    }
    work.execute(init::logbase,
                 QStringLiteral("insert into transdata (dispnum, data1, data2, data3, data4) values (?, ?, ?, ?, ?)"),
                 values);
    datastore::WriteMark mark(work);
    const datastore::Transactions::Committed committed = work.commit();
    mark.committed(committed);
    switch (committed) {
        case datastore::Transactions::Committed::All:
            return told;
        case datastore::Transactions::Committed::Unknown: {
            const datastore::LostWrite lost{.kind = datastore::WriteKind::Record,
                                            .databases = datastore::PendingItems::databasesInForce(),
                                            .token = mark.token(),
                                            .mark = mark.token(),
                                            .what = what};
            const auto [found, text, kept] = datastore::lookUpAtOnce(lost, told);
            if (found == datastore::LostAnswerFound::Written) return told.note(text);
            if (found) return Status::failure(text).after(told);
            if (unknown != nullptr) *unknown = lost;
            return Status::failure(platform::withCause(text, work.cause())).after(told).note(kept);
        }
        case datastore::Transactions::Committed::None:
        case datastore::Transactions::Committed::Part:
            break;
    }
    return Status::failure(platform::withCause(what + QStringLiteral(" could not be written."), work.cause()))
        .after(told);
}

}  // namespace ambrel::pos
