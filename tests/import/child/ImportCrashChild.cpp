// Imports a file of items into the embedded databases of a folder, in batches, until it is killed
// or the file is done. After every batch it appends the number of records written so far to a
// report file: the parent checks after each kill that the databases hold whole batches.
//
//   import_crash_child <data folder ending in /> <file> <report file> <records per batch>
#include "core/Datastore.h"
#include "import/RecordImport.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace ambrel;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 5) return 2;
    datastore::server = platform::DatabaseBackend::Embedded;
    datastore::datalocation = QString::fromLocal8Bit(argv[1]);
    QFile report(QString::fromLocal8Bit(argv[3]));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return 3;

    importstuff::ColumnMap map;
    for (int row = 0; row < 25; ++row) map.sources << QString::number(row + 1);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // The progress text counts the records handled; events run only between batches, once what
    // was handled is committed.
    qint64 handled = 0;
    const importstuff::ImportReport done =
        importstuff::dbimport2({.table = QStringLiteral("items"),
                                .path = QString::fromLocal8Bit(argv[2]),
                                .batchRecords = QByteArray(argv[4]).toInt()},
                               {.columnMap = [map] { return map; },
                                .progress = [&](const QString& text) { handled = text.section(u' ', -1).toLongLong(); },
                                .pumpEvents = [&] { report.write(QByteArray::number(handled) + '\n'); }});
    return done.stopped ? 4 : 0;
}
