#include "thermal/ThermalPrefs.h"

#include "platform/AtomicWriter.h"
#include "platform/Text.h"
#include "prefs/DamagedFiles.h"
#include "prefs/PrefsFolder.h"

#include <QRegularExpression>

#include <algorithm>

namespace ambrel::thermal {

namespace {

using Settings = parselabels::ThermalSettings;

constexpr PrefsLine kLines[kPrefsLines] = {
    {u"port", LineForm::List},
    {u"speed", LineForm::List},
    {u"bits", LineForm::List},
    {u"parity", LineForm::List},
    {u"stop", LineForm::List},
    {u"", LineForm::Blank},
    {u"make", LineForm::List},
    {u"prspeed", LineForm::List},
    {u"type", LineForm::List},
    {u"density", LineForm::List},
    {u"orientation", LineForm::List},
    {u"resolution", LineForm::List},
    {u"cutter", LineForm::List},
    {u"peeler", LineForm::List},
    {u"prefposx", LineForm::Integer},
    {u"prefposy", LineForm::Integer},
    {u"logit", LineForm::List},
    {u"Gap", LineForm::List},
    {u"FeedLength", LineForm::Field},
    {u"", LineForm::Zero},
    {u"adjust", LineForm::Field},
    {u"sensing", LineForm::List},
    {u"DMsens", LineForm::List},
    {u"Pauselength", LineForm::List},
    {u"", LineForm::Zero},
    {u"medadj", LineForm::List},
    {u"defaultfont", LineForm::List},
    {u"top", LineForm::Integer},
    {u"left", LineForm::Integer},
    {u"width1", LineForm::Field},
};

const SettingControl kControls[] = {
    {u"resolution", -1, &Settings::resolution},
    {u"width1", -1, &Settings::width1},
    {u"FeedLength", -1, &Settings::FeedLength},
    {u"copies", -1, &Settings::copies},
    {u"port", -1, &Settings::gport},
    {u"make", -1, &Settings::make},
    {u"labelnum", 0, &Settings::labelFrom},
    {u"labelnum", 1, &Settings::labelTo},
    {u"density", -1, &Settings::density},
    {u"prspeed", -1, &Settings::prspeed},
    {u"sensing", -1, &Settings::sensing},
    {u"Gap", -1, &Settings::Gap},
    {u"adjust", -1, &Settings::adjust},
    {u"type", -1, &Settings::type},
    {u"peeler", -1, &Settings::peeler},
    {u"cutter", -1, &Settings::cutter},
    {u"orientation", -1, &Settings::orientation},
    {u"DMsens", -1, &Settings::DMsens},
    {u"medadj", -1, &Settings::medadj},
    {u"defaultfont", -1, &Settings::defaultfont},
    {u"logit", -1, &Settings::logit},
    {u"Pauselength", -1, &Settings::Pauselength},
};

}  // namespace

std::span<const PrefsLine> prefsLines() { return kLines; }

int prefsLineOf(QStringView name) {
    for (int line = 0; line < kPrefsLines; ++line) {
        if (!kLines[line].name.isEmpty() && kLines[line].name == name) return line + 1;
    }
    return 0;
}

QStringList readPrefs(const QByteArray& bytes) { return init::preflines(bytes).mid(0, kPrefsLines); }

QByteArray writePrefs(const QStringList& values) {
    QByteArray bytes;
    for (int line = 0; line < kPrefsLines; ++line) {
        QString value = line < values.size() ? values.at(line) : QString();
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        bytes += value.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

namespace {

// Characters that no setting of the file holds: C0 controls but tab, and DEL.
bool holdsControls(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F; });
}

bool isWholeNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
    return number.match(text).hasMatch();
}

// Whether the line can be what the writer puts there.
bool plausible(const PrefsLine& line, const QString& text) {
    if (holdsControls(text)) return false;
    switch (line.form) {
        case LineForm::Blank:
            return text.isEmpty();
        case LineForm::Zero:
            return text == u"0";
        case LineForm::Integer:
            return isWholeNumber(text);
        case LineForm::List:
        case LineForm::Field:
            break;
    }
    return true;
}

// Whether lines 1 to `line` are as the writer wrote them, as far as the file can tell: line 6
// empty, or lines 15 and 16 both numbers. A line gained or lost before them moves other lines
// there, and no neighbour of theirs is of their kind both ways (line 15 alone would take line 16's
// number, and "0" lines their neighbours' noughts).
bool vouches(const QStringList& texts, int line) {
    if (line == 6) return texts.at(5).isEmpty();
    if (line == 16) return isWholeNumber(texts.at(14)) && isWholeNumber(texts.at(15));
    return false;
}

// The raw lines and whether the last one was ended.
QList<QByteArray> rawLines(const QByteArray& bytes, bool& lastEnded) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    lastEnded = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n') continue;
        lines.append(bytes.mid(start, i - start));
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) {
        lines.append(bytes.mid(start));
        lastEnded = false;
    }
    return lines;
}

}  // namespace

QStringList PrefsFile::notTaken() const {
    QStringList names;
    for (qsizetype line = values.size(); line < kPrefsLines; ++line) {
        const PrefsLine& meaning = kLines[line];
        if (!meaning.name.isEmpty()) names << meaning.name.toString();
    }
    return names;
}

PrefsFile inspectPrefs(const QByteArray& bytes) {
    bool lastEnded = true;
    const QList<QByteArray> raw = rawLines(bytes, lastEnded);
    // Each line on its own: random bytes in one line must not change how the others read.
    QStringList texts;
    for (const QByteArray& line : raw) texts << platform::textFromFileBytes(line);
    int damaged = 0;  // the first line that is not what the writer wrote there, from 1
    QString cause;
    for (int line = 1; line <= kPrefsLines && line <= texts.size() && damaged == 0; ++line) {
        if (line == texts.size() && !lastEnded) {
            damaged = line;
            cause = QStringLiteral("it ends in the middle of line %1").arg(line);
        } else if (!plausible(kLines[line - 1], texts.at(line - 1))) {
            damaged = line;
            cause = QStringLiteral("line %1 holds what the program never writes there").arg(line);
        }
    }
    if (damaged == 0) {
        if (texts.size() < kPrefsLines) {
            // Cut at the end of a line: every line there is whole.
            return {.values = texts, .damage = QStringLiteral("it ends after line %1 of 30").arg(texts.size())};
        }
        if (texts.size() > kPrefsLines) {
            return {.values = texts.mid(0, kPrefsLines),
                    .damage = QStringLiteral("%1 lines follow its 30th").arg(texts.size() - kPrefsLines)};
        }
        // Whole: read as it always was.
        return {.values = readPrefs(bytes), .damage = {}};
    }
    int trusted = 0;
    for (int line = damaged - 1; line >= 1; --line) {
        if (vouches(texts, line)) {
            trusted = line;
            break;
        }
    }
    return {.values = texts.mid(0, trusted), .damage = cause};
}

platform::Result<std::optional<PrefsFile>> loadPrefs(const QString& path) {
    const init::PrefFileBytes file = init::readpreffile(path);
    using State = init::PrefFileBytes::State;
    if (file.state == State::Missing) return std::optional<PrefsFile>();
    if (file.state != State::Read) {
        return platform::Result<std::optional<PrefsFile>>::failure(platform::withCause(
            QStringLiteral("The thermal printer settings could not be read from %1.").arg(path), file.reason));
    }
    PrefsFile read = inspectPrefs(file.bytes);
    if (read.damage.isEmpty()) return std::optional<PrefsFile>(std::move(read));
    const QString note = init::damagedFileMessage({.what = QStringLiteral("The thermal printer settings file"),
                                                   .path = path,
                                                   .cause = read.damage,
                                                   .defaulted = read.notTaken(),
                                                   .defaults = QStringLiteral("keep the window's own")},
                                                  file.bytes);
    return platform::Result<std::optional<PrefsFile>>(std::optional<PrefsFile>(std::move(read)),
                                                      platform::Status::success().note(note));
}

platform::Status savePrefs(const QString& path, const QStringList& values) {
    if (path.isEmpty()) {
        return platform::Status::failure(QStringLiteral("The thermal printer settings have no preferences folder."));
    }
    const platform::Status written = platform::AtomicWriter::writeFile(path, writePrefs(values));
    if (written) return written;
    return platform::Status::failure(platform::withCause(
        QStringLiteral("The thermal printer settings could not be saved to %1.").arg(path), written.reason()));
}

QString prefsPath() {
    init::preffolder();
    return init::preffile(QStringLiteral("ThermPrefs.prf"));
}

std::span<const SettingControl> settingControls() { return kControls; }

}  // namespace ambrel::thermal
