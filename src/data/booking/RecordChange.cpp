#include "data/booking/RecordChange.h"

#include "core/Init.h"
#include "data/ItemColumns.h"
#include "data/RecordByKey.h"
#include "data/booking/MoneyBox.h"
#include "platform/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ambrel::datastore {

namespace {

const QString kLocationWord = QStringLiteral("LOC");
const QString kBalanceWord = QStringLiteral("BAL");

// The row of the record, read locked; nothing when it is not there or the read failed.
std::optional<QString> heldColumn(Transactions& work, RecordKind kind, const QString& column, const QString& id) {
    const RecordKindRow& row = recordKind(kind);
    auto records = work.selectForUpdate(*row.database, keyStatement(row, {.columns = {column}}), {id});
    if (!records || records->eof()) return std::nullopt;
    const auto field = records->field(column);
    QString value = field ? field->stringValue() : QString();
    records->close();
    return value;
}

}  // namespace

QString RecordChange::text() const {
    if (kind == Kind::Location) {
        return QStringLiteral("The move of ") + init::data1title + u' ' + recordId + QStringLiteral(" to ") + location;
    }
    if (amount < platform::Money()) {
        return QStringLiteral("The withdrawal of ") + balanceText(-amount) + QStringLiteral(" from ") + recordId;
    }
    return QStringLiteral("The deposit of ") + balanceText(amount) + QStringLiteral(" for ") + recordId;
}

QString RecordChange::kindText() const { return kind == Kind::Location ? kLocationWord : kBalanceWord; }

QString RecordChange::toJson() const {
    QJsonObject object;
    if (kind == Kind::Location) {
        object.insert(QStringLiteral("location"), location);
        if (column2) object.insert(QStringLiteral("column2"), *column2);
    } else {
        object.insert(QStringLiteral("amount"), amount.toText());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<RecordChange> RecordChange::fromRow(const QString& kindText, const QString& recordId,
                                                  const QString& json) {
    const bool location = kindText == kLocationWord;
    if (!location && kindText != kBalanceWord) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    RecordChange change{.kind = location ? Kind::Location : Kind::Balance, .recordId = recordId};
    if (location) {
        if (!object.value(u"location").isString()) return std::nullopt;
        change.location = object.value(u"location").toString();
        if (object.value(u"column2").isString()) change.column2 = object.value(u"column2").toString();
    } else {
        if (!object.value(u"amount").isString()) return std::nullopt;
        change.amount = platform::Money::fromText(object.value(u"amount").toString());
    }
    return change;
}

const QString& RecordChange::database() const { return kind == Kind::Location ? init::itemsbase : init::userbase; }

QString RecordChange::markTable() const { return markTableOf(database()); }

bool RecordChange::apply(Transactions& work) const {
    if (kind == Kind::Balance) {
        const std::optional<QString> balance =
            heldColumn(work, RecordKind::User, QStringLiteral("userfield24"), recordId);
        if (!balance) return false;
        return work.execute(init::userbase, QStringLiteral("update users set userfield24 = ? where userfield0 = ?"),
                            {balanceText(platform::Money::fromText(*balance) + amount), recordId});
    }
    if (!heldColumn(work, RecordKind::Item, databaseutils::kItemLocation.text(), recordId)) return false;
    const QString set = QStringLiteral("update items set %1 = ?").arg(databaseutils::kItemLocation.name);
    if (column2) {
        return work.execute(init::itemsbase, set + QStringLiteral(", itemfield2 = ? where itemfield0 = ?"),
                            {location, *column2, recordId});
    }
    return work.execute(init::itemsbase, set + QStringLiteral(" where itemfield0 = ?"), {location, recordId});
}

QString markTableOf(const QString& database) {
    if (platform::sameText(database, init::itemsbase)) return QStringLiteral("bookeditems");
    if (platform::sameText(database, init::userbase)) return QStringLiteral("bookedusers");
    return {};
}

}  // namespace ambrel::datastore
