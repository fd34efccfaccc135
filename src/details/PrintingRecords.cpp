#include "details/PrintingRecords.h"

#include "data/schema/Schema.h"
#include "details/Depreciation.h"
#include "details/PictureStorage.h"
#include "labels/WindowLink.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <array>
#include <optional>

namespace ambrel::datastore {

namespace {

struct KindNames {
    int kind;
    QStringView table;
    QStringView columnPrefix;
};
constexpr std::array<KindNames, 3> kKinds = {{
    {0, u"items", u"itemfield"},
    {1, u"users", u"userfield"},
    {2, u"locations", u"locfield"},
}};

std::optional<int> kindOfColumn(const QString& column) {
    for (const KindNames& names : kKinds) {
        if (platform::startsWithText(column, names.columnPrefix)) return names.kind;
    }
    return std::nullopt;
}

// One data source may hold every table (ODBC): the first one listed then says little, so it is
// asked only when the printed row does not name its kind itself. The tables that a record
// database holds beside its records (its pictures, the marks of committed changes, the schema
// version) are passed over, in whatever order the back end lists them.
std::optional<int> kindOfDatabase(platform::Database& database) {
    QStringList tables = database.tables();
    tables.removeIf([](const QString& table) {
        return platform::sameText(table, u"Pictures") || platform::sameText(table, u"bookeditems") ||
               platform::sameText(table, u"bookedusers") || platform::sameText(table, u"changeditems") ||
               platform::sameText(table, u"changedusers") ||
               platform::sameText(table, databaseutils::schemaVersionTable().name);
    });
    const QString first = tables.value(0);
    for (const KindNames& names : kKinds) {
        if (platform::sameText(first, names.table)) return names.kind;
    }
    return std::nullopt;
}

}  // namespace

QString PrintingRecords::calcdepreciation(const platform::RecordSet* record) {
    if (record != nullptr) return datastore::calcdepreciation(*record);
    parselabels::WindowLink& window = parselabels::window();
    return depreciationSchedule(
        {.cost = window.itemfield(32), .rates = window.itemfield(33), .purchaseDate = window.itemfield(34)},
        platform::now().date().year());
}

QImage PrintingRecords::attachedPicture(const platform::RecordSet& record, platform::Database& database) {
    if (record.eof() || record.fieldCount() < 1) return {};
    std::optional<int> kind = kindOfColumn(record.fieldName(1));
    if (!kind) kind = kindOfDatabase(database);
    if (!kind) return {};
    return readPicture(database, static_cast<RecordKind>(*kind), record.value(1).toString());
}

}  // namespace ambrel::datastore
