#include "data/records/TakenRun.h"

#include "data/Gateway.h"
#include "data/records/RecordStoreSupport.h"
#include "data/search/LikePattern.h"
#include "platform/RecordSet.h"

#include <algorithm>

namespace ambrel::datastore {

namespace {

// Counters of up to 18 digits are whole numbers of 64 bits.
constexpr qsizetype kMostDigits = 18;

class Counting {
public:
    Counting(platform::Database& db, const RecordKindRow& kind, const GeneratedIdForm& form)
        : db_(db),
          form_(form),
          statement_(QStringLiteral("select count(*) from %1 where %2 >= ? and %2 <= ? and %3")
                         .arg(kind.table, kind.key(), databaseutils::likeTest(kind.key()))),
          shape_(databaseutils::shapePattern(form.prefix, form.counter.size(), form.suffix)) {}

    QString counter(qint64 n) const { return QString::number(n).rightJustified(form_.counter.size(), u'0'); }
    QString id(qint64 n) const { return form_.prefix + counter(n) + form_.suffix; }

    // Whether the table holds fewer IDs from `first` to `last` than there are counters between
    // them: then one of them is free.
    platform::Result<bool> holdsAGap(qint64 first, qint64 last) {
        const auto rows = databaseutils::datasqlselect(
            db_, statement_, {detail::bound(id(first)), detail::bound(id(last)), detail::bound(shape_)});
        if (!rows) return rows.status();
        const std::optional<platform::DatabaseField> held = rows->eof() ? std::nullopt : rows->idxField(1);
        if (!held) return platform::Result<bool>::failure(QStringLiteral("The IDs could not be counted."));
        return held->integerValue() < last - first + 1;
    }

    // The free counter of a range that holds a gap: of each half, the first that holds one.
    platform::Result<qint64> gapIn(qint64 first, qint64 last) {
        while (first < last) {
            const qint64 middle = first + (last - first) / 2;
            const platform::Result<bool> left = holdsAGap(first, middle);
            if (!left) return left.status();
            if (*left) {
                last = middle;
            } else {
                first = middle + 1;
            }
        }
        return first;
    }

    // The first free counter from `first` to `last`: ranges that double in size until one holds a
    // gap, so that a short run costs few counts and a long one no more than its digits.
    platform::Result<std::optional<qint64>> firstFree(qint64 first, qint64 last) {
        for (qint64 size = 1; first <= last; size = size > last ? size : size * 2) {
            const qint64 end = last - first < size ? last : first + size - 1;
            const platform::Result<bool> gap = holdsAGap(first, end);
            if (!gap) return gap.status();
            if (*gap) {
                const platform::Result<qint64> free = gapIn(first, end);
                if (!free) return free.status();
                return std::optional<qint64>(*free);
            }
            if (end == last) break;
            first = end + 1;
        }
        return std::optional<qint64>();
    }

private:
    platform::Database& db_;
    const GeneratedIdForm& form_;
    QString statement_;
    QString shape_;
};

}  // namespace

platform::Result<std::optional<QString>> firstFreeCounter(platform::Database& db, const RecordKindRow& kind,
                                                          const GeneratedIdForm& form) {
    const qsizetype digits = form.counter.size();
    if (digits == 0 || digits > kMostDigits ||
        !std::all_of(form.counter.begin(), form.counter.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::optional<QString>();
    }
    Counting counting(db, kind, form);
    qint64 largest = 1;
    for (qsizetype i = 0; i < digits; ++i) largest *= 10;
    --largest;
    const qint64 from = form.counter.toLongLong();
    platform::Result<std::optional<qint64>> free = counting.firstFree(from, largest);
    if (free && !*free && from > 0) free = counting.firstFree(0, from - 1);
    if (!free) return free.status();
    if (!*free) return std::optional<QString>();
    return std::optional<QString>(counting.counter(**free));
}

}  // namespace ambrel::datastore
