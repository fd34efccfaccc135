#include "labels/DataTemplate.h"

#include "data/Gateway.h"
#include "import/CSVRecordSet.h"
#include "labels/FieldFormats.h"
#include "labels/RecordText.h"
#include "labels/RelatedFields.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <limits>

namespace ambrel::parselabels {

namespace {

QString literal(QString part) {
    part.replace(u']', u'\r');
    const qsizetype open = part.indexOf(u'"');
    const qsizetype close = part.indexOf(u'"', open + 1);
    return part.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

}  // namespace

QString builddata(PrintJob& job, const platform::RecordSet* record, const QString& dataTemplate,
                  importstuff::CSVRecordSet* csv) {
    QString result;
    for (const QString& part : dataTemplate.split(u'^')) {
        if (part.isEmpty()) continue;
        if (part.contains(u'"')) {
            result += literal(part);
            continue;
        }
        const QChar first = part.at(0);
        if (first == u'{') continue;
        if (first == u'%') {
            result += currentfieldformat(job, part.mid(1), record);
        } else if (first == u'<') {
            result += relatedfieldformat(job, part.mid(1), record);
        } else if (first == u'~') {
            // Counted in 64 bits: a column number past the last int names no column.
            const qint64 column = qint64(platform::wholeNumber(platform::leadingNumber(QStringView(part).mid(1)))) + 1;
            if (csv == nullptr || column > std::numeric_limits<int>::max()) continue;
            if (const auto field = csv->idxField(int(column)))
                result = platform::withoutCode194(result + field->stringValue());
        } else if (record != nullptr) {
            if (first == u'z' || first == u'Z') {
                const int position = part.back().isDigit() ? part.back().digitValue() : 0;
                if (const auto field = record->idxField(position))
                    result = platform::withoutCode194(result + field->stringValue());
            } else if (platform::sameText(part, u"seconds")) {
                if (const auto field = databaseutils::getfield(record, part)) result += secondsAsDate(*field);
            } else if (const auto field = databaseutils::getfield(record, part)) {
                result = platform::withoutCode194(result + field->stringValue());
            }
        }
    }
    return result;
}

}  // namespace ambrel::parselabels
