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

namespace ambrel::pos {

namespace {

using datastore::BookingInput;
using platform::Code;
using platform::Status;

FinishOutcome refused(Status status, BookingInput about = BookingInput::None) {
    return {.status = std::move(status), .about = about};
}

// The customer before any line: a sale to someone not on file books nothing.
FinishOutcome checkParty(const SaleParty& party) {
    if (party.customer != u"0") {
        const datastore::RecordLookup user = datastore::RecordLookup::user(party.customer);
        if (user.failed()) return refused(user.status);
        if (!user.found()) {
            return refused(Status::failure(Code::NotFound, QStringLiteral("No such User ") + party.customer),
                           BookingInput::User);
        }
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
    if (FinishOutcome checked = checkParty(party); !checked.finished()) return checked;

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
        const datastore::BookingOutcome outcome =
            party.goodsIn ? datastore::dbbookin(request, decisions) : datastore::dbbookout(request, decisions);
        // A line in the log whose item the next booking completes is booked: finishing again must
        // not book it twice.
        if (outcome.written() || outcome.logged) {
            sale.markBooked(row);
            booked << line.entry.code;
            if (outcome.logged) told.note(outcome.status);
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
    if (Status written = addtransactiondetails(number, party.details); !written) return refused(written.after(told));
    return {.status = told, .number = number};
}

Status addtransactiondetails(const QString& number, const QStringList& details) {
    QVariantList values{number};
    for (int n = 0; n < 4; ++n) values << (n < details.size() ? details.at(n) : QString());
    const QString what = QStringLiteral("The transaction record of %1").arg(number);
    const QString key = QStringLiteral("transdata\n") + QVariant(values).toStringList().join(u'\n');
    // A record of this desk whose answer was lost is looked up first: the same record written then
    // (the sale finished again) is not written a second time.
    QList<std::pair<datastore::LostWrite, bool>> looked;
    const Status told = datastore::lookUpLostWrites(looked);
    for (const auto& [lost, written] : looked) {
        if (written && lost.key == key) return told;
    }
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
    switch (work.commit()) {
        case datastore::Transactions::Committed::All:
            return told;
        case datastore::Transactions::Committed::Unknown: {
            const datastore::LostWrite lost{
                .databases = datastore::PendingItems::databasesInForce(),
                .database = init::logbase,
                .what = what,
                .held =
                    QStringLiteral("select dispnum from transdata where dispnum = ? and coalesce(data1, '') = ? and "
                                   "coalesce(data2, '') = ? and coalesce(data3, '') = ? and coalesce(data4, '') = ?"),
                .heldValues =
                    [&values] {
                        // NULL, written for a detail there is none of, is found as the empty text.
                        QVariantList found;
                        for (const QVariant& value : values)
                            found << QVariant(value.toString().isNull() ? QStringLiteral("") : value.toString());
                        return found;
                    }(),
                .key = key};
            const std::optional<bool> written = datastore::lookUpLostWrite(lost);
            if (written == true)
                return Status::success().note(datastore::lostWriteText(what, true, QString())).after(told);
            if (written == false) return Status::failure(datastore::lostWriteText(what, false, QString())).after(told);
            datastore::rememberLostWrite(lost);
            return Status::failure(platform::withCause(
                                       datastore::lostWriteText(what, std::nullopt, QStringLiteral("finish of a sale")),
                                       work.cause()))
                .after(told);
        }
        case datastore::Transactions::Committed::None:
        case datastore::Transactions::Committed::Part:
            break;
    }
    return Status::failure(platform::withCause(what + QStringLiteral(" could not be written."), work.cause()))
        .after(told);
}

}  // namespace ambrel::pos
