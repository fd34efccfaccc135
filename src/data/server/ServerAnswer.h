#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace ambrel::databaseutils {

// The database server's answers. Every answer ends with the end mark CR LF CR LF. A query answer
// is a line of field names, then one line per row, each line ended by a CR and its values
// separated by commas, then "OK" and the end mark. A value that holds a comma, a double quote or
// a line end is put in double quotes, and a quote inside it is doubled.
class ServerAnswer {
public:
    static QByteArray endMark() { return QByteArrayLiteral("\r\n\r\n"); }

    // A greeting or a statement answer is complete at its end mark.
    static bool endsWithMark(const QByteArray& bytes);
    // A query answer is complete at an end mark that no quoted value holds: a row value may hold
    // line ends, and a read can stop right after them.
    static bool queryComplete(const QByteArray& bytes);
    // The server took the query: the answer ends with "OK" and the end mark.
    static bool querySucceeded(const QByteArray& bytes);
    // The server takes requests: the greeting begins with "OK".
    static bool greetingAccepted(const QByteArray& bytes);
    // The server refused a statement: its answer begins with "Error".
    static bool statementRefused(const QByteArray& bytes);
    // An answer as the operator reads it: its text without the end mark.
    static QString text(const QByteArray& bytes);

    // A successful query answer taken apart.
    static ServerAnswer parseQuery(const QByteArray& bytes);

    // Lines of values, as the rows of a query answer are written. A line ends at a CR (or CR LF)
    // that no quoted value holds; the last line may lack its line end.
    static QList<QStringList> splitLines(QStringView text);

    QStringList names;        // the first line
    QList<QStringList> rows;  // the other lines
    // The rows exactly as received, without the field names, followed by one CR; empty rows give a
    // single CR.
    QByteArray rowsText;
};

}  // namespace ambrel::databaseutils
