/*
 * Keeps the outcome of a connection's last operation and quotes names for statements. clearError()
 * and setError() both write every outcome field, so no flag of an earlier failure lingers;
 * failureCount_ is not cleared and only grows.
 */
#include "platform/Database.h"

namespace ambrel::platform {

Database::~Database() = default;

QString Database::quoteIdentifier(const QString& name) const { return quoteName(name, u'"', u'"'); }

void Database::clearError() {
    error_ = false;
    errorMessage_.clear();
    errorCode_ = 0;
    errorIsBusy_ = false;
    errorIsDuplicateKey_ = false;
    errorIsConnectionLost_ = false;
}

void Database::setError(QString message, int code, ErrorKind kind) {
    error_ = true;
    errorMessage_ = std::move(message);
    errorCode_ = code;
    errorIsBusy_ = kind.busy;
    errorIsDuplicateKey_ = kind.duplicateKey;
    errorIsConnectionLost_ = kind.connectionLost;
    ++failureCount_;
}

QString quoteName(const QString& name, QChar open, QChar close) {
    QString inner = name;
    // Doubled, a closing quote cannot end the name early: a"b becomes "a""b".
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

}  // namespace ambrel::platform
