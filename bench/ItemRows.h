#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The items that the benchmarks of many items fill, the sizes they run at, and what the process
// holds in memory.
namespace ambrel::bench {

inline QString itemId(int n) { return QStringLiteral("ITEM%1").arg(n, 7, 10, QLatin1Char('0')); }
inline QString itemTitle(int n) { return QStringLiteral("Title of item %1").arg(n, 7, 10, QLatin1Char('0')); }

// `count` items in the items table of the file (made by the program's own set-up, so that its
// indexes are kept as rows come), in one transaction on a connection of their own with the page
// cache of the program's: an ID, a title,
// one of 97 makes, 89 models and 13 categories, in, one in stock. False when a row was refused.
inline bool fillItems(const QString& file, int count) {
    const QString name = QStringLiteral("items-fill");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // The program's own connections keep a page cache of 64 MB and their statement journals in
        // memory (platform::SqlDatabase), and an import writes through them.
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -65536")) &&
             QSqlQuery(db).exec(QStringLiteral("PRAGMA temp_store = memory")) && db.transaction();
        QSqlQuery insert(db);
        ok = ok && insert.prepare(QStringLiteral(
                       "insert into items (itemfield0, itemfield1, itemfield2, itemfield3, itemfield7, itemfield16, "
                       "itemfield29) values (?, ?, ?, ?, 'IN', ?, '1')"));
        for (int n = 0; n < count && ok; ++n) {
            insert.bindValue(0, itemId(n));
            insert.bindValue(1, itemTitle(n));
            insert.bindValue(2, QStringLiteral("Make %1").arg(n % 97));
            insert.bindValue(3, QStringLiteral("Model %1").arg(n % 89));
            insert.bindValue(4, QStringLiteral("Category %1").arg(n % 13));
            ok = insert.exec();
        }
        insert.finish();
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The numbers of items a benchmark runs at: "--items=N,N,..." among the arguments (taken out of
// them, before the benchmark library reads the rest), else 100,000 and then 1,000,000, so that
// what grows with the table shows.
inline std::vector<int> itemCounts(int& argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--items=", 8) != 0) continue;
        for (const QString& number : QString::fromLocal8Bit(argv[i] + 8).split(u',')) {
            if (const int n = number.toInt(); n > 0) counts.push_back(n);
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (counts.empty()) counts = {100'000, 1'000'000};
    return counts;
}

// Whether "--mariadb" is among the arguments (taken out of them): the benchmark then measures
// MariaDB alone.
inline bool mariaDbAlone(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mariadb") != 0) continue;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

// The process's resident memory now and at its peak since the last reset, in megabytes (Linux).
struct Memory {
    double now = 0;
    double peak = 0;
};
inline Memory memory() {
    QFile status(QStringLiteral("/proc/self/status"));
    Memory found;
    if (!status.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2) continue;
        if (words.first() == "VmRSS:") found.now = words.at(1).toDouble() / 1024;
        if (words.first() == "VmHWM:") found.peak = words.at(1).toDouble() / 1024;
    }
    return found;
}
// Starts the peak afresh (Linux 4.0 and later), so that what was done before does not count; memory
// freed before is given back to the system first.
inline void resetPeakMemory() {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace ambrel::bench
