/*
 * Changes a user's balance on deposit by a typed amount and words the result. dbwithdraw hands the
 * text to change, which has amountRefusal check it before turning it into money, then gives
 * changeRecord a signed amount, the journal row and a test of the balance held. The new balance is
 * worked out from what changeRecord returns. An exception on the way comes back as a failed
 * outcome.
 */
#include "data/booking/MoneyBox.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/RecordChange.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QRegularExpression>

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
    if (const QString refusal = amountRefusal(typed); !refusal.isEmpty()) {
        outcome.status = platform::Status::failure(Code::Invalid, refusal);
        outcome.about = BookingInput::Amount;
        return outcome;
    }
    const Money amount = Money::fromText(typed);
    // Read once, so that the journal's date and time cannot fall on either side of midnight.
    const QDateTime now = platform::now();
    // Every change asked for is made: one of this desk whose answer was lost is looked up and told
    // first, and is never taken for this one.
    const ChangeDone done = changeRecord(
        {.change = {.kind = RecordChange::Kind::Balance, .recordId = userId, .amount = deposit ? amount : -amount},
         .journalRow = {platform::shortDate(now.date()), platform::shortTime(now.time()), userId,
                        (deposit ? QString() : QStringLiteral("-")) + balanceText(amount)},
         .notDone = QStringLiteral("The balance could not be changed."),
         .decide = [&](const QString& held) -> std::optional<platform::Status> {
             // Nothing returned lets the change go ahead. A withdrawal may empty the balance: with
             // 12.50 held, 12.50 passes and 12.51 is refused.
             if (deposit || !(Money::fromText(held) < amount)) return std::nullopt;
             return platform::Status::failure(Code::Refused, QStringLiteral("This ") + init::userWord() +
                                                                 QStringLiteral(" has only ") +
                                                                 balanceText(Money::fromText(held)) +
                                                                 QStringLiteral(" on deposit. Withdrawal cancelled."));
         }});
    // Only the base part is copied, so balance stays empty unless the change was written.
    static_cast<CheckOutcome&>(outcome) = done.outcome;
    if (!done.written) return outcome;
    // Only a written balance is confirmed.
    const Money balance = Money::fromText(done.held.value_or(QString())) + (deposit ? amount : -amount);
    outcome.balance = balanceText(balance);
    // After a lost answer the balance is still given, but without the words of acceptance.
    if (!done.answerLost) outcome.status.note(acceptedText(balance, deposit));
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
    // Takes "5", "5.", "+5.25" and ".5"; a minus sign, a thousands comma or a third decimal fails.
    // Nought matches too, so the next line tests the value.
    static const QRegularExpression money(QStringLiteral("^\\s*\\+?(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})\\s*$"));
    if (money.match(amount).hasMatch() && Money::fromText(amount) > Money()) return {};
    return QStringLiteral("Please enter an amount above 0, with at most two decimal places");
}

QString balanceText(Money amount) {
    QString text = amount.toText();
    // "#.00": no digit before the point when the whole part is nought.
    const qsizetype zero = text.startsWith(u'-') ? 1 : 0;
    // "0.50" becomes ".50" and "-0.50" becomes "-.50"; "10.50" stays, as its first two characters
    // are "10".
    if (text.mid(zero, 2) == u"0.") text.remove(zero, 1);
    return text;
}

}  // namespace ambrel::datastore
