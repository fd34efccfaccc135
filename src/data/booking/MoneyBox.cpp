#include "data/booking/MoneyBox.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/RecordByKey.h"
#include "data/Transactions.h"
#include "data/booking/CheckSupport.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QRegularExpression>

namespace ambrel::datastore {

namespace {

using platform::Code;
using platform::Money;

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

    Transactions work;
    if (const platform::Status begun = work.begin({init::userbase, init::logbase}); !begun) {
        // An open that fails says why in its own words.
        if (work.cause().isEmpty()) return refused(begun);
        return refused(platform::Status::failure(
            platform::withCause(QStringLiteral("The balance could not be changed."), work.cause())));
    }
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
    if (!work.failed() && !old) {
        work.rollback();
        return refused(platform::Status::failure(Code::NotFound, QStringLiteral("No such User")), BookingInput::User);
    }
    if (old && !deposit && *old < amount) {
        work.rollback();
        return refused(platform::Status::failure(
            Code::Refused, QStringLiteral("This ") + init::userWord() + QStringLiteral(" has only ") +
                               balanceText(*old) + QStringLiteral(" on deposit. Withdrawal cancelled.")));
    }
    const Money balance = old.value_or(Money()) + (deposit ? amount : -amount);
    const QDateTime now = platform::now();
    work.execute(init::logbase,
                 QStringLiteral("insert into depositlist (date, time, userid, units) values (?, ?, ?, ?)"),
                 {platform::shortDate(now.date()), platform::shortTime(now.time()), userId,
                  (deposit ? QString() : QStringLiteral("-")) + balanceText(amount)});
    // Last, so that without transactions (the database server) a balance is never changed without
    // its journal row.
    work.execute(init::userbase, QStringLiteral("update users set userfield24 = ? where userfield0 = ?"),
                 {balanceText(balance), userId});
    const Transactions::Committed committed = work.commit();
    if (committed == Transactions::Committed::None) {
        return refused(platform::Status::failure(
            platform::withCause(QStringLiteral("The balance could not be changed. ") +
                                    Transactions::leftBehind(QStringLiteral("Nothing has been written.")),
                                work.cause())));
    }
    if (committed == Transactions::Committed::Unknown) {
        // Only a written balance is confirmed.
        return refused(platform::Status::failure(
            platform::withCause(QStringLiteral("The balance may or may not have been changed: the connection to the "
                                               "database was lost before the database answered. Please look at it "
                                               "before changing it again."),
                                work.cause())));
    }
    outcome.status.note(QStringLiteral("This ") + init::userWord() + QStringLiteral(" now has ") +
                        balanceText(balance) +
                        (deposit ? QStringLiteral(" on deposit. Deposit accepted.")
                                 : QStringLiteral(" on deposit. Withdrawal accepted.")));
    if (committed == Transactions::Committed::Part) {
        outcome.status.note(
            platform::withCause(QStringLiteral("The journal row of this change could not be written."), work.cause()));
    }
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
