/*
 * Turns the tallies of an upgrade command into the operator's message, and holds the calls that
 * fill a tally. Both public summaries go through summary(), differing only in the command's name
 * and the verb. It writes a headline and then a line for each database, chosen by that database's
 * outcome.
 */
#include "data/dump/DumpReport.h"

#include <QStringList>

namespace ambrel::databaseutils {

namespace {

QString rows(int count) { return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count); }

// A table Items with 3 rows, 1 skipped and the verb "imported" gives "Items 3 rows imported, 1
// skipped"; a note follows in brackets.
QString tableLine(const TableTally& table, const QString& verb) {
    QString line = table.table + u' ' + rows(table.rows) + u' ' + verb;
    if (table.skipped > 0) line += QStringLiteral(", %1 skipped").arg(table.skipped);
    if (!table.note.isEmpty()) line += QStringLiteral(" (") + table.note + u')';
    return line;
}

QString summary(const QString& command, const QList<DatabaseTally>& databases, const QString& verb) {
    bool stopped = false;
    QStringList lines;
    for (const DatabaseTally& database : databases) {
        QStringList parts;
        for (const TableTally& table : database.tables) parts.append(tableLine(table, verb));
        QString line = database.database + QStringLiteral(": ");
        switch (database.outcome) {
            case DatabaseTally::Outcome::Done:
                line += parts.isEmpty() ? QStringLiteral("no tables") : parts.join(QStringLiteral("; "));
                if (!database.note.isEmpty()) line += QStringLiteral(" (") + database.note + u')';
                break;
            // The note stands alone here: tables already tallied are not listed.
            case DatabaseTally::Outcome::Passed:
                line += database.note;
                break;
            case DatabaseTally::Outcome::Stopped:
                stopped = true;
                if (!parts.isEmpty()) line += parts.join(QStringLiteral("; ")) + QStringLiteral("; ");
                line += QStringLiteral("stopped early: ") + database.note;
                break;
        }
        lines.append(line);
    }
    // The headline is added last, because a single stopped database anywhere in the list changes
    // it.
    lines.prepend(command + (stopped ? QStringLiteral(" stopped early.") : QStringLiteral(" finished.")));
    return lines.join(u'\n');
}

}  // namespace

// The reference points into the list, so use it only until the next table is added, which may move
// the entries.
TableTally& DatabaseTally::table(const QString& name) {
    tables.append({.table = name});
    return tables.last();
}

DatabaseTally& DatabaseTally::passed(const QString& why) {
    outcome = Outcome::Passed;
    note = why;
    return *this;
}

// Tables tallied so far are kept, and the summary lists them ahead of the reason.
DatabaseTally& DatabaseTally::stopped(const QString& why) {
    outcome = Outcome::Stopped;
    note = why;
    return *this;
}

QString exportSummary(const QList<DatabaseTally>& databases) {
    return summary(QStringLiteral("Export Databases For Upgrade"), databases, QStringLiteral("written"));
}

QString importSummary(const QList<DatabaseTally>& databases) {
    return summary(QStringLiteral("Import Upgrade Databases"), databases, QStringLiteral("imported"));
}

}  // namespace ambrel::databaseutils
