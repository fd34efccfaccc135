#include "data/booking/UnsettledWrites.h"

#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "prefs/DamagedFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <utility>

namespace ambrel::datastore {

namespace {

struct KindWord {
    WriteKind kind;
    QLatin1StringView word;
};
constexpr std::array<KindWord, 7> kKindWords{{{WriteKind::Booking, QLatin1StringView("booking")},
                                              {WriteKind::Reservation, QLatin1StringView("reservation")},
                                              {WriteKind::Move, QLatin1StringView("move")},
                                              {WriteKind::Balance, QLatin1StringView("balance")},
                                              {WriteKind::Stock, QLatin1StringView("stock")},
                                              {WriteKind::Link, QLatin1StringView("link")},
                                              {WriteKind::Record, QLatin1StringView("record")}}};

QJsonObject toJson(const KeptWrite& kept) {
    const LostWrite& write = kept.write;
    QJsonObject object{{QStringLiteral("databases"), write.databases}, {QStringLiteral("token"), write.token},
                       {QStringLiteral("mark"), write.mark},           {QStringLiteral("what"), write.what},
                       {QStringLiteral("number"), write.number},       {QStringLiteral("retry"), write.retry},
                       {QStringLiteral("written"), kept.written}};
    for (const KindWord& row : kKindWords) {
        if (row.kind == write.kind) object.insert(QStringLiteral("kind"), QString(row.word));
    }
    return object;
}

std::optional<KeptWrite> fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    KeptWrite kept;
    const QString kind = object.value(u"kind").toString();
    bool known = false;
    for (const KindWord& row : kKindWords) {
        if (kind == row.word) {
            kept.write.kind = row.kind;
            known = true;
        }
    }
    if (!known || !object.value(u"token").isString()) return std::nullopt;
    LostWrite& write = kept.write;
    write.databases = object.value(u"databases").toString();
    write.token = object.value(u"token").toString();
    write.what = object.value(u"what").toString();
    // An earlier version's entry has no mark: it is looked up by what else shows it.
    write.mark = object.value(u"mark").toString();
    write.number = object.value(u"number").toString();
    write.retry = object.value(u"retry").toString();
    kept.written = object.value(u"written").toBool();
    return kept;
}

struct Kept {
    QString desk;
    QList<KeptWrite> writes;
};

// Asked for at every stock write: read from the file once for each application folder.
struct DeskMark {
    QString folder;
    QString mark;
};
DeskMark& deskMarkKnown() {
    static DeskMark known;
    return known;
}

platform::Status writeKept(const Kept& kept) {
    QJsonArray writes;
    for (const KeptWrite& write : kept.writes) writes.append(toJson(write));
    // The desk keeps its prefix whichever write makes the file.
    const DeskMark& known = deskMarkKnown();
    const QString desk = kept.desk.isEmpty() && known.folder == UnsettledWrites::path() ? known.mark : kept.desk;
    const QJsonObject object{{QStringLiteral("desk"), desk}, {QStringLiteral("writes"), writes}};
    return platform::AtomicWriter::writeFile(UnsettledWrites::path(), QJsonDocument(object).toJson());
}

// What the file holds. A file that is not whole is kept beside as it was, and what could be read of
// it takes its place, so that the operator hears of it once.
platform::Result<Kept> readKept() {
    const QString file = UnsettledWrites::path();
    if (!QFile::exists(file)) return Kept();
    const platform::Result<QByteArray> bytes = platform::readBinaryFile(file);
    if (!bytes) {
        return platform::Status::failure(
            platform::withCause(QStringLiteral("The writes whose answer was lost cannot be read from %1.")
                                    .arg(QDir::toNativeSeparators(file)),
                                bytes.reason()));
    }
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    Kept kept;
    bool whole = document.isObject() && document.object().value(u"writes").isArray();
    if (whole) {
        kept.desk = document.object().value(u"desk").toString();
        for (const QJsonValue& entry : document.object().value(u"writes").toArray()) {
            std::optional<KeptWrite> write = fromJson(entry);
            whole = whole && write.has_value();
            if (write) kept.writes.append(std::move(*write));
        }
    }
    if (whole) return kept;
    const platform::Result<QString> copy = init::keepDamagedCopy(file, *bytes);
    // Told once: what could be read takes its place.
    if (copy) std::ignore = writeKept(kept);
    QString text = QStringLiteral("The writes whose answer was lost, kept in %1, are not all readable")
                       .arg(QDir::toNativeSeparators(file));
    text += copy
                ? QStringLiteral(
                      ": the file is kept as it was in %1. Those that cannot be read are not looked up; "
                      "check their records against the log.")
                      .arg(QDir::toNativeSeparators(*copy))
                : QStringLiteral(". Those that cannot be read are not looked up; check their records against the log.");
    platform::logFailure(u"Unsettled writes", text);
    return platform::Result<Kept>(std::move(kept), platform::Status::success().note(text));
}

// The oldest writes found written go once more than kWrittenKept are kept.
void bound(QList<KeptWrite>& writes) {
    qsizetype written = 0;
    for (const KeptWrite& write : writes) written += write.written ? 1 : 0;
    for (qsizetype n = 0; n < writes.size() && written > UnsettledWrites::kWrittenKept;) {
        if (!writes.at(n).written) {
            ++n;
            continue;
        }
        platform::logNote(u"Unsettled writes",
                          writes.at(n).write.what +
                              QStringLiteral(", found written after its answer was lost, is no longer kept for a "
                                             "retry of it: more than %1 are.")
                                  .arg(UnsettledWrites::kWrittenKept));
        writes.removeAt(n);
        --written;
    }
}

}  // namespace

QString UnsettledWrites::path() { return platform::appPath(u"unsettledwrites.json"); }

platform::Result<QList<KeptWrite>> UnsettledWrites::read() {
    platform::Result<Kept> kept = readKept();
    if (!kept) return kept.status();
    return platform::Result<QList<KeptWrite>>(std::move(kept->writes), kept.status());
}

platform::Status UnsettledWrites::update(const std::function<void(QList<KeptWrite>&)>& change) {
    platform::Result<Kept> kept = readKept();
    if (!kept) return kept.status();
    QList<KeptWrite> writes = kept->writes;
    change(writes);
    bound(writes);
    QJsonArray old;
    QJsonArray now;
    for (const KeptWrite& write : kept->writes) old.append(toJson(write));
    for (const KeptWrite& write : writes) now.append(toJson(write));
    if (old == now) return kept.status();
    kept->writes = std::move(writes);
    if (const platform::Status written = writeKept(*kept); !written) {
        return platform::Status::failure(
                   platform::withCause(
                       QStringLiteral(
                           "What was promised about the writes whose answer was lost could not be kept in %1.")
                           .arg(QDir::toNativeSeparators(path())),
                       written.reason()))
            .after(kept.status());
    }
    return kept.status();
}

QString UnsettledWrites::deskMark() {
    DeskMark& known = deskMarkKnown();
    if (known.folder == path() && !known.mark.isEmpty()) return known.mark;
    platform::Result<Kept> kept = readKept();
    known.folder = path();
    if (kept && !kept->desk.isEmpty()) return known.mark = kept->desk;
    Kept made = kept ? std::move(*kept) : Kept();
    made.desk = u'c' + QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    // A desk whose folder cannot be written takes a new prefix each time: its earlier marks are then
    // left, as marks that do no harm.
    if (!writeKept(made)) known.folder.clear();
    return known.mark = made.desk;
}

void UnsettledWrites::forget() {
    QFile::remove(path());
    deskMarkKnown() = DeskMark();
}

}  // namespace ambrel::datastore
