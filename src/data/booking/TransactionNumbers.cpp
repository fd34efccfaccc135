#include "data/booking/TransactionNumbers.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/PendingItems.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>

namespace ambrel::datastore {

namespace {

// The number this desk took last: the body it proposed and the body it took, under the prefix, on
// the databases in force then.
struct Held {
    QString databases;
    QString prefix;
    QString proposed;
    QString taken;
};

Held& held() {
    static Held h;
    return h;
}

// No prefix is the empty text, never NULL, which no comparison would find.
QString prefixText(const QString& prefix) { return prefix.isNull() ? QStringLiteral("") : prefix; }

QString settingsPrefix() { return prefixText(init::prefsdictionary.text(QStringLiteral("dispnumpre"))); }

const QString kLastBodies = QStringLiteral("select body from dispnumber where prefix = ?");

}  // namespace

bool logKeepsTransactionNumbers() { return PendingItems::prepare(); }

namespace {

// A body the booking's proposal holds: its whole number, exactly; nothing for more digits than a
// number holds.
std::optional<qint64> bodyNumber(const QString& body) {
    bool ok = false;
    const qint64 number = body.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString noNumberLeft(const QString& prefix, qint64 last) {
    return QStringLiteral("The transaction number ") + prefix + platform::integerText(last) +
           QStringLiteral(
               " is the largest there can be, and it is taken. Please start a new series of transaction "
               "numbers in the settings.");
}

}  // namespace

std::optional<qint64> lastTransactionBody(const QString& prefix) {
    if (!PendingItems::prepare()) return std::nullopt;
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return std::nullopt;
    std::optional<qint64> last;
    if (auto records = databaseutils::datasqlselect(*db, kLastBodies, {prefixText(prefix)}))
        last = largestNumber(*records, u"body");
    return last;
}

QString nextFreeTransactionBody(const QString& body) {
    const qint64 own = platform::leadingInteger(body);
    const qint64 last = std::max(own, lastTransactionBody(settingsPrefix()).value_or(own));
    return platform::integerText(last == std::numeric_limits<qint64>::max() ? last : last + 1);
}

platform::Result<QString> TransactionNumber::take(const QString& proposed) {
    const QString prefix = settingsPrefix();
    if (proposed.isEmpty() || !proposed.startsWith(prefix) || !PendingItems::prepare()) return proposed;
    const QString body = proposed.mid(prefix.size());
    // Only a whole number belongs to the prefix's series (a body typed as other text is written as it is).
    if (body.isEmpty() || !std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return proposed;
    }
    // Held until the booking commits: a desk that proposes the same number meanwhile waits, and then
    // finds it taken.
    auto records = work_.selectForUpdate(init::logbase, kLastBodies, {prefix});
    if (!records) return proposed;
    const std::optional<qint64> last = largestNumber(*records, u"body");

    // Once the largest number is taken no number is left, not even the one this desk holds: the page
    // cannot propose a number after it, so every later booking would be written under it again.
    if (last && *last == std::numeric_limits<qint64>::max()) {
        return platform::Status::failure(platform::Code::Refused, noNumberLeft(prefix, *last));
    }
    const Held& mine = held();
    const std::optional<qint64> asked = bodyNumber(body);
    QString taken;
    if (mine.databases == PendingItems::databasesInForce() && mine.prefix == prefix &&
        (body == mine.proposed || body == mine.taken)) {
        taken = mine.taken;
    } else if (!asked) {
        return platform::Status::failure(platform::Code::Refused,
                                         QStringLiteral("The transaction number ") + proposed +
                                             QStringLiteral(" is larger than any there can be. Please start a new "
                                                            "series of transaction numbers in the settings."));
    } else if (!last || *asked > *last) {
        taken = body;
    } else {
        taken = platform::integerText(*last + 1);
    }
    if (!last) {
        work_.execute(init::logbase, QStringLiteral("insert into dispnumber (prefix, body) values (?, ?)"),
                      {prefix, taken});
    } else if (platform::leadingInteger(taken) > *last) {
        work_.execute(init::logbase, QStringLiteral("update dispnumber set body = ? where prefix = ?"),
                      {taken, prefix});
    }
    prefix_ = prefix;
    proposedBody_ = body;
    takenBody_ = taken;
    taken_ = true;
    return prefix + taken;
}

void TransactionNumber::hold() const {
    if (!taken_) return;
    held() = {.databases = PendingItems::databasesInForce(),
              .prefix = prefix_,
              .proposed = proposedBody_,
              .taken = takenBody_};
    const QString key = QStringLiteral("dispnumbody");
    if (settingsPrefix() == prefix_ && init::prefsdictionary.text(key) == proposedBody_) {
        init::prefsdictionary.setValue(key, takenBody_);
    }
}

QString heldTransactionBody(const QString& proposedBody) {
    const Held& mine = held();
    if (mine.databases != PendingItems::databasesInForce() || mine.prefix != settingsPrefix()) return proposedBody;
    return proposedBody == mine.proposed ? mine.taken : proposedBody;
}

void forgetHeldTransactionNumber() { held() = Held(); }

}  // namespace ambrel::datastore
