#include "navigation/PageCommands.h"

namespace ambrel::navigation {

namespace {

const QString& titleOf(RecordKind kind, const init::RecordWords& w) {
    return kind == RecordKind::Users ? w.U : kind == RecordKind::Locations ? w.L : w.I;
}

}  // namespace

bool processTitleMode(int bookingmode) { return bookingmode == 9 || bookingmode == 10; }

QString pageCommandTitle(int command, const init::RecordWords& w, int bookingmode) {
    switch (command) {
        case 0:
            return processTitleMode(bookingmode) ? QStringLiteral("Process") : QStringLiteral("Book In/Out");
        case 60:
            return QStringLiteral("Book In");
        case 61:
            return QStringLiteral("Book Out");
        case 3:
            return w.I + QStringLiteral(" Register");
        case 4:
        case 21:
            return detailsTitle(RecordKind::Items, w);
        case 5:
        case 6:
            return detailsTitle(RecordKind::Users, w);
        case 12:
        case 13:
            return detailsTitle(RecordKind::Locations, w);
        case 8:
            return QStringLiteral("Reports");
        case 9:
            return QStringLiteral("Import");
        case 14:
            return QStringLiteral("Set An ") + w.I + QStringLiteral("s Location");
        case 15:
            return QStringLiteral("Set ") + w.I + QStringLiteral(" Component");
        case 16:
            return QStringLiteral("Remove ") + w.I + QStringLiteral(" Component");
        case 17:
            return QStringLiteral("Reserve ") + w.I;
        case 18:
            return QStringLiteral("Cancel Reservation ") + w.I;
        case 19:
            return QStringLiteral("Withdraw Deposit");
        case 20:
            return QStringLiteral("Add Deposit");
        default:
            return {};
    }
}

QString detailsTitle(RecordKind kind, const init::RecordWords& w) {
    return titleOf(kind, w) + QStringLiteral(" Details");
}

QString firstRecordMessage(RecordKind kind, const init::RecordWords& w) {
    // "an" for items and "a" for the others, whatever the titles.
    const QString article = kind == RecordKind::Items ? QStringLiteral("an ") : QStringLiteral("a ");
    const QString& stored = kind == RecordKind::Users ? w.u : kind == RecordKind::Locations ? w.l : w.i;
    return QStringLiteral("You don't have any ") + titleOf(kind, w) + QStringLiteral("s to track, I am creating you ") +
           article + stored;
}

std::optional<BookingAction> bookingAction(int command, const init::RecordWords& w) {
    const QString userId = w.U + QStringLiteral(" ID");
    const QString itemId = w.I + QStringLiteral(" ID");
    const QString master = QStringLiteral("Master ") + itemId;
    const QString part = QStringLiteral("Part ") + itemId;
    const QString reserveDate = QStringLiteral("Reserve Date");
    switch (command) {
        case 14:
            return BookingAction{{RecordKind::Locations, RecordKind::Items}, w.L + QStringLiteral(" ID"), itemId, {}};
        case 15:
        case 16:
            return BookingAction{{RecordKind::Items}, master, part, {}};
        case 17:
        case 18:
            return BookingAction{{RecordKind::Items}, userId, itemId, reserveDate};
        case 19:
        case 20:
            return BookingAction{{}, userId, QStringLiteral("Amount"), {}};
        default:
            return std::nullopt;
    }
}

}  // namespace ambrel::navigation
