#pragma once

#include <QSqlDatabase>
#include <QString>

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
    void close();

private:
    QString name_;
    QSqlDatabase database_;
    std::vector<SqlRecordSet*> recordSets_;
};

}  // namespace ambrel::platform
