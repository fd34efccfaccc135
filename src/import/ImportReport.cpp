#include "import/ImportReport.h"

#include "core/Datastore.h"

#include <QStringList>

namespace ambrel::importstuff {

namespace {

constexpr qsizetype kSkippedShown = 20;

}  // namespace

void ImportReport::skip(qint64 record, const QString& reason) {
    ++skippedCount;
    if (skipped.size() < kSkippedKept) skipped.append({record, reason});
}

void ImportReport::add(const ImportReport& part) {
    inserted += part.inserted;
    updated += part.updated;
    unchanged += part.unchanged;
    for (const SkippedRecord& record : part.skipped) skip(record.record, record.reason);
    skippedCount += part.skippedCount - part.skipped.size();
}

QString ImportReport::summary(const QString& what) const {
    QStringList lines;
    if (stopped) {
        lines << QStringLiteral("The %1 stopped at record %2: %3").arg(what).arg(stopped->record).arg(stopped->reason)
              << QStringLiteral("%1 records were written before it (%2 new).").arg(written()).arg(inserted);
    }
    if (skippedCount > 0) {
        if (!stopped && !cancelled) {
            lines << QStringLiteral("%1 records were written (%2 new, %3 changed).")
                         .arg(written())
                         .arg(inserted)
                         .arg(updated);
        }
        lines << QStringLiteral("%1 records were not imported:").arg(skippedCount);
        for (qsizetype i = 0; i < skipped.size() && i < kSkippedShown; ++i)
            lines << QStringLiteral("Record %1: %2").arg(skipped.at(i).record).arg(skipped.at(i).reason);
        if (skippedCount > kSkippedShown) lines << QStringLiteral("and %1 more.").arg(skippedCount - kSkippedShown);
    }
    return lines.join(u'\n');
}

QString ImportReport::cancelNote() const {
    const QString count =
        written() == 1 ? QStringLiteral("1 record was") : QStringLiteral("%1 records were").arg(written());
    return QStringLiteral("%1 written before the cancel (%2 new).").arg(count).arg(inserted);
}

ImportStateScope::ImportStateScope() { datastore::import = datastore::ImportState::Running; }

ImportStateScope::~ImportStateScope() { datastore::import = datastore::ImportState::None; }

bool ImportStateScope::duplicates() const { return datastore::import == datastore::ImportState::Duplicates; }

}  // namespace ambrel::importstuff
