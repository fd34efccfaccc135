/*
 * Keeps the outcome of a sent form for a while, so that its page can be shown again from an
 * address carrying a random mark. keep stores the outcome in kept_, oldest first, with byMark_
 * pointing into it, and show finds it by mark and path. Both call forgetOld, which drops an entry
 * from the two together.
 */
#include "sharing/BookingResults.h"

#include "platform/Dates.h"
#include "platform/Text.h"

#include <QRandomGenerator>
#include <QUrl>

namespace ambrel::sharing {

namespace {

// Said before the outcome when its page is shown again.
constexpr QStringView kAlreadySent = u"This form was already sent: ";

}  // namespace

BookingResults::BookingResults(std::function<qint64()> clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = platform::steadyMilliseconds;
}

QByteArray BookingResults::keep(const QString& page, const PageValues& values) {
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray mark = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
    // As the page's file is found: "/" between folders, "%20" a blank.
    QString path = u'/' + page;
    path.replace(QStringLiteral("%20"), QStringLiteral(" "));
    byMark_.insert(mark, kept_.insert(kept_.end(), {.mark = mark, .page = path, .values = values, .at = clock_()}));
    forgetOld();
    return QUrl::toPercentEncoding(path, "/") + '?' + kQueryName.toByteArray() + '=' + mark;
}

std::optional<PageValues> BookingResults::show(QByteArrayView path, QByteArrayView mark, bool shown) {
    forgetOld();
    const auto found = byMark_.constFind(mark.toByteArray());
    if (found == byMark_.cend()) return std::nullopt;
    Kept& kept = **found;
    if (!platform::sameText(kept.page, QString::fromUtf8(path))) return std::nullopt;
    PageValues values = kept.values;
    // The first view counted as shown has the plain message; later ones carry the prefix. A call
    // with `shown` false does not count.
    if (kept.shown > 0) values.message = kAlreadySent.toString() + values.message;
    if (shown) ++kept.shown;
    return values;
}

QString BookingResults::forgotten() {
    return QStringLiteral(
        "This form was already sent, and what came of it is no longer kept here: look at the item's loans at the "
        "desk before sending it again.");
}

void BookingResults::forgetOld() {
    const qint64 now = clock_();
    // Entries stand in order of time, so the loop can stop at the first one young enough; exactly
    // kKept entries may stay.
    while (!kept_.empty() && (int(kept_.size()) > kKept || now - kept_.front().at > kKeptMilliseconds)) {
        byMark_.remove(kept_.front().mark);
        kept_.pop_front();
    }
}

}  // namespace ambrel::sharing
