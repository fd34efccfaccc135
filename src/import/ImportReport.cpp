#include "import/ImportReport.h"

#include "core/Datastore.h"

#include <QStringList>

namespace ambrel::importstuff {

namespace {

constexpr qsizetype kSkippedShown = 20;

}  // namespace

QString brokenQuoteReason(int field) {
    return QStringLiteral(
               "field %1 opens a quote that is not closed as it should be: a closing quote must be followed by a "
               "comma or the end of the line. The next line was read as the next record")
        .arg(field);
}

void ImportReport::skip(qint64 record, const QString& reason, qint64 line) {
    ++skippedCount;
    if (skipped.size() < kSkippedKept) skipped.append({record, reason, line});
}

void ImportReport::add(const ImportReport& part) {
    inserted += part.inserted;
    updated += part.updated;
    unchanged += part.unchanged;
    for (const SkippedRecord& record : part.skipped) skip(record.record, record.reason, record.line);
    skippedCount += part.skippedCount - part.skipped.size();
}

namespace {

// "1 record was" or "n records were".
QString recordsWere(qint64 count) {
    return count == 1 ? QStringLiteral("1 record was") : QStringLiteral("%1 records were").arg(count);
}

QString linesText(qint64 count) {
    return count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count);
}

// "Record 9990 (line 9991)", or without the line where it is not known.
QString place(const SkippedRecord& record) {
    QString text = QStringLiteral("record %1").arg(record.record);
    if (record.line > 0) text += QStringLiteral(" (line %1)").arg(record.line);
    return text;
}

}  // namespace

QString ImportReport::summary(const QString& what) const {
    QStringList out;
    const QString counted = QStringLiteral("(%1 new, %2 changed).").arg(inserted).arg(updated);
    if (stopped) {
        out << QStringLiteral("The %1 stopped at %2: %3").arg(what, place(*stopped), stopped->reason)
            << recordsWere(written()) + QStringLiteral(" written before it ") + counted;
    } else if (!cancelled) {
        const QString passedOver =
            firstLineSkipped ? QStringLiteral(", the first line passed over as column names") : QString();
        if (records == 0) {
            out << QStringLiteral("No records were read from the file") + passedOver + u'.';
        } else {
            out << recordsWere(records) + QStringLiteral(" read from ") + linesText(lines) + passedOver + u'.'
                << recordsWere(written()) + QStringLiteral(" written ") + counted;
        }
    }
    if (unchanged > 0 && !cancelled) out << recordsWere(unchanged) + QStringLiteral(" unchanged.");
    if (skippedCount > 0) {
        out << recordsWere(skippedCount) + QStringLiteral(" not imported:");
        for (qsizetype i = 0; i < skipped.size() && i < kSkippedShown; ++i) {
            QString where = place(skipped.at(i));
            where[0] = where.at(0).toUpper();
            out << where + QStringLiteral(": ") + skipped.at(i).reason;
        }
        if (skippedCount > kSkippedShown) out << QStringLiteral("and %1 more.").arg(skippedCount - kSkippedShown);
    }
    return out.join(u'\n');
}

QString ImportReport::cancelNote() const {
    QString note = recordsWere(written()) +
                   QStringLiteral(" written before the cancel (%1 new, %2 changed).").arg(inserted).arg(updated);
    if (unchanged > 0) note += u' ' + recordsWere(unchanged) + QStringLiteral(" unchanged.");
    return note;
}

ImportStateScope::ImportStateScope() { datastore::import = datastore::ImportState::Running; }

ImportStateScope::~ImportStateScope() { datastore::import = datastore::ImportState::None; }

bool ImportStateScope::duplicates() const { return datastore::import == datastore::ImportState::Duplicates; }

}  // namespace ambrel::importstuff
