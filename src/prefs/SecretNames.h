#pragma once

#include <QString>

// The names under which the preference store keeps remembered passwords in the keyring.
namespace ambrel::init {

// The database password that goes with the remembered database user name.
inline QString databaseSecretName(const QString& user) { return QStringLiteral("database/") + user; }
// The proxy password of the internet lookup, under the proxy user name.
inline QString proxySecretName(const QString& user) { return QStringLiteral("proxy/") + user; }

}  // namespace ambrel::init
