/*
 * Turns a personality's name into paths, and the text of its files into record titles and field
 * captions. A path is built only from a name that passes the folder-name check, and the steps hand
 * on an empty optional when one fails. The titles run through the whole chain of folder, file,
 * text and lines, and fall back to the built-in words; the captions are cut from text handed in.
 * Nothing is kept between calls.
 */
#include "navigation/PersonalityFiles.h"

#include "platform/Application.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ambrel::navigation {

namespace {

constexpr qsizetype kReadLimit = 32767;

// The number of bytes at the end that begin a UTF-8 sequence the limit cut short.
qsizetype cutSequence(const QByteArray& bytes) {
    // A UTF-8 character has at most four bytes, so a cut one leaves at most three at the end.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // The lead byte gives the full length. A tail of E2 82 stops at back 2 with length 3, so
        // both bytes are dropped; E2 82 AC stops at back 3, which equals its length, and stays.
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    // Reached for empty input and for three continuation bytes, which may close a whole four-byte
    // character.
    return 0;
}

}  // namespace

std::optional<QString> personalityFolder(const QString& name) {
    if (!init::plainFolderName(name)) return std::nullopt;
    return QDir(platform::appPath(u"Personalities")).filePath(name);
}

std::optional<QString> personalityFiles(const QString& name) {
    const std::optional<QString> folder = personalityFolder(name);
    if (!folder) return std::nullopt;
    return QDir(*folder).filePath(QStringLiteral("English"));
}

std::optional<QString> readPersonalityFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(kReadLimit);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    // A file of exactly the limit comes here too and loses nothing when its last character is
    // whole.
    if (bytes.size() == kReadLimit) {
        // Whole characters only, when the file is UTF-8 up to the cut.
        const QByteArray whole = bytes.first(bytes.size() - cutSequence(bytes));
        // Stateless makes an incomplete sequence at the end an error, not something held over for
        // a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(whole);
        if (!utf8.hasError()) return text;
    }
    // The uncut bytes go on from here: the shortening only makes sense for UTF-8.
    return platform::textFromFileBytes(bytes);
}

RecordTitles titlesFromDatanames(const QString& text) {
    const QStringList lines = text.split(u'\r');
    return {.item = lines.value(3), .user = lines.value(1), .location = lines.value(5)};
}

RecordTitles personalityTitles(const QString& name, const QString& personalitySetting) {
    // An empty initialiser keeps the built-in words, not empty titles.
    if (platform::sameText(name, u"default")) return {};
    // The words are those of the personality in force, which every caller has just stored.
    const std::optional<QString> files = personalityFiles(personalitySetting);
    if (!files) return {};
    const std::optional<QString> text = readPersonalityFile(QDir(*files).filePath(QStringLiteral("datanames.fil")));
    if (!text) return {};
    return titlesFromDatanames(*text);
}

QList<std::pair<int, QString>> fieldCaptions(const QString& text, CaptionPage page) {
    const QStringList sections = text.split(u'<');
    // Section 0 is whatever stands before the first "<", so the pages start at 1.
    const int section = page == CaptionPage::Users ? 1 : page == CaptionPage::Items ? 2 : 3;
    if (section >= sections.size()) return {};
    const qsizetype heading = page == CaptionPage::Locations ? 10 : 6;
    const QStringList fields = sections.at(section).mid(heading).split(u'\r');

    QList<std::pair<int, QString>> captions;
    if (page == CaptionPage::Items) {
        // The item members come in two runs: k = 9 gives member 8, k = 10 gives 119 and k = 16
        // gives 125.
        for (int k = 1; k <= 16; ++k) captions.append({k <= 9 ? k - 1 : 109 + k, fields.value(k - 1)});
        return captions;
    }
    const int first = page == CaptionPage::Users ? 9 : 75;
    // A section with nothing after its heading still splits into one empty field, so the page's
    // first member gets an empty caption.
    const qsizetype count = std::min<qsizetype>(fields.size(), 18);
    for (int k = 0; k < count; ++k) captions.append({first + k, fields.at(k)});
    return captions;
}

}  // namespace ambrel::navigation
