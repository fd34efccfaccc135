#include "import/RecordValues.h"

#include "import/CSVRecordSet.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QStringList>

#include <array>
#include <optional>

namespace ambrel::importstuff {

namespace {

constexpr int kStatus = 7, kOldNotes = 8, kHolder = 12, kChangedDate = 13, kChangedTime = 14, kNotes = 36;
constexpr int kNotesRow = 8;

// The text of the field that a map row names, when the current record has it: as the file has it,
// apostrophes and every line of a quoted field included (values are bound, never statement text).
std::optional<QString> mapped(const FileRecord& record, const ColumnMap& map, int row) {
    const qint64 column = map.source(row);
    if (column < 1 || column > record.fieldCount()) return std::nullopt;
    return record.text(int(column));
}

void setStatus(SetList& values, const QString& status, const QDateTime& moment) {
    values.insert(kStatus, status);
    values.insert(kChangedDate, platform::shortDate(moment.date()));
    values.insert(kChangedTime, platform::shortTime(moment.time()));
}

// A status word that would take an item from its holder.
bool takesFromHolder(const QString& status) {
    return platform::sameText(status, u"NEW") || platform::sameText(status, u"IN");
}

bool isParticle(QStringView word) {
    static const std::array<QStringView, 7> particles = {u"Du", u"Von", u"Da", u"Le", u"La", u"De", u"Van"};
    for (QStringView particle : particles) {
        if (platform::sameText(word, particle)) return true;
    }
    return false;
}

// Person columns fed by map rows 1 to 17, in order.
SetList personValues(const FileRecord& record, const ColumnMap& map, const std::array<int, 17>& columns) {
    SetList values;
    for (int row = 1; row <= int(columns.size()); ++row) {
        if (const auto value = mapped(record, map, row)) values.insert(columns[std::size_t(row - 1)], *value);
    }
    return values;
}

}  // namespace

QString FileRecord::text(int column) const {
    if (column < 1 || column > fieldCount()) return {};
    return CSVField(fields.at(column - 1)).stringValue();
}

FileRecord FileRecord::current(const CSVRecordSet& reader) {
    FileRecord record;
    record.fields.reserve(reader.fieldCount());
    for (int column = 1; column <= reader.fieldCount(); ++column) record.fields.append(reader.fieldBytes(column));
    return record;
}

QString reverseName(const QString& value) {
    if (value.isEmpty()) return value;
    const QStringList words = value.split(u' ');
    const qsizetype n = words.size();
    const auto word = [&](qsizetype k) { return k >= 1 && k <= n ? words.at(k - 1) : QString(); };
    const QString last = word(n), second = word(n - 1), third = word(n - 2);
    QString moved;
    if (!second.isEmpty() && second.front() >= u'a' && second.front() <= u'z') {
        moved = second + u' ' + last;
    } else if (n >= 3 && isParticle(third)) {
        moved = third + u' ' + second + u' ' + last;
    } else if (isParticle(second)) {
        moved = second + u' ' + last;
    } else {
        moved = last;
    }
    // What stays in front goes after the comma, without the blank that parted it from the surname.
    QString front = value.left(value.size() - moved.size());
    while (front.endsWith(u' ')) front.chop(1);
    return front.isEmpty() ? moved : moved + QStringLiteral(", ") + front;
}

QString importedDate(const QString& value, QStringView conversion) {
    if (value == u"0") return {};
    qint64 seconds = platform::secondsFromText(value);
    // Counts written by 32-bit programs wrapped round; read back as they were meant.
    if (seconds < 0) seconds = (2147483647 - seconds) - 95385600;
    QString date = platform::shortDate(platform::momentFromSeconds(seconds).date());
    if (!platform::sameText(conversion, u"Don't convert date format")) {
        const QStringList parts = date.split(u'/');
        if (parts.size() == 3) date = parts.at(1) + u'/' + parts.at(0) + u'/' + parts.at(2);
    }
    return date;
}

SetList itemValues(const FileRecord& record, const ColumnMap& map, const ItemContext& context) {
    SetList values;
    // Item fields 1 to 6, then notes and category.
    static const std::array<std::pair<int, int>, 8> plain = {
        {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {kNotesRow, kOldNotes}, {7, 16}}};
    for (const auto& [row, column] : plain) {
        auto value = mapped(record, map, row);
        if (!value) continue;
        if (map.nameOrder == row) *value = reverseName(*value);
        values.insert(column, *value);
    }
    // Notes are stored where the item page saves them: in the notes column, the older one emptied
    // (the page would show a text there in place of the notes). So every output that reads the notes
    // shows what the page shows. Empty notes leave the notes column as it is.
    if (!values.value(kOldNotes).isEmpty()) {
        values.insert(kNotes, values.value(kOldNotes));
        values.insert(kOldNotes, QString());
    }

    // Status: the file's word as it stands, or "NEW" for a new item when no column gives one.
    const qint64 statusColumn = map.source(9);
    const bool statusFromFile = statusColumn >= 1 && statusColumn <= record.fieldCount();
    if (statusColumn < 1) {
        if (context.isNew) setStatus(values, QStringLiteral("NEW"), context.moment);
    } else if (statusColumn <= record.fieldCount()) {
        const QString status = record.text(int(statusColumn));
        if (!(context.onLoan && takesFromHolder(status))) setStatus(values, status, context.moment);
    }

    // Custom fields, stock, price, cost and location: the target list names the column.
    for (int row = 10; row <= 20; ++row) {
        const auto value = mapped(record, map, row);
        const qint64 column = map.target(row);
        if (value && column >= 1 && column <= 36) values.insert(int(column), *value);
    }

    // The loan: holder, due-back and booking dates, booking time.
    for (int row = 21; row <= 24; ++row) {
        const auto found = mapped(record, map, row);
        if (!found) continue;
        const QString& value = *found;
        const qint64 number = map.target(row);
        const qint64 column = number == 43 ? kHolder : number - 31;
        if (column == kHolder) {
            if (!value.isEmpty()) {
                setStatus(values, QStringLiteral("OUT"), context.moment);
            } else if (context.isNew && !statusFromFile) {
                setStatus(values, QStringLiteral("NEW"), context.moment);
            } else if (context.onLoan) {
                continue;  // the loan's holder stays
            }
            values.insert(kHolder, value);
        } else if (column == 9 || column == 10) {
            values.insert(int(column), importedDate(value, map.dateConversion));
        } else if (column == 11) {
            values.insert(11, value);
        }
    }
    return values;
}

SetList userValues(const FileRecord& record, const ColumnMap& map) {
    return personValues(record, map, {1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
}

SetList locationValues(const FileRecord& record, const ColumnMap& map) {
    return personValues(record, map, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
}

}  // namespace ambrel::importstuff
