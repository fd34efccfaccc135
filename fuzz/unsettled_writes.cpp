// The file of the writes whose answer was lost: whatever it holds, it is read; a file that is not
// whole is told once, kept beside as it was, and what could be read of it takes its place; and what
// is read is what a rewrite keeps, with a write added after it, and an entry of a kind that this
// version does not know (a later version's) stays in the file as it was.
#include "FuzzSupport.h"

#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <tuple>

using namespace ambrel;

namespace {

QStringList tokens(const QList<datastore::KeptWrite>& writes) {
    QStringList out;
    for (const datastore::KeptWrite& kept : writes) {
        out << kept.write.token + u'|' + kept.write.mark + u'|' + kept.write.what + u'|' +
                   QString::number(kept.foundWritten);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    const QDir folder(fuzzing::appFolder());
    for (const QString& copy : folder.entryList({QStringLiteral("unsettledwrites.json*")}, QDir::Files)) {
        QFile::remove(folder.filePath(copy));
    }
    datastore::UnsettledWrites::forget();
    const QByteArray input = fuzzing::bytes(data, size);
    fuzzing::writeAppFile(QStringLiteral("unsettledwrites.json"), input);

    const platform::Result<QList<datastore::KeptWrite>> first = datastore::UnsettledWrites::read();
    fuzzing::check(first.ok(), "a file that is there is read");
    if (!first) return 0;
    if (!first.status().messages().isEmpty()) {
        QFile copy(datastore::UnsettledWrites::path() + QStringLiteral(".damaged"));
        fuzzing::check(copy.open(QIODevice::ReadOnly) && copy.readAll() == input,
                       "a file that is not whole is kept beside as it was");
    }
    const platform::Result<QList<datastore::KeptWrite>> second = datastore::UnsettledWrites::read();
    fuzzing::check(second.ok() && second.status().messages().isEmpty(), "the damage is told once",
                   second.status().reason());
    fuzzing::check(second.ok() && tokens(*second) == tokens(*first), "what could be read takes the file's place");

    const datastore::KeptWrite added{.write = {.kind = datastore::WriteKind::Stock,
                                               .token = QStringLiteral("c0"),
                                               .mark = QStringLiteral("c0"),
                                               .what = QStringLiteral("one")}};
    fuzzing::check(
        datastore::UnsettledWrites::update([&](QList<datastore::KeptWrite>& kept) { kept.append(added); }).ok(),
        "a write is kept");
    const platform::Result<QList<datastore::KeptWrite>> third = datastore::UnsettledWrites::read();
    QList<datastore::KeptWrite> expected = *first;
    expected.append(added);
    fuzzing::check(third.ok(), "a rewrite is read", third.reason());
    if (!third) return 0;
    if (first->size() < datastore::UnsettledWrites::kElsewhereKept) {
        fuzzing::check(tokens(*third) == tokens(expected), "a rewrite keeps what was read, and the new one",
                       tokens(*third).join(u'\n'));
    } else {
        // Past the bound the oldest go: what is left was read, and the new one is among it.
        const QStringList all = tokens(expected);
        const QStringList left = tokens(*third);
        fuzzing::check(left.contains(tokens({added}).first()), "the new one is kept past the bound");
        for (const QString& token : left) fuzzing::check(all.contains(token), "a rewrite adds nothing unread", token);
    }
    const QStringList known{QStringLiteral("booking"), QStringLiteral("reservation"), QStringLiteral("move"),
                            QStringLiteral("balance"), QStringLiteral("stock"),       QStringLiteral("link"),
                            QStringLiteral("record"),  QStringLiteral("stockrun")};
    QFile rewritten(datastore::UnsettledWrites::path());
    const QJsonArray now = rewritten.open(QIODevice::ReadOnly)
                               ? QJsonDocument::fromJson(rewritten.readAll()).object().value(u"writes").toArray()
                               : QJsonArray();
    for (const QJsonValue& entry : QJsonDocument::fromJson(input).object().value(u"writes").toArray()) {
        const QJsonValue kind = entry.toObject().value(u"kind");
        if (!entry.isObject() || !kind.isString() || kind.toString().isEmpty() || known.contains(kind.toString())) {
            continue;
        }
        fuzzing::check(now.contains(entry), "a later version's entry stays as it was", kind.toString());
    }

    // What a start tells of the writes kept for databases not in use leaves no more of them than
    // are kept, and takes none of those in use away.
    const QString inForce = datastore::PendingItems::databasesInForce();
    const auto inUse = [&](const QList<datastore::KeptWrite>& writes) {
        QStringList out;
        for (const datastore::KeptWrite& kept : writes) {
            if (kept.foundWritten || kept.write.databases == inForce) out << tokens({kept});
        }
        return out;
    };
    std::ignore = datastore::UnsettledWrites::keptForOtherDatabases(inForce);
    const platform::Result<QList<datastore::KeptWrite>> told = datastore::UnsettledWrites::read();
    fuzzing::check(told.ok(), "what is told is read again");
    if (!told) return 0;
    qsizetype elsewhere = 0;
    for (const datastore::KeptWrite& kept : *told)
        elsewhere += kept.foundWritten || kept.write.databases == inForce ? 0 : 1;
    fuzzing::check(elsewhere <= datastore::UnsettledWrites::kElsewhereKept, "no more are kept for other databases");
    fuzzing::check(inUse(*told) == inUse(*third), "those of the databases in use stay");
    return 0;
}
