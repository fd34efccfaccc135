/*
 * Turns a data template into text in two stages. templateParts sorts each piece of the template
 * into a kind of source without touching any data, and builddata then walks the parts in order and
 * appends what each one yields for the current record. Because the parts hold no record values,
 * one parsed template can serve a whole job.
 */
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

// The caller has checked that the part holds a quote, so open is never -1. With no second quote
// the text runs to the end of the part: both "a]b" in quotes and the same without its closing
// quote give a, a carriage return and b.
QString literal(QString part) {
    part.replace(u']', u'\r');
    const qsizetype open = part.indexOf(u'"');
    const qsizetype close = part.indexOf(u'"', open + 1);
    return part.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

}  // namespace

TemplateParts templateParts(const QString& dataTemplate) {
    using Source = TemplatePart::Source;
    TemplateParts parts;
    for (const QString& part : dataTemplate.split(u'^')) {
        if (part.isEmpty()) continue;
        // Quotes are looked for before the first character is judged, so a part such as %"a" is a
        // literal and not a placeholder.
        if (part.contains(u'"')) {
            parts.push_back({.source = Source::Literal, .text = literal(part)});
            continue;
        }
        const QChar first = part.at(0);
        if (first == u'{') continue;
        if (first == u'%') {
            parts.push_back({.source = Source::Placeholder, .text = part.mid(1)});
        } else if (first == u'<') {
            parts.push_back({.source = Source::Related, .text = part.mid(1)});
        } else if (first == u'~') {
            // Counted in 64 bits: a column number past the last int names no column.
            parts.push_back(
                {.source = Source::CsvColumn,
                 .column = qint64(platform::wholeNumber(platform::leadingNumber(QStringView(part).mid(1)))) + 1});
        } else if (first == u'z' || first == u'Z') {
            // Only the last character is read: "z3" gives column 3, and a part without a final
            // digit gives 0.
            parts.push_back(
                {.source = Source::Position, .column = part.back().isDigit() ? part.back().digitValue() : 0});
        } else {
            // The text is kept for Seconds too, as builddata looks the column up by it.
            parts.push_back(
                {.source = platform::sameText(part, u"seconds") ? Source::Seconds : Source::Column, .text = part});
        }
    }
    return parts;
}

// Parses the template on every call; the overload taking TemplateParts spares that when many
// records are merged.
QString builddata(PrintJob& job, const platform::RecordSet* record, const QString& dataTemplate,
                  importstuff::CSVRecordSet* csv) {
    return builddata(job, record, templateParts(dataTemplate), csv);
}

QString builddata(PrintJob& job, const platform::RecordSet* record, const TemplateParts& parts,
                  importstuff::CSVRecordSet* csv) {
    using Source = TemplatePart::Source;
    QString result;
    for (const TemplatePart& part : parts) {
        switch (part.source) {
            case Source::Literal:
                result += part.text;
                break;
            case Source::Placeholder:
                result += currentfieldformat(job, part.text, record);
                break;
            case Source::Related:
                result += relatedfieldformat(job, part.text, record);
                break;
            case Source::CsvColumn:
                // The limit is checked before the cast to int, which could otherwise turn a huge
                // number into some other column. The break leaves the switch only, so the
                // remaining parts are still added.
                if (csv == nullptr || part.column > std::numeric_limits<int>::max()) break;
                if (const auto field = csv->idxField(int(part.column)))
                    result = platform::withoutCode194(result + field->stringValue());
                break;
            case Source::Position:
                if (record == nullptr) break;
                if (const auto field = record->idxField(int(part.column)))
                    result = platform::withoutCode194(result + field->stringValue());
                break;
            case Source::Seconds:
                if (record == nullptr) break;
                // The date is appended as it is, without the removal of characters 194 that the
                // column cases apply to the whole text so far.
                if (const auto field = databaseutils::getfield(record, part.text)) result += secondsAsDate(*field);
                break;
            case Source::Column:
                if (record == nullptr) break;
                if (const auto field = databaseutils::getfield(record, part.text))
                    result = platform::withoutCode194(result + field->stringValue());
                break;
        }
    }
    return result;
}

}  // namespace ambrel::parselabels
