#include "labels/RelatedFields.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "labels/FieldFormats.h"
#include "labels/LayoutLine.h"
#include "labels/PrintJob.h"
#include "labels/QueryPlaceholders.h"
#include "labels/RecordText.h"
#include "platform/Text.h"

namespace ambrel::parselabels {

namespace {

constexpr int kSearchedSlots = 4;  // the relationship lines on layout lines 3 to 6

// A relationship being looked up: a query that needs it again finds it in use.
class ActiveSlot {
public:
    ActiveSlot(PrintJob& job, int slot) : inUse_(job.relationshipInUse[std::size_t(slot)]) { inUse_ = true; }
    ~ActiveSlot() { inUse_ = false; }
    ActiveSlot(const ActiveSlot&) = delete;
    ActiveSlot& operator=(const ActiveSlot&) = delete;

private:
    bool& inUse_;
};

// The field's text as a related value: a "seconds" column as a short date, any other trimmed.
QString relatedText(const platform::DatabaseField& field) {
    if (platform::sameText(field.name(), u"seconds")) return secondsAsDate(field);
    return platform::withoutCode194(field.stringValue().trimmed());
}

}  // namespace

QString relatedfieldformat(PrintJob& job, const QString& reference, const platform::RecordSet* record) {
    const qsizetype stop = reference.indexOf(u'.');
    if (stop < 0) return {};
    const QString table = reference.left(stop);
    const QString fieldName = withoutLast(reference.mid(stop + 1));

    if (platform::sameText(table, u"main")) {
        const auto field = databaseutils::getfield(record, fieldName);
        return field ? relatedText(*field) : QString();
    }

    int slot = -1;
    for (int i = 0; i < kSearchedSlots; ++i) {
        const QString& line = job.relationships[std::size_t(i)];
        if (!line.isEmpty() && platform::containsText(line, table)) {
            slot = i;
            break;
        }
    }
    if (slot < 0 || job.relationshipInUse[std::size_t(slot)]) return {};
    const ActiveSlot guard(job, slot);

    const QString line = job.relationships[std::size_t(slot)];
    const QString key = line.section(u'|', 3, 3);
    // The job's own connection serves its own database; any other is opened for this lookup.
    databaseutils::OpenDatabase opened;
    platform::Database* database = job.globd.get();
    if (database == nullptr || !platform::sameText(databaseForKey(key), job.currentdbstr)) {
        opened = openLayoutDatabase(key);
        if (!opened) {
            job.note(opened.status());
            return {};
        }
        database = opened.get();
    }

    const BoundQuery query = bindPlaceholders(
        line.section(u'|', 2, 2), [&job, record](const QString& name) { return placeholderValue(job, name, record); });
    QString result;
    if (auto rows = databaseutils::datasqlselect(*database, query.statement, query.values)) {
        if (!rows->eof()) {
            if (const auto field = databaseutils::getfield(rows.get(), fieldName)) result = relatedText(*field);
        }
        rows->close();
    }
    return result;
}

}  // namespace ambrel::parselabels
