#include "data/booking/MoneyBox.h"

#include "core/Init.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/Transactions.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <QRegularExpression>

#include <array>

namespace ambrel::datastore {

namespace {

using platform::Money;

struct Entry {
    int code;
    Field id;
    Field amount;
    bool deposit;
    bool bookingPage;      // the booking page is reset afterwards; else the two fields are emptied
    bool showsOnUserPage;  // the user page's balance field shows the new balance
};

constexpr std::array kEntries = {
    Entry{0, Field::userid, Field::itemid, false, true, false},
    Entry{1, Field::userid, Field::itemid, true, true, false},
    Entry{10, Field::EditField6, Field::EditField5, false, false, false},
    Entry{11, Field::EditField1, Field::EditField2, true, false, false},
    Entry{20, Field::EditField6, Field::EditField5, false, false, true},
    Entry{21, Field::EditField1, Field::EditField2, true, false, true},
};

QString userTitle() { return platform::titleCase(init::data2title); }

void change(const Entry& entry) {
    MainWindowFields& page = mainWindowFields();
    const QString userId = page.text(entry.id);
    const QString typed = page.text(entry.amount);
    if (const QString refusal = amountRefusal(typed); !refusal.isEmpty()) {
        platform::responder().message(refusal);
        page.setFocus(entry.amount);
        return;
    }
    const Money amount = Money::fromText(typed);

    Transactions work;
    if (!work.begin({init::userbase, init::logbase})) {
        if (!work.cause().isEmpty()) {
            platform::responder().message(
                platform::withCause(QStringLiteral("The balance could not be changed."), work.cause()));
        }
        return;
    }
    // The balance is held from its read to its write, so that no other change gets in between.
    std::optional<Money> old;
    if (auto records = work.selectForUpdate(
            init::userbase, QStringLiteral("select userfield24 from users where userfield0 = ?"), {userId})) {
        if (!records->eof()) {
            const auto balance = records->field(u"userfield24");
            old = Money::fromText(balance ? balance->stringValue() : QString());
        }
        records->close();
    }
    if (!work.failed() && !old) {
        work.rollback();
        platform::responder().message(QStringLiteral("No such User"));
        page.setFocus(entry.id);
        return;
    }
    if (old && !entry.deposit && *old < amount) {
        work.rollback();
        platform::responder().message(QStringLiteral("This ") + userTitle() + QStringLiteral(" has only ") +
                                      balanceText(*old) + QStringLiteral(" on deposit. Withdrawal cancelled."));
        return;
    }
    const Money balance = old.value_or(Money()) + (entry.deposit ? amount : -amount);
    const QDateTime now = platform::now();
    work.execute(init::userbase, QStringLiteral("update users set userfield24 = ? where userfield0 = ?"),
                 {balanceText(balance), userId});
    work.execute(init::logbase,
                 QStringLiteral("insert into depositlist (date, time, userid, units) values (?, ?, ?, ?)"),
                 {platform::shortDate(now.date()), platform::shortTime(now.time()), userId,
                  (entry.deposit ? QString() : QStringLiteral("-")) + balanceText(amount)});
    const Transactions::Committed committed = work.commit();
    if (committed == Transactions::Committed::None) {
        platform::responder().message(platform::withCause(
            QStringLiteral("The balance could not be changed. Nothing has been written."), work.cause()));
        return;
    }
    platform::responder().message(QStringLiteral("This ") + userTitle() + QStringLiteral(" now has ") +
                                  balanceText(balance) +
                                  (entry.deposit ? QStringLiteral(" on deposit. Deposit accepted.")
                                                 : QStringLiteral(" on deposit. Withdrawal accepted.")));
    if (committed == Transactions::Committed::Part) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The journal row of this change could not be written."), work.cause()));
    }
    // Only the user on screen shows the new balance: another user's would be saved with this one.
    if (entry.showsOnUserPage && platform::sameText(page.text(Field::Userfield0), userId)) {
        page.setText(Field::Userfield24, balanceText(balance));
    }
    if (entry.bookingPage) {
        page.resetbookingscreen();
    } else {
        page.setText(entry.id, QString());
        page.setText(entry.amount, QString());
        page.setFocus(entry.id);
    }
}

}  // namespace

void dbwithdraw(int code) {
    try {
        for (const Entry& entry : kEntries) {
            if (entry.code == code) change(entry);
        }
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbdeposit exception"), cause));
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
