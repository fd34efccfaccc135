#include "platform/Database.h"

namespace ambrel::platform {

Database::~Database() = default;

QString Database::quoteIdentifier(const QString& name) const { return quoteName(name, u'"', u'"'); }

void Database::clearError() {
    error_ = false;
    errorMessage_.clear();
    errorCode_ = 0;
    errorIsBusy_ = false;
}

void Database::setError(QString message, int code, bool busy) {
    error_ = true;
    errorMessage_ = std::move(message);
    errorCode_ = code;
    errorIsBusy_ = busy;
}

QString quoteName(const QString& name, QChar open, QChar close) {
    QString inner = name;
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

}  // namespace ambrel::platform
