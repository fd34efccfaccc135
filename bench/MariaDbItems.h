#pragma once

#include "ItemRows.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/upgrade/Setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>

// The program's databases on the test services' MariaDB server (./test.sh starts it and names it
// in AMBREL_TEST_MYSQL_*), made by the program's own set-up under names of this process, with the
// items the benchmarks fill; dropped again when the object goes.
namespace ambrel::bench {

class MariaDbItems {
public:
    // Whether the test services' server is named.
    static bool available() { return !qEnvironmentVariableIsEmpty("AMBREL_TEST_MYSQL_HOST"); }

    // Makes the databases and fills `count` items (none for 0), in transactions of 10,000 rows;
    // `beforeFill` changes the new item database first, on a connection of its own.
    explicit MariaDbItems(int count, const std::function<bool(QSqlDatabase&)>& beforeFill = {}) {
        const QString host = qEnvironmentVariable("AMBREL_TEST_MYSQL_HOST");
        const int port = qEnvironmentVariableIntValue("AMBREL_TEST_MYSQL_PORT");
        datastore::server = platform::DatabaseBackend::MySql;
        datastore::host = QStringLiteral("%1:%2").arg(host).arg(port);
        datastore::dbusername = qEnvironmentVariable("AMBREL_TEST_MYSQL_USER");
        datastore::dbpassword = qEnvironmentVariable("AMBREL_TEST_MYSQL_PASSWORD");
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        init::itemsbase = QStringLiteral("benchitems") + suffix;
        init::userbase = QStringLiteral("benchusers") + suffix;
        init::locbase = QStringLiteral("benchloc") + suffix;
        init::logbase = QStringLiteral("benchlog") + suffix;
        init::dispbase = QStringLiteral("benchdisp") + suffix;
        init::initialsetup = init::SetupState::CreateDatabases;
        datastore::startingup = true;
        const bool made = databaseutils::initialisedatabasesA().ok();
        datastore::startingup = false;
        init::initialsetup = init::SetupState::Ready;

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConnection);
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(datastore::dbusername);
        db.setPassword(datastore::dbpassword);
        db.setDatabaseName(init::itemsbase);
        ready_ = made && db.open() && (!beforeFill || beforeFill(db));
        QElapsedTimer fill;
        fill.start();
        QSqlQuery insert(db);
        ready_ = ready_ && insert.prepare(QStringLiteral(
                               "insert into items (itemfield0, itemfield1, itemfield2, itemfield3, itemfield7, "
                               "itemfield16, itemfield29) values (?, ?, ?, ?, 'IN', ?, '1')"));
        for (int n = 0; n < count && ready_; ++n) {
            if (n % 10000 == 0) ready_ = db.transaction();
            insert.bindValue(0, itemId(n));
            insert.bindValue(1, itemTitle(n));
            insert.bindValue(2, QStringLiteral("Make %1").arg(n % 97));
            insert.bindValue(3, QStringLiteral("Model %1").arg(n % 89));
            insert.bindValue(4, QStringLiteral("Category %1").arg(n % 13));
            ready_ = ready_ && insert.exec();
            if (ready_ && (n % 10000 == 9999 || n == count - 1)) ready_ = db.commit();
        }
        fillSeconds_ = double(fill.nsecsElapsed()) / 1e9;
        init::numitems = count;
    }
    ~MariaDbItems() {
        databaseutils::resetConnections();
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            for (const QString* name :
                 {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase}) {
                QSqlQuery(db).exec(QStringLiteral("drop database if exists `%1`").arg(*name));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    MariaDbItems(const MariaDbItems&) = delete;
    MariaDbItems& operator=(const MariaDbItems&) = delete;

    bool ready() const { return ready_; }
    double fillSeconds() const { return fillSeconds_; }
    // The megabytes the server's files of the item database take.
    double megabytes() const {
        QSqlQuery size(connection());
        size.prepare(QStringLiteral(
            "select sum(file_size) from information_schema.innodb_sys_tablespaces where name like concat(?, '/%')"));
        size.addBindValue(init::itemsbase);
        return size.exec() && size.next() ? size.value(0).toDouble() / (1024 * 1024) : 0;
    }
    // The megabytes the server's file of one table of the item database takes.
    double tableMegabytes(const QString& table) const {
        QSqlQuery size(connection());
        size.prepare(QStringLiteral("select file_size from information_schema.innodb_sys_tablespaces where name = ?"));
        size.addBindValue(init::itemsbase + u'/' + table);
        return size.exec() && size.next() ? size.value(0).toDouble() / (1024 * 1024) : 0;
    }
    // A connection of its own to the item database.
    QSqlDatabase connection() const { return QSqlDatabase::database(kConnection, false); }

private:
    static inline const QString kConnection = QStringLiteral("mariadb-items");
    bool ready_ = false;
    double fillSeconds_ = 0;
};

}  // namespace ambrel::bench
