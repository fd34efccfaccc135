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
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void SqlConnectionLink::attach(SqlRecordSet* records) { recordSets_.push_back(records); }

void SqlConnectionLink::detach(SqlRecordSet* records) { std::erase(recordSets_, records); }

void SqlConnectionLink::close() {
    const auto open = std::move(recordSets_);
    recordSets_.clear();
    for (SqlRecordSet* records : open) records->release();
    if (database_.isOpen()) database_.close();
}

}  // namespace ambrel::platform
