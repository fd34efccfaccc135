#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

namespace ambrel::platform {

class SqlRecordSet;

// One named Qt connection, shared by the SqlDatabase that opened it and the record sets it handed
// out: the name is given up only when none of them uses it any more, and closing the connection
// first ends the record sets still open on it (a driver must not be closed under a live query).
class SqlConnectionLink {
public:
    explicit SqlConnectionLink(const QString& driver);
    ~SqlConnectionLink();
    SqlConnectionLink(const SqlConnectionLink&) = delete;
    SqlConnectionLink& operator=(const SqlConnectionLink&) = delete;

    QSqlDatabase& database() { return database_; }
    void attach(SqlRecordSet* records);
    void detach(SqlRecordSet* records);
    // Ends the record sets still open, leaving the connection open.
    void releaseRecordSets();
    void close();

    // Prepared statements kept between their runs, by statement text: the parsing of a statement
    // that runs again and again is done once.
    std::optional<QSqlQuery> takePrepared(const QString& statement);
    void keepPrepared(const QString& statement, QSqlQuery query);
    void dropPrepared();

private:
    static constexpr int kMostPrepared = 64;

    QString name_;
    QSqlDatabase database_;
    std::vector<SqlRecordSet*> recordSets_;
    QHash<QString, QSqlQuery> prepared_;
};

}  // namespace ambrel::platform
