// Dates, numbers and money as texts: any text reads without a fault, and what is written of a
// value that was read reads back as the same value.
#include "FuzzSupport.h"

#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>
#include <cstring>

using namespace ambrel;
using namespace ambrel::platform;

namespace {

// Reads and writes under the date locale that the caller has just set, so the locale must be set
// before this call and stay the same throughout it.
void dates(const QString& text) {
    if (const std::optional<QDate> date = parseShortDate(text)) {
        fuzzing::check(parseShortDate(shortDate(*date)) == date, "a short date reads back as its date",
                       text + QStringLiteral(" -> ") + shortDate(*date));
        // Midnight exists on every date only because the entry point sets the zone to UTC; in a
        // zone whose clocks jump at midnight the moment could come back shifted.
        const QDateTime moment(*date, QTime(0, 0));
        fuzzing::check(momentFromSeconds(secondsSince1904(moment)) == moment, "a seconds count gives back its moment",
                       shortDate(*date));
    }
    if (const std::optional<QTime> time = parseShortTime(text)) {
        const std::optional<QTime> again = parseShortTime(shortTime(*time));
        // Seconds are not compared, so a time read with seconds still passes if its short text
        // drops them.
        fuzzing::check(again && again->hour() == time->hour() && again->minute() == time->minute(),
                       "a short time reads back as its hours and minutes", text);
    }
    const qint64 seconds = secondsFromText(text);
    fuzzing::check(secondsFromText(secondsText(seconds)) == seconds, "a seconds count reads back", text);
    (void)momentFromSeconds(seconds);
}

void numbers(const QString& text, const QString& pattern) {
    const double value = leadingNumber(text);
    (void)leadingInteger(text);
    const QString formatted = formatNumber(value, pattern);
    // A letter fails here, so an exponent such as 1e+20 or the words inf and nan must not come
    // out, whatever the pattern; an empty result passes.
    for (const QChar c : formatted) {
        fuzzing::check(c.isDigit() || c == u'.' || c == u',' || c == u'-', "a formatted number holds only digits",
                       formatted);
    }
}

void money(const QString& text, const QString& rate, qint64 factor) {
    const Money amount = Money::fromText(text);
    fuzzing::check(Money::fromText(amount.toText()) == amount, "the text of an amount reads back as the amount",
                   text + QStringLiteral(" -> ") + amount.toText());
    // The share is compared with its own text only: this tells that it can be written without
    // loss, not that the percentage was worked out rightly.
    const Money part = amount.percent(rate);
    fuzzing::check(Money::fromText(part.toText()) == part, "a percentage reads back", part.toText());
    (void)amount.scaled(factor, factor / 3);
    (void)(amount * factor + part - amount);
    (void)Money::fromCents(factor).toText();
    // A text that is an amount reads as that amount both ways, and its own text is one too.
    if (const std::optional<Money> exact = Money::amount(text)) {
        fuzzing::check(*exact == amount, "an amount is the leading number of its text", text);
        fuzzing::check(*exact >= Money() && Money::amount(exact->toText()) == exact,
                       "the text of an amount is an amount", text + QStringLiteral(" -> ") + exact->toText());
    }
    if (Money::isPercentage(rate)) {
        // A rate that already ends in a sign is let through: "5%" would become "5%%", which need
        // not be a percentage.
        fuzzing::check(Money::isPercentage(rate + u'%') || rate.trimmed().endsWith(u'%'),
                       "a percentage with its sign is one", rate);
    }
}

}  // namespace

// The input: a selector byte, eight bytes of a number, then texts separated by line feeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer calls this function many times in one process; the static runs the setup on the
    // first call only, with the zone set before the application starts.
    static const bool started = [] {
        qputenv("TZ", "UTC");  // a seconds count is local wall-clock time: one without gaps
        fuzzing::startApplication();
        return true;
    }();
    (void)started;
    // One selector byte and eight number bytes make 9; an input of exactly 9 leaves both texts
    // empty.
    if (size < 9) return 0;
    qint64 factor = 0;
    // Copied rather than cast, because data + 1 need not be aligned for a qint64.
    std::memcpy(&factor, data + 1, sizeof factor);
    const QStringList texts = QString::fromUtf8(fuzzing::bytes(data + 9, size - 9)).split(u'\n');
    const QString first = texts.value(0);
    const QString second = texts.value(1);
    // A selector byte of 6 gives 6 % 4 = 2, the numbers; a remainder of 3 goes to the money.
    switch (data[0] % 4) {
        case 0:
            setDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
            dates(first);
            break;
        case 1:
            setDateLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            dates(first);
            break;
        case 2: {
            numbers(first, second);
            double value = 0;
            // The same eight bytes taken as a double reach infinities, NaN and extreme exponents.
            std::memcpy(&value, &factor, sizeof value);
            // Seventeen significant digits are enough to tell any finite double from its
            // neighbours.
            numbers(QString::number(value, 'g', 17), second);
            (void)formatNumber(value, second);
            break;
        }
        default:
            money(first, second, factor);
            break;
    }
    return 0;
}
