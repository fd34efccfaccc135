#pragma once

#include <QString>

#include <vector>

namespace ambrel::importstuff {
class CSVRecordSet;
}
namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class PrintJob;

// One part of a data template, read once for every record a job merges it with.
struct TemplatePart {
    enum class Source {
        Literal,      // the text itself
        Placeholder,  // "%": the text is the name
        Related,      // "<": the text is the related field
        CsvColumn,    // "~N": column N + 1 of the CSV row
        Position,     // "zD": column D of the record set
        Seconds,      // "seconds": that column as a short date
        Column,       // the record set's column of that name
    };
    Source source = Source::Literal;
    QString text;
    qint64 column = 0;
};
using TemplateParts = std::vector<TemplatePart>;

// The text of an element's data template for the record being printed. The template is cut at
// "^" into parts, joined with nothing between them: a part holding a double quote is the literal
// text between its first two quotes ("]" making a line break); "{" adds nothing; "%" a
// placeholder; "<" a related field; "~N" column N + 1 of the CSV row; "zD" column D of the record
// set; "seconds" that column as a short date; any other text the record set's column of that name.
// After a record or CSV column is added, characters 194 are removed from the text built so far.
// A missing source or column adds nothing. Neither source is moved.
QString builddata(PrintJob& job, const platform::RecordSet* record, const QString& dataTemplate,
                  importstuff::CSVRecordSet* csv);
// The same with the template read beforehand.
TemplateParts templateParts(const QString& dataTemplate);
QString builddata(PrintJob& job, const platform::RecordSet* record, const TemplateParts& parts,
                  importstuff::CSVRecordSet* csv);

}  // namespace ambrel::parselabels
