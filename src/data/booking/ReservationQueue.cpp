#include "data/booking/ReservationQueue.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace ambrel::datastore {

QString ReservationQueue::selectStatement() {
    // The seconds texts of every date from 1936 to 2220 have ten digits, so they sort as text too;
    // reservations of the same second go in the order they arrived.
    return QStringLiteral(
        "select userid, username, arrival from reservelist where itemid = ? order by seconds, arrival");
}

ReservationQueue ReservationQueue::read(platform::RecordSet& records) {
    ReservationQueue queue;
    for (; !records.eof(); records.moveNext()) {
        if (queue.count == 0) {
            const auto user = records.field(u"userid");
            const auto name = records.field(u"username");
            queue.firstUserId = user ? user->stringValue() : QString();
            queue.firstUserName = name ? name->stringValue() : QString();
        }
        if (const auto arrival = records.field(u"arrival"); arrival && !arrival->isNull()) {
            queue.lastArrival = std::max(queue.lastArrival, platform::leadingInteger(arrival->stringValue()));
        }
        ++queue.count;
    }
    return queue;
}

}  // namespace ambrel::datastore
