#include "data/booking/MoneyBox.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/RecordByKey.h"
#include "data/Transactions.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordChange.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace ambrel::datastore {

namespace {

using platform::Code;
using platform::Money;

QString acceptedText(Money balance, bool deposit) {
    return QStringLiteral("This ") + init::userWord() + QStringLiteral(" now has ") + balanceText(balance) +
           (deposit ? QStringLiteral(" on deposit. Deposit accepted.")
                    : QStringLiteral(" on deposit. Withdrawal accepted."));
}

MoneyBoxOutcome change(const QString& userId, const QString& typed, bool deposit) {
    MoneyBoxOutcome outcome;
    const auto refused = [&outcome](platform::Status status, BookingInput about = BookingInput::None) {
        outcome.status = std::move(status);
        outcome.about = about;
        return outcome;
    };
    if (const QString refusal = amountRefusal(typed); !refusal.isEmpty()) {
        return refused(platform::Status::failure(Code::Invalid, refusal), BookingInput::Amount);
    }
    const Money amount = Money::fromText(typed);
    const RecordChange asked{
        .kind = RecordChange::Kind::Balance, .recordId = userId, .amount = deposit ? amount : -amount};

    // The journal's database first: its commit holds the journal row and the change, which the next
    // change of a balance completes when the balance's commit never comes (PendingItems.h).
    std::ignore = PendingItems::prepare();
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::userbase}); !begun) {
        // An open that fails says why in its own words.
        if (work.cause().isEmpty()) return refused(begun);
        return refused(platform::Status::failure(
            platform::withCause(QStringLiteral("The balance could not be changed."), work.cause())));
    }
    PendingItems pending(work);
    platform::Status told = pending.complete(false, lostChangeTokens());
    // Changes of this desk whose answer was lost are looked up first: the same change written then
    // is not made a second time.
    QList<std::pair<LostChange, bool>> looked;
    told.note(lookUpLostChanges(work, RecordChange::Kind::Balance, looked));
    const bool madeBefore = std::any_of(looked.cbegin(), looked.cend(), [&](const auto& lost) {
        return lost.second && platform::sameText(lost.first.change.recordId, userId) &&
               lost.first.change.amount == asked.amount;
    });
    // The balance is held from its read to its write, so that no other change gets in between.
    std::optional<Money> old;
    if (auto records = work.selectForUpdate(
            init::userbase, keyStatement(recordKind(RecordKind::User), {.columns = {QStringLiteral("userfield24")}}),
            {userId})) {
        if (!records->eof()) {
            const auto balance = records->field(u"userfield24");
            old = Money::fromText(balance ? balance->stringValue() : QString());
        }
        records->close();
    }
    const auto unchanged = [&](platform::Status status, BookingInput about = BookingInput::None) {
        // What was completed on the way is kept, and told with what was looked up.
        std::ignore = work.commit();
        return refused(status.after(told), about);
    };
    if (!work.failed() && !old) {
        return unchanged(platform::Status::failure(Code::NotFound, QStringLiteral("No such User")), BookingInput::User);
    }
    if (old && madeBefore) {
        outcome.balance = balanceText(*old);
        return unchanged(platform::Status::success().note(acceptedText(*old, deposit)));
    }
    if (old && !deposit && *old < amount) {
        return unchanged(platform::Status::failure(
            Code::Refused, QStringLiteral("This ") + init::userWord() + QStringLiteral(" has only ") +
                               balanceText(*old) + QStringLiteral(" on deposit. Withdrawal cancelled.")));
    }
    const Money balance = old.value_or(Money()) + asked.amount;
    const QDateTime now = platform::now();
    const QVariantList journalRow{platform::shortDate(now.date()), platform::shortTime(now.time()), userId,
                                  (deposit ? QString() : QStringLiteral("-")) + balanceText(amount)};
    work.execute(init::logbase,
                 QStringLiteral("insert into depositlist (date, time, userid, units) values (?, ?, ?, ?)"), journalRow);
    pending.record(asked);
    // Last, so that without transactions (the database server) a balance is never changed without
    // its journal row.
    if (!work.failed() && !asked.apply(work) && !work.failed()) work.fail(QStringLiteral("No such User"));
    switch (work.commit()) {
        case Transactions::Committed::None:
            return refused(
                platform::Status::failure(
                    platform::withCause(QStringLiteral("The balance could not be changed. ") +
                                            Transactions::leftBehind(QStringLiteral("Nothing has been written.")),
                                        work.cause()))
                    .after(told));
        case Transactions::Committed::Unknown: {
            const LostChange lost{
                .databases = PendingItems::databasesInForce(),
                .change = asked,
                .journal = QStringLiteral(
                    "select userid from depositlist where date = ? and time = ? and userid = ? and units = ?"),
                .journalRow = journalRow,
                .token = pending.token()};
            platform::Status completed = platform::Status::success();
            const std::optional<LostAnswerFound> found = lookUpLostChange(lost, completed);
            if (!found) rememberLostChange(lost);
            const QString text = lostChangeText(lost, found);
            // Only a written balance is confirmed.
            if (found == LostAnswerFound::Written) {
                outcome.balance = balanceText(balance);
                outcome.status = told.note(completed).note(text);
                return outcome;
            }
            return refused(platform::Status::failure(found ? text : platform::withCause(text, work.cause()))
                               .after(told.note(completed)));
        }
        case Transactions::Committed::Part:
            return refused(
                platform::Status::failure(
                    platform::withCause(asked.text() + QStringLiteral(" is in the journal, but the balance could "
                                                                      "not be brought up to date. The next change "
                                                                      "of a balance completes it."),
                                        work.cause()))
                    .after(told));
        case Transactions::Committed::All:
            break;
    }
    outcome.status = told.note(acceptedText(balance, deposit));
    outcome.balance = balanceText(balance);
    return outcome;
}

}  // namespace

MoneyBoxOutcome dbwithdraw(const QString& userId, const QString& amount, bool deposit) {
    try {
        return change(userId, amount, deposit);
    } catch (...) {
        MoneyBoxOutcome failed;
        static_cast<CheckOutcome&>(failed) = caughtFailure(QStringLiteral("dbdeposit"));
        return failed;
    }
}

QString amountRefusal(const QString& amount) {
    static const QRegularExpression money(QStringLiteral("^\\s*\\+?(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})\\s*$"));
    if (money.match(amount).hasMatch() && Money::fromText(amount) > Money()) return {};
    return QStringLiteral("Please enter an amount above 0, with at most two decimal places");
}

QString balanceText(Money amount) {
    QString text = amount.toText();
    // "#.00": no digit before the point when the whole part is nought.
    const qsizetype zero = text.startsWith(u'-') ? 1 : 0;
    if (text.mid(zero, 2) == u"0.") text.remove(zero, 1);
    return text;
}

}  // namespace ambrel::datastore
