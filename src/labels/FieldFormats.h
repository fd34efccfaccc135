#pragma once

#include <QString>
#include <QStringList>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class PrintJob;

// A placeholder's value; a prompt holding a comma-separated list also keeps its entries, which a
// query binds one by one.
struct PlaceholderValue {
    QString text;
    QStringList list;
};

// The value of a placeholder name (the text after "%" in a template, or between "%<" and ">" in a
// query): main window fields, prompts, settings, dates, the job's counts and totals, its serial
// number with the ID prefix and suffix, the search words, a line of the depreciation schedule or a
// related record's field. A name it does not know, and a number outside its source, give empty text.
PlaceholderValue placeholderValue(PrintJob& job, const QString& name, const platform::RecordSet* record);
QString currentfieldformat(PrintJob& job, const QString& name, const platform::RecordSet* record);

}  // namespace ambrel::parselabels
