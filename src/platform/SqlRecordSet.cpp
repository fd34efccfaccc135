/*
 * Reads the rows of an already executed Qt query once, forwards. The constructor moves onto the
 * first row, so callers read before they move. The rows end through release(), which close() calls
 * after leaving the link.
 */
#include "platform/SqlRecordSet.h"

#include "platform/SqlConnectionLink.h"

#include <QSqlError>
#include <QSqlField>

namespace ambrel::platform {

SqlRecordSet::SqlRecordSet(std::shared_ptr<SqlConnectionLink> link, QSqlQuery query, QString kept)
    : link_(std::move(link)), query_(std::move(query)), kept_(std::move(kept)) {
    record_ = query_.record();
    onRow_ = query_.isSelect() && query_.next();
    noteStop();
    link_->attach(this);
    attached_ = true;
}

SqlRecordSet::~SqlRecordSet() { close(); }

void SqlRecordSet::moveNext() {
    if (!onRow_) return;
    onRow_ = query_.next();
    noteStop();
}

void SqlRecordSet::noteStop() {
    if (!onRow_ && query_.lastError().isValid()) failure_ = query_.lastError().text();
}

QString SqlRecordSet::fieldName(int position) const {
    // Positions count from 1 and Qt's from 0: position 1 reads field 0, while 0 or count + 1 gives
    // an empty name.
    if (position < 1 || position > record_.count()) return {};
    return record_.fieldName(position - 1);
}

QMetaType SqlRecordSet::fieldType(int position) const {
    if (position < 1 || position > record_.count()) return {};
    return record_.field(position - 1).metaType();
}

QVariant SqlRecordSet::value(int position) const {
    if (!onRow_ || position < 1 || position > record_.count()) return {};
    return query_.value(position - 1);
}

void SqlRecordSet::close() {
    if (attached_) link_->detach(this);
    release();
}

void SqlRecordSet::release() {
    attached_ = false;
    onRow_ = false;
    // Finishing frees the cursor but leaves the statement prepared for later use.
    if (query_.isActive()) query_.finish();
    if (!kept_.isEmpty()) {
        link_->keepPrepared(kept_, std::move(query_));
        // Cleared so that a second release(), as when the destructor follows close(), hands
        // nothing over.
        kept_.clear();
    }
    query_ = QSqlQuery();
}

}  // namespace ambrel::platform
