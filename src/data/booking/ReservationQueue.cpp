#include "data/booking/ReservationQueue.h"

namespace ambrel::datastore {

QString ReservationQueue::selectStatement() {
    // The seconds texts of every date from 1936 to 2220 have ten digits, so they sort as text too.
    return QStringLiteral("select userid, username from reservelist where itemid = ? order by seconds");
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
        ++queue.count;
    }
    return queue;
}

}  // namespace ambrel::datastore
