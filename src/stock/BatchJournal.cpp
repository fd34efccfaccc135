#include "stock/BatchJournal.h"

#include "platform/Application.h"

#include <QCryptographicHash>

namespace ambrel::stock {

QString BatchJournal::path() { return platform::appPath(u"handheldbatch.journal"); }

BatchJournal::BatchJournal(const QString& kind, const QStringList& lines) : file_(path()) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(kind.toUtf8());
    for (const QString& line : lines) {
        digest.addData(QByteArrayView("\r"));
        digest.addData(line.toUtf8());
    }
    const QByteArray key = digest.result().toHex();
    if (file_.open(QIODevice::ReadOnly)) {
        if (file_.readLine().trimmed() == key) {
            // A line cut short by a crash is no number and is not taken.
            while (!file_.atEnd()) {
                const QByteArray entry = file_.readLine();
                bool number = false;
                const qsizetype line = entry.trimmed().toLongLong(&number);
                if (number && entry.endsWith('\n')) done_.insert(line);
            }
        }
        file_.close();
    }
    if (done_.isEmpty()) {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file_.write(key + '\n');
            file_.flush();
        }
    } else {
        std::ignore = file_.open(QIODevice::Append);
    }
}

BatchJournal::~BatchJournal() = default;

void BatchJournal::mark(qsizetype line) {
    done_.insert(line);
    if (!file_.isOpen()) return;
    file_.write(QByteArray::number(line) + '\n');
    file_.flush();
}

void BatchJournal::finish() {
    file_.close();
    QFile::remove(path());
}

}  // namespace ambrel::stock
