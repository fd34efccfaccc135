#include "data/TestDatabases.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Gateway.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpFormat.h"
#include "data/upgrade/Setup.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Responder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace ambrel::testing {

Installation Installation::current() {
    // Designated initialisers have to follow the order in which the struct declares its members.
    return {.server = datastore::server,
            .servertype = databaseutils::servertype,
            .datalocation = datastore::datalocation,
            .host = datastore::host,
            .host4 = datastore::host4,
            .user = datastore::dbusername,
            .password = datastore::dbpassword};
}

void Installation::apply() const {
    datastore::server = server;
    databaseutils::servertype = servertype;
    datastore::datalocation = datalocation;
    datastore::host = host;
    datastore::host4 = host4;
    datastore::dbusername = user;
    datastore::dbpassword = password;
    // dbg1 is not part of the copy. It is cleared once the settings are in place, and for ODBC
    // openODBCdb runs last, when it can see all of them.
    datastore::dbg1.reset();
    if (server == platform::DatabaseBackend::Odbc) platform::tell(databaseutils::openODBCdb());
}

// The folder is given without a closing slash, as one is added here. A failed assertion ends just
// this function, so the caller's test goes on unless it checks.
void setUpEmbeddedDatabases(const QString& folder) {
    datastore::server = platform::DatabaseBackend::Embedded;
    ASSERT_TRUE(QDir().mkpath(folder));
    datastore::datalocation = folder + u'/';
    setUpDatabases();
}

void setUpDatabases() {
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    EXPECT_TRUE(databaseutils::initialisedatabasesA());
    // Reached even when the set-up failed, because EXPECT does not return: the two globals are
    // back in their everyday state for whatever runs next.
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;
}

void execute(const QString& database, const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase db(database);
    // Returns before the dereference below when the database did not open. A failing statement, in
    // contrast, is only noted, so the database still gets closed.
    ASSERT_TRUE(db);
    EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement, values).ok()) << statement.toStdString();
    db.close();
}

// Adds items whose IDs are the numbers from first to last, padded with zeros. With 98, 200 and 2,
// most becomes 100 and last 99, so "98" and "99" are added; 7 would become "07". digits must be
// from 1 to 9, as a higher power of ten does not fit an int.
void numberedItems(int first, int last, int digits) {
    int most = 1;
    for (int place = 0; place < digits; ++place) most *= 10;
    last = std::min(last, most - 1);  // the numbers that have that many figures
    // In the order of their numbers, so that each goes in at the end of the key's index: a million
    // out of order took the embedded database two thirds longer, the server a fifth.
    const QString statement =
        datastore::server == platform::DatabaseBackend::Embedded
            ? QStringLiteral(
                  "with recursive n(v) as (select %1 union all select v + 1 from n where v < %2) "
                  "insert into items (itemfield0) select substr('%3' || v, -%4) from n")
                  .arg(first)
                  .arg(last)
                  .arg(QString(digits - 1, u'0'))
                  .arg(digits)
            // The ODBC source of the tests is the MariaDB server, with its sequence tables.
            : QStringLiteral("insert into items (itemfield0) select lpad(seq, %3, '0') from seq_%1_to_%2")
                  .arg(first)
                  .arg(last)
                  .arg(digits);
    // An empty range must not reach the back end: the recursive query yields its first number
    // before it tests the limit, and a MariaDB sequence from 5 to 3 counts down.
    if (last >= first) execute(init::itemsbase, statement);
}

// Each row becomes "column=value" pairs, sorted and joined, such as
// "itemfield0=A1|itemfield1=Saw". With names in lower case and both levels sorted, neither the
// order of columns nor that of rows matters.
QStringList tableRows(const QString& database, const QString& table) {
    QStringList rows;
    databaseutils::OpenDatabase db(database);
    EXPECT_TRUE(db);
    if (!db) return rows;
    auto records = databaseutils::datasqlselect(*db, QStringLiteral("select * from ") + table);
    EXPECT_TRUE(records) << table.toStdString() << ": " << db->errorMessage().toStdString();
    for (; records && !records->eof(); records->moveNext()) {
        QStringList values;
        for (int position = 1; position <= records->fieldCount(); ++position) {
            const QString column = records->fieldName(position).toLower();
            const platform::DatabaseField field(column, records->value(position));
            QString text;
            if (databaseutils::dump::isPictureColumn(column)) {
                text = QString::fromLatin1(field.bytes().toHex());
            } else if (databaseutils::numericColumn(table, column) && !field.stringValue().isEmpty()) {
                // Numbers are written anew so that 1.50 and 1.5 read the same, to six significant
                // digits. An empty value skips this and stays distinct from 0.
                text = QString::number(field.doubleValue());
            } else {
                text = field.stringValue();
            }
            values.append(column + u'=' + text);
        }
        values.sort();
        rows.append(values.join(u'|'));
    }
    // The record set is closed before the database it reads from.
    if (records) records->close();
    db.close();
    rows.sort();
    return rows;
}

// Sorted, with duplicates kept, so the length is the number of rows. The column may be any
// expression the back end can select, since the value is fetched by position.
QStringList columnValues(const QString& database, const QString& table, const QString& column) {
    QStringList values;
    databaseutils::OpenDatabase db(database);
    EXPECT_TRUE(db);
    if (!db) return values;
    auto records = databaseutils::datasqlselect(*db, QStringLiteral("select %1 from %2").arg(column, table));
    EXPECT_TRUE(records) << db->errorMessage().toStdString();
    for (; records && !records->eof(); records->moveNext()) values.append(records->idxField(1)->stringValue());
    if (records) records->close();
    db.close();
    values.sort();
    return values;
}

QByteArray samplePng() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 60));
    return platform::pictureToBytes(picture, "PNG");
}

// Two rounds, 512 bytes, so that 255 is also followed by 0. Among them are NUL, quotes, the
// backslash and line breaks, which text handling might change.
QByteArray everyByte() {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round) {
        for (int value = 0; value < 256; ++value) bytes.append(char(value));
    }
    return bytes;
}

// Works out the EAN 13 check digit from the first twelve characters, which must be there and be
// digits; a thirteenth is replaced. For 123456789012 the weights 1 and 3 give 26 + 66 = 92, so the
// digit is 8. The last % 10 turns 10 into 0 when the sum ends in 0.
QString fakeMakecode(const QString& symbology, const QString& code, double, double, double, int, int) {
    EXPECT_EQ(symbology, u"EAN 13");
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (code.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    const QString digits = code.left(12) + QString::number((10 - sum % 10) % 10);
    QString readable;
    for (const QChar digit : digits) readable += digit + QStringLiteral(";");
    // The bars are the same for every code; only the readable part after the carriage return
    // depends on it, each digit followed by a semicolon.
    return QStringLiteral("101001110\r") + readable;
}

}  // namespace ambrel::testing
