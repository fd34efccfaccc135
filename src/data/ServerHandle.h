#pragma once

#include "platform/Database.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace ambrel::databaseutils {

// What an open on the database server back end hands out: the four values of the open. Nothing
// is connected on it; its statements travel through the server client, as plain text.
class ServerHandle final : public platform::Database {
public:
    ServerHandle(QString host, QString databaseName, QString userName, QString password);

    const QString& host() const { return host_; }
    const QString& databaseName() const { return databaseName_; }
    const QString& userName() const { return userName_; }
    const QString& password() const { return password_; }

    bool isOpen() const override { return true; }
    void close() override {}
    std::unique_ptr<platform::RecordSet> select(const QString& statement, const QVariantList& values = {}) override;
    // Fails, with the reason on the handle, when the statement cannot be composed, the server
    // refused it or no answer came in time.
    bool execute(const QString& statement, const QVariantList& values = {}) override;
    QStringList tables() override { return {}; }
    QStringList columns(const QString&) override { return {}; }
    bool transaction() override { return true; }
    bool commit() override { return true; }
    bool rollback() override { return true; }

private:
    std::optional<QString> compose(const QString& statement, const QVariantList& values);

    QString host_;
    QString databaseName_;
    QString userName_;
    QString password_;
};

// The statement with each "?" outside quotes replaced by the next value written as an SQL string
// literal (single quotes, every single quote inside doubled; NULL for a null value). Nothing when
// the number of values differs from the number of placeholders.
std::optional<QString> withLiterals(const QString& statement, const QVariantList& values);

}  // namespace ambrel::databaseutils
