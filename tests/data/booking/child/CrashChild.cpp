// Books items out and in through the booking step for ever, on the embedded databases of a folder,
// until it is killed. Each booking written is reported, by its transaction number, as one line
// appended to a file: the parent checks after each kill that every reported booking is there.
//
//   booking_crash_child <data folder ending in /, or 127.0.0.1:port of a MariaDB server> <report file> <run number>
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingStep.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

using namespace ambrel;

struct ItemState {
    QString status;
    QString holder;
};

ItemState stateOf(const QString& item) {
    ItemState state;
    databaseutils::OpenDatabase db(init::itemsbase);
    if (auto records = databaseutils::datasqlselect(
            *db, QStringLiteral("select itemfield7, itemfield12 from items where itemfield0 = ?"), {item})) {
        if (!records->eof()) {
            state.status = records->field(u"itemfield7")->stringValue();
            state.holder = records->field(u"itemfield12")->stringValue();
        }
        records->close();
    }
    db.close();
    return state;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4) return 2;
    // Nobody answers in this process: the program's silent responder stands in.
    // A folder of embedded databases, or the host and port of a MariaDB server of the test's own.
    const QString where = QString::fromLocal8Bit(argv[1]);
    if (where.startsWith(u"127.0.0.1:")) {
        datastore::server = platform::DatabaseBackend::MySql;
        datastore::host = where;
        datastore::dbusername = QStringLiteral("root");
        datastore::dbpassword = QStringLiteral("none");
    } else {
        datastore::server = platform::DatabaseBackend::Embedded;
        datastore::datalocation = where;
    }
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    QFile report(QString::fromLocal8Bit(argv[2]));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return 3;
    const QString run = QString::fromLocal8Bit(argv[3]);

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const QStringList users = {QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3")};
    for (qint64 n = 0;; ++n) {
        const QString item = QStringLiteral("C%1").arg(QRandomGenerator::global()->bounded(1, 9));
        const ItemState state = stateOf(item);
        const bool out = state.status != u"OUT";
        const datastore::Booking booking{
            .direction = out ? datastore::Direction::Out : datastore::Direction::In,
            .itemId = item,
            .userId = out ? users.at(QRandomGenerator::global()->bounded(3)) : state.holder,
            .dispnum = QStringLiteral("R%1-%2").arg(run).arg(n),
            .dueBack = out ? QStringLiteral("01/01/2030") : QString()};
        if (datastore::bookinout(booking).written()) report.write((booking.dispnum + u'\n').toUtf8());
    }
}
