// The record of the shipped layouts that a start keeps beside the settings: whatever it holds, it
// reads back as it is written again, and a start over it never touches a layout of the operator's
// own, brings an unchanged one up to date, puts in one the folder lacks unless the record names it
// (the operator took it away), and leaves a record that names this version of both; the way back
// to the Invoice taken away then names the record's lines to take out, which brings it back. The
// first byte says whether the folder's Invoice is the earlier version's or the operator's, whether
// the start is the first, whether the folder lacks the card, and whether the Invoice is taken away
// after the start.
#include "FuzzSupport.h"

#include "labels/ShippedLayouts.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <array>
#include <optional>
#include <tuple>

using namespace ambrel;

namespace {

QString hashOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

const QByteArray kEarlier = "<Label|earlier|>\r";
const QByteArray kInvoice = "<Label|invoice|>\r";
const QByteArray kCard = "<Label|card|>\r";
const QByteArray kOwn = "<Label|our own|>\r";

struct Setting {
    QTemporaryDir shipped;
    QString folder;
    QString record;
    std::array<QString, 3> hashes{hashOf(kEarlier), hashOf(kInvoice), hashOf(kCard)};
    std::array<parselabels::ShippedLayoutVersion, 3> versions{};
};

Setting& setting() {
    static Setting state;
    static const bool made = [] {
        fuzzing::startApplication();
        // The program's log line for each layout brought up to date, on every input.
        QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
        state.folder = QDir(fuzzing::appFolder()).filePath(QStringLiteral("LabelTemplates"));
        state.record = QDir(fuzzing::appFolder()).filePath(QStringLiteral("AMlayouts.prf"));
        std::ignore = platform::writeBinaryFile(state.shipped.filePath(QStringLiteral("Invoice")), kInvoice);
        std::ignore = platform::writeBinaryFile(state.shipped.filePath(QStringLiteral("Card")), kCard);
        state.versions = {{{u"Invoice", state.hashes[0]}, {u"Invoice", state.hashes[1]}, {u"Card", state.hashes[2]}}};
        return true;
    }();
    (void)made;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setting& s = setting();
    const QByteArray input = fuzzing::bytes(data, size);
    const bool earlier = !input.isEmpty() && (input.at(0) & 1) != 0;
    const bool firstStart = !input.isEmpty() && (input.at(0) & 2) != 0;
    const bool cardGone = !input.isEmpty() && (input.at(0) & 4) != 0;
    const QByteArray recorded = input.mid(1);

    const parselabels::LayoutRecord read = parselabels::readLayoutRecord(recorded);
    fuzzing::check(parselabels::readLayoutRecord(parselabels::layoutRecordBytes(read)) == read,
                   "the record reads back as it is written");

    QDir(s.folder).removeRecursively();
    QDir().mkpath(s.folder);
    std::ignore =
        platform::writeBinaryFile(QDir(s.folder).filePath(QStringLiteral("Invoice")), earlier ? kEarlier : kOwn);
    if (!cardGone) std::ignore = platform::writeBinaryFile(QDir(s.folder).filePath(QStringLiteral("Card")), kOwn);
    std::ignore = platform::writeBinaryFile(s.record, recorded);
    std::ignore = parselabels::updateShippedLayouts({.shipped = s.shipped.path(),
                                                     .folder = s.folder,
                                                     .record = s.record,
                                                     .versions = s.versions,
                                                     .newFolder = firstStart});

    const auto bytesOf = [&](const QString& name) {
        return platform::readBinaryFile(QDir(s.folder).filePath(name)).valueOr(QByteArray());
    };
    // A record that says the folder had this version already keeps what the folder holds.
    const bool hadThisVersion =
        read.count(QStringLiteral("Invoice")) == 1 && read.at(QStringLiteral("Invoice")) == s.hashes[1];
    fuzzing::check(bytesOf(QStringLiteral("Invoice")) == (earlier && !hadThisVersion ? kInvoice
                                                          : earlier                  ? kEarlier
                                                                                     : kOwn),
                   "an unchanged Invoice is brought up to date, the operator's kept");
    const bool cardTakenAway = cardGone && read.count(QStringLiteral("Card")) == 1;
    fuzzing::check(bytesOf(QStringLiteral("Card")) == (!cardGone       ? kOwn
                                                       : cardTakenAway ? QByteArray()
                                                                       : kCard),
                   "the operator's card is kept, a card never offered put in and one taken away left out");
    // A folder whose record names the Invoice was set up by a version before, first start or not.
    fuzzing::check(!firstStart || read.count(QStringLiteral("Invoice")) == 1 ||
                       !QFileInfo::exists(QDir(s.folder).filePath(parselabels::besideName(QStringLiteral("Invoice")))),
                   "the first start offers nothing beside the operator's own");
    const parselabels::LayoutRecord after =
        parselabels::readLayoutRecord(platform::readBinaryFile(s.record).valueOr(QByteArray()));
    fuzzing::check(
        after.count(QStringLiteral("Invoice")) == 1 && after.at(QStringLiteral("Invoice")) == s.hashes[1] &&
            after.count(QStringLiteral("Card")) == 1 &&
            after.at(QStringLiteral("Card")) == (cardTakenAway ? read.at(QStringLiteral("Card")) : s.hashes[2]),
        "the record names this version of both, and keeps what it said of a card taken away");

    // The operator takes the Invoice away: the way back names each line of the record that names it,
    // whole, and with those lines out the next start puts it back.
    if (input.isEmpty() || (input.at(0) & 8) == 0) return 0;
    const QString invoice = QDir(s.folder).filePath(QStringLiteral("Invoice"));
    QFile::remove(invoice);
    const std::optional<QString> advice = parselabels::removedLayoutAdvice(s.folder, invoice, s.record);
    fuzzing::check(advice.has_value(), "a shipped layout taken away is told how to come back");
    QList<QByteArray> kept;
    qsizetype naming = 0;
    for (const QByteArray& line : platform::readBinaryFile(s.record).valueOr(QByteArray()).split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0 && blank < line.size() - 1 && QString::fromUtf8(line.mid(blank + 1)) == u"Invoice") {
            ++naming;
            fuzzing::check(advice && advice->contains(u'"' + QString::fromUtf8(line) + u'"'),
                           "the way back names each line that names the layout, whole");
        } else {
            kept << line;
        }
    }
    fuzzing::check(advice && advice->contains(QStringLiteral("take the lines")) == (naming > 1) &&
                       advice->contains(QStringLiteral("start Ambrel again to have it back")) == (naming == 0),
                   "the way back says how many lines to take out");
    std::ignore = platform::writeBinaryFile(s.record, kept.join('\n'));
    std::ignore = parselabels::updateShippedLayouts(
        {.shipped = s.shipped.path(), .folder = s.folder, .record = s.record, .versions = s.versions});
    fuzzing::check(bytesOf(QStringLiteral("Invoice")) == kInvoice, "the way back followed brings the layout back");
    return 0;
}
