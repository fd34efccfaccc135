/*
 * Turns statements with ? placeholders into complete text, since the server client takes no
 * separate values, and sends them through serverClient(). Both select() and execute() start with
 * compose(), which clears the error of the previous request, or sets one and stops the request
 * when placeholders and values differ in number. A refusal by the client is kept as this handle's
 * error and shows as a null record set or false, so the caller finds the reason on the handle.
 */
#include "data/ServerHandle.h"

#include "data/ServerClient.h"

namespace ambrel::databaseutils {

namespace {

// Invalid and null values become NULL; everything else is written as quoted text, numbers
// included: 5 gives '5', and it's gives 'it''s'. An empty string that is not null stays ''.
QString literal(const QVariant& value) {
    const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
    if (!value.isValid() || value.isNull() || nullText) return QStringLiteral("NULL");
    QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

}  // namespace

// Only a ? outside quotes takes a value: "a = ? and b = '?'" with the value 5 gives "a = '5' and b
// = '?'". Inserted text is not scanned again, so a ? within a value stays as it is.
std::optional<QString> withLiterals(const QString& statement, const QVariantList& values) {
    QString out;
    out.reserve(statement.size());
    QChar quote;  // the quote character whose text we are in, or none
    qsizetype next = 0;
    for (const QChar c : statement) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();  // a doubled quote closes and reopens: same result
            out += c;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            if (next >= values.size()) return std::nullopt;
            out += literal(values.at(next++));
        } else {
            out += c;
        }
    }
    if (next != values.size()) return std::nullopt;
    return out;
}

ServerHandle::ServerHandle(QString host, QString databaseName, QString userName, QString password)
    : platform::Database(platform::DatabaseBackend::Server),
      host_(std::move(host)),
      databaseName_(std::move(databaseName)),
      userName_(std::move(userName)),
      password_(std::move(password)) {}

std::optional<QString> ServerHandle::compose(const QString& statement, const QVariantList& values) {
    // Without values the statement is not scanned, so a ? in it is sent unchanged instead of being
    // refused.
    std::optional<QString> text =
        values.isEmpty() ? std::optional<QString>(statement) : withLiterals(statement, values);
    if (!text) {
        setError(QStringLiteral("The statement has another number of placeholders than values: ") + statement, 0);
        return std::nullopt;
    }
    clearError();
    return text;
}

std::unique_ptr<platform::RecordSet> ServerHandle::select(const QString& statement, const QVariantList& values) {
    const std::optional<QString> text = compose(statement, values);
    if (!text) return nullptr;
    platform::Result<std::unique_ptr<platform::RecordSet>> rows = serverClient().query(*this, *text);
    if (!rows) {
        setError(rows.reason(), 0);
        return nullptr;
    }
    return rows.take();
}

bool ServerHandle::execute(const QString& statement, const QVariantList& values) {
    const std::optional<QString> text = compose(statement, values);
    if (!text) return false;
    if (const platform::Status done = serverClient().execute(*this, *text); !done) {
        setError(done.reason(), 0);
        return false;
    }
    return true;
}

}  // namespace ambrel::databaseutils
