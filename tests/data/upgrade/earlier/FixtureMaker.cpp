// Not built with the program: scripts/make-earlier-fixtures.sh compiles it inside a checkout of an
// earlier version, so that the databases are made by that version's own set-up and booking engine:
// its records, a loan, a returned loan, a reservation behind the loan, a deposit, a location move
// and a stocked item to sell.
//
//   fixture_maker embedded <folder ending in />
//   fixture_maker mysql <host:port> <user> <password>
//   fixture_maker odbc <data source>
#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
// Built against versions from before and after the set-up had a folder of its own.
#if __has_include("data/upgrade/Setup.h")
#include "data/upgrade/Setup.h"
#else
#include "data/Setup.h"
#endif
#include "data/booking/BookingStep.h"
#include "data/booking/LocationMove.h"
#include "data/booking/MoneyBox.h"
#include "data/booking/Reservations.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace ambrel;

// Opens a connection for this one statement. The && stops before *db is used when the database
// didn't open, so a failed open and a refused statement both end as false, with the statement
// printed to stderr.
bool execute(const QString& database, const QString& statement) {
    databaseutils::OpenDatabase db(database);
    const bool done = db && databaseutils::datasqlexecute(*db, statement).ok();
    if (!done) std::fprintf(stderr, "refused: %s\n", qPrintable(statement));
    return done;
}

// Books through bookinout and judges success by outcome.written() alone; the status is read only
// for the reason to print when nothing was written.
bool written(const datastore::Booking& booking) {
    const datastore::BookingOutcome outcome = datastore::bookinout(booking);
    if (!outcome.written()) std::fprintf(stderr, "not booked: %s\n", qPrintable(outcome.status.reason()));
    return outcome.written();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Exit codes: 2 for unusable arguments, 3 when the databases can't be set up, 4 when a later
    // step is refused, 0 when every step went through. Three arguments means the program name, the
    // kind and one value; mysql needs exactly five, and any other number falls through to 2.
    if (arguments.size() < 3) return 2;
    const QString kind = arguments.at(1);
    if (kind == u"embedded") {
        datastore::server = platform::DatabaseBackend::Embedded;
        // Taken as given: no separator is added here, so the argument has to bring its own closing
        // slash.
        datastore::datalocation = arguments.at(2);
    } else if (kind == u"mysql" && arguments.size() == 5) {
        datastore::server = platform::DatabaseBackend::MySql;
        datastore::host = arguments.at(2);
        datastore::dbusername = arguments.at(3);
        datastore::dbpassword = arguments.at(4);
    } else if (kind == u"odbc") {
        datastore::server = platform::DatabaseBackend::Odbc;
        databaseutils::servertype = databaseutils::OdbcDialect::Generic;
        // The one data source argument fills both host4 and host.
        datastore::host4 = arguments.at(2);
        datastore::host = arguments.at(2);
    } else {
        return 2;
    }
    // The settings of an installation without a settings file.
    for (const auto& [key, value] : {std::pair{"bookingmode", QVariant(0)},
                                     {"confirmbooking", QVariant(false)},
                                     {"copyloc", QVariant(false)},
                                     {"dispnumpre", QVariant(QString())},
                                     {"dispnumbody", QVariant(QStringLiteral("1"))},
                                     {"duedatequantity", QVariant(QStringLiteral("Do not evaluate"))},
                                     {"loanperiod", QVariant(QStringLiteral("30"))},
                                     {"multiitem", QVariant(false)},
                                     {"processname", QVariant(QStringLiteral("Done"))}}) {
        // The first entry is spelled out as std::pair to fix the list's element type; the plain
        // braces after it rely on that. Each value keeps the type given here, so loanperiod is the
        // string 30, not a number.
        init::prefsdictionary.setValue(QString::fromLatin1(key), value);
    }

    // These two globals put the program in its set-up state for initialisedatabasesA only. Both
    // are switched back before the first insert or booking; a failed set-up returns 3 with them
    // still set, which ends the process anyway.
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    if (const platform::Status made = databaseutils::initialisedatabasesA(); !made) {
        std::fprintf(stderr, "not set up: %s\n", qPrintable(made.reason()));
        return 3;
    }
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;

    // In every step from here on the call stands before "&& done", so it runs even after an
    // earlier refusal. Written the other way round, a refused users insert would skip all the
    // rest; as it is, the later steps are still tried and done stays false.
    bool done =
        execute(init::userbase,
                QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3, userfield24) "
                               "values ('U1', 'Mr', 'Bob', 'Khan', '0.00'), ('U2', 'Ms', 'Ann', 'Lee', '0.00')"));
    // I1 to I3 start alike, with 1 and 0 in the last two fields; S1 differs with 5 and 2.50, and
    // no later step touches it.
    done =
        execute(init::itemsbase,
                QStringLiteral("insert into items (itemfield0, itemfield1, itemfield7, itemfield29, itemfield31) "
                               "values ('I1', 'Cordless drill', 'IN', '1', '0'), ('I2', 'Hand saw', 'IN', '1', '0'), "
                               "('I3', 'Ladder', 'IN', '1', '0'), ('S1', 'Batteries', 'IN', '5', '2.50')")) &&
        done;
    // L1 has to be in place before the move at the end names it.
    done = execute(init::locbase,
                   QStringLiteral("insert into locations (locfield0, locfield1, locfield2) values ('L1', 'Store', "
                                  "'Shelf 1')")) &&
           done;
    // A fixed date keeps the fixtures the same whatever day they are made, and 01/01 reads the
    // same with day or month first.
    const QString due = QStringLiteral("01/01/2030");
    done = written({.direction = datastore::Direction::Out,
                    .itemId = QStringLiteral("I1"),
                    .userId = QStringLiteral("U1"),
                    .dispnum = QStringLiteral("1"),
                    .dueBack = due}) &&
           done;
    // I2 goes out here only so that the next booking can bring it back; I1 is left out with U1.
    done = written({.direction = datastore::Direction::Out,
                    .itemId = QStringLiteral("I2"),
                    .userId = QStringLiteral("U2"),
                    .dispnum = QStringLiteral("2"),
                    .dueBack = due}) &&
           done;
    done = written({.direction = datastore::Direction::In,
                    .itemId = QStringLiteral("I2"),
                    .userId = QStringLiteral("U2"),
                    .dispnum = QStringLiteral("3")}) &&
           done;
    // Has to follow the loan of I1 to U1, so that U2 reserves an item that is already out. The
    // callback answers yes to any question, as nobody is there to reply.
    done =
        datastore::dbreserve(QStringLiteral("U2"), QStringLiteral("I1"), [](const platform::Question&) { return true; })
            .status.ok() &&
        done;
    done = datastore::dbwithdraw(QStringLiteral("U1"), QStringLiteral("10"), true).status.ok() && done;
    done = datastore::dbchangelocation(QStringLiteral("L1"), QStringLiteral("I3")).status.ok() && done;
    databaseutils::resetConnections();
    // Refusals don't undo the steps that worked, so the databases remain and exit code 4 tells the
    // calling script.
    std::fputs(done ? "made\n" : "made, with refusals\n", stdout);
    return done ? 0 : 4;
}
