// The database server's answers: any bytes are judged and taken apart without a fault, and the
// lines of values that come out, written again in the server's quoting, read back the same.
#include "FuzzSupport.h"

#include "data/server/ServerAnswer.h"
#include "data/server/ServerRecordSet.h"

#include <QStringList>

using namespace ambrel;
using namespace ambrel::databaseutils;

namespace {

// A value with a comma, a double quote or a line end goes in double quotes, its quotes doubled.
QString quoted(const QString& value) {
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n')) {
        return value;
    }
    QString text = value;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString written(const QList<QStringList>& lines) {
    QString text;
    for (const QStringList& line : lines) {
        QStringList values;
        for (const QString& value : line) values.append(quoted(value));
        text += values.join(u',') + u'\r';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray answer = fuzzing::bytes(data, size);
    (void)ServerAnswer::greetingAccepted(answer);
    (void)ServerAnswer::endsWithMark(answer);
    const bool complete = ServerAnswer::queryComplete(answer);
    if (complete && ServerAnswer::querySucceeded(answer)) {
        const ServerAnswer parsed = ServerAnswer::parseQuery(answer);
        fuzzing::check(parsed.rowsText.endsWith('\r'), "the rows text ends with a CR");
        ServerRecordSet records(parsed.names, parsed.rows);
        for (; !records.eof(); records.moveNext()) {
            for (int position = 0; position <= records.fieldCount() + 1; ++position) (void)records.idxField(position);
            for (const QString& name : records.fieldNames()) {
                fuzzing::check(records.field(name).has_value(), "a field is found by its name", name);
            }
        }
    }
    const QList<QStringList> lines = ServerAnswer::splitLines(QString::fromUtf8(answer));
    const QList<QStringList> again = ServerAnswer::splitLines(written(lines));
    fuzzing::check(again == lines, "lines written again in the server's quoting read back the same", written(lines));
    return 0;
}
