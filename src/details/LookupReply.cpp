#include "details/LookupReply.h"

#include "data/schema/ItemColumns.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"

#include <QStringList>

#include <array>

namespace ambrel::datastore {

namespace {

// A key, the item field its value goes to, and how the value is read.
enum class Treatment { Plain, Author, Price, Tracks };
struct ReplyKey {
    const char16_t* key;
    int field;
    Treatment treatment;
};

// Every key ends in a blank except "Title:", so that "Title:" matches with or without one.
constexpr std::array<ReplyKey, 7> kKeys = {{
    {u"Group: ", 16, Treatment::Plain},
    {u"Tracks: ", 36, Treatment::Tracks},
    {u"Author: ", 2, Treatment::Author},
    {u"Media: ", 4, Treatment::Plain},
    {u"Publisher: ", 3, Treatment::Plain},
    {u"Publish date: ", 6, Treatment::Plain},
    {u"RRP: ", 5, Treatment::Price},
}};

constexpr std::array<QStringView, 7> kParticles = {u"Du", u"Von", u"Da", u"Le", u"La", u"De", u"Van"};

bool isParticle(QStringView word) {
    for (const QStringView particle : kParticles) {
        if (platform::sameText(word, particle)) return true;
    }
    return false;
}

}  // namespace

QString extractline(const QString& text, const QString& key) {
    const qsizetype at = platform::indexOfText(text, key);
    if (at < 0) return {};
    const qsizetype start = at + key.size();
    const qsizetype end = platform::indexOfText(text, u"<BR>", at + 1);
    if (end < start) return {};
    QString value = text.mid(start, end - start);
    value.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return value.trimmed();
}

QString surnameFirst(const QString& author) {
    const QStringList words = author.split(u' ');
    const qsizetype n = words.size();
    auto word = [&words](qsizetype index) { return index >= 0 ? words.at(index) : QString(); };
    qsizetype moved = 1;
    const QString beforeLast = word(n - 2);
    if (!beforeLast.isEmpty() && beforeLast.front() >= u'a' && beforeLast.front() <= u'z') {
        moved = 2;
    } else if (n > 2 && isParticle(word(n - 3))) {
        moved = 3;
    } else if (!beforeLast.isEmpty() && isParticle(beforeLast)) {
        moved = 2;
    }
    QString front = words.mid(n - moved).join(u' ') + QStringLiteral(", ");
    if (n > moved) front += words.mid(0, n - moved).join(u' ') + u' ';
    return front;
}

QMap<int, QString> replyFields(const QString& reply) {
    QMap<int, QString> fields;
    const QString title = extractline(reply, QStringLiteral("Title:"));
    if (title.isEmpty()) return fields;
    fields.insert(1, title);
    for (const ReplyKey& entry : kKeys) {
        QString value = extractline(reply, QString::fromUtf16(entry.key));
        switch (entry.treatment) {
            case Treatment::Plain:
                break;
            case Treatment::Tracks:
                value.replace(u'|', u'\r');
                break;
            case Treatment::Author:
                if (!value.isEmpty()) value = surnameFirst(value);
                break;
            case Treatment::Price:
                value = platform::withoutCode194(value.trimmed());
                fields.insert(31, value);
                break;
        }
        fields.insert(entry.field, value);
    }
    fields.insert(15, QStringLiteral("1"));  // reorder level
    fields.insert(databaseutils::kItemStock.position, QStringLiteral("1"));
    // A field the reply gives nothing for keeps what it holds ("-1" is the service's "nothing").
    // Apostrophes stay, as in every text the program stores.
    for (auto it = fields.begin(); it != fields.end();) {
        if (it.value().isEmpty() || it.value() == u"-1") {
            it = fields.erase(it);
        } else {
            ++it;
        }
    }
    // A title of the service's "nothing" names no item either.
    if (!fields.contains(1)) fields.clear();
    return fields;
}

QImage extractimage(const QString& reply) {
    static const QString kStart = QStringLiteral("Image:<BR>");
    const qsizetype start = platform::indexOfText(reply, kStart);
    const qsizetype end = platform::indexOfText(reply, u"End Image:");
    if (start < 0 || end < start + kStart.size()) return {};
    const QString encoded = reply.mid(start + kStart.size(), end - start - kStart.size());
    if (encoded.isEmpty()) return {};
    const QByteArray bytes = QByteArray::fromBase64(encoded.toLatin1());
    init::preffolder();
    // The file is only a copy for whoever looks; the picture comes from the bytes.
    std::ignore = platform::writeBinaryFile(init::preffile(QStringLiteral("tempcoverimg.jpg")), bytes);
    return platform::pictureFromBytes(bytes);
}

void writeReplyLog(const QString& reply) {
    // Nothing reads it back; a log that cannot be written is skipped.
    std::ignore = platform::writeTextFile(platform::appPath(u"lookuplog.txt"), reply);
}

}  // namespace ambrel::datastore
