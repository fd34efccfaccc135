/*
 * Keeps one Qt connection under a process-unique name, with its open record sets and idle prepared
 * queries. A query taken by takePrepared leaves the hash until keepPrepared returns it.
 */
#include "platform/SqlConnectionLink.h"

#include "platform/SqlRecordSet.h"

#include <algorithm>
#include <atomic>

namespace ambrel::platform {

namespace {

QString uniqueConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("ambrel-connection-%1").arg(++counter);
}

}  // namespace

SqlConnectionLink::SqlConnectionLink(const QString& driver) : name_(uniqueConnectionName()) {
    database_ = QSqlDatabase::addDatabase(driver, name_);
}

SqlConnectionLink::~SqlConnectionLink() {
    close();
    // removeDatabase needs this handle gone first, or Qt warns that the connection is still in
    // use.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void SqlConnectionLink::attach(SqlRecordSet* records) { recordSets_.push_back(records); }

void SqlConnectionLink::detach(SqlRecordSet* records) { std::erase(recordSets_, records); }

void SqlConnectionLink::releaseRecordSets() {
    // Moved aside, so a detach during release cannot disturb the loop.
    const auto open = std::move(recordSets_);
    recordSets_.clear();
    for (SqlRecordSet* records : open) records->release();
}

void SqlConnectionLink::close() {
    // Ending record sets may hand queries back to keepPrepared, so the hash is cleared after them.
    releaseRecordSets();
    dropPrepared();
    if (database_.isOpen()) database_.close();
}

std::optional<QSqlQuery> SqlConnectionLink::takePrepared(const QString& statement) {
    const auto kept = prepared_.find(statement);
    if (kept == prepared_.end()) return std::nullopt;
    QSqlQuery query = std::move(*kept);
    prepared_.erase(kept);
    return query;
}

void SqlConnectionLink::keepPrepared(const QString& statement, QSqlQuery query) {
    if (!database_.isOpen()) return;
    // With 64 statements kept, the next one empties the hash and starts it anew.
    if (prepared_.size() >= kMostPrepared) prepared_.clear();
    prepared_.insert(statement, std::move(query));
}

void SqlConnectionLink::dropPrepared() { prepared_.clear(); }

}  // namespace ambrel::platform
