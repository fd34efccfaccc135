/*
 * Keeps the current transaction number in the settings as a prefix and a body, and words it for
 * the page. Only the body is moved on here, either on request or when the last one used has caught
 * up with it.
 */
#include "mainmod/TransactionNumber.h"

#include "core/Init.h"
#include "data/booking/TransactionNumbers.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "prefs/SettingsFile.h"

#include <optional>

namespace ambrel::mainmod {

QString transactionLine() {
    return transactionLine(init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
                           init::prefsdictionary.text(QStringLiteral("dispnumbody")));
}

QString transactionLine(const QString& number) { return QStringLiteral("Transaction ID: ") + number; }

QString advanceTransactionNumber() {
    const QString key = QStringLiteral("dispnumbody");
    init::prefsdictionary.setValue(key, datastore::nextFreeTransactionBody(init::prefsdictionary.text(key)));
    // The settings file is written here only when the log does not keep the numbers itself.
    if (!datastore::logKeepsTransactionNumbers()) {
        platform::tell(
            init::savesettingsfile(QStringLiteral("The new transaction number could not be saved in the settings.")));
    }
    return transactionLine();
}

void catchUpTransactionNumber() {
    const QString key = QStringLiteral("dispnumbody");
    const QString body = init::prefsdictionary.text(key);
    const std::optional<qint64> last =
        datastore::lastTransactionBody(init::prefsdictionary.text(QStringLiteral("dispnumpre")));
    // A body ahead of the last one stays: with 100 in the settings, a last body of 99 returns
    // here, while 100 or 105 moves it on.
    if (!last || *last < platform::leadingInteger(body)) return;
    init::prefsdictionary.setValue(key, datastore::nextFreeTransactionBody(body));
}

}  // namespace ambrel::mainmod
