#include "thermal/ThermalPrefs.h"

#include "platform/AtomicWriter.h"
#include "platform/Text.h"
#include "prefs/DamagedFiles.h"
#include "prefs/PrefsFolder.h"
#include "thermal/ThermalLists.h"

#include <QRegularExpression>

#include <algorithm>

namespace ambrel::thermal {

namespace {

using Settings = parselabels::ThermalSettings;

// The caption is what the window calls the setting; none for what the operator never sets.
constexpr PrefsLine kLines[kPrefsLines] = {
    {u"port", LineForm::List, u"Choose Port"},
    {u"speed", LineForm::List, u"Serial speed"},
    {u"bits", LineForm::List, u"Data bits"},
    {u"parity", LineForm::List, u"Parity"},
    {u"stop", LineForm::List, u"Stop bits"},
    {u"", LineForm::Blank, u""},
    {u"make", LineForm::List, u"Printer"},
    {u"prspeed", LineForm::List, u"Print speed"},
    {u"type", LineForm::List, u"Print Mode"},
    {u"density", LineForm::List, u"Density"},
    {u"orientation", LineForm::List, u"Orientation"},
    {u"resolution", LineForm::List, u"Resolution"},
    {u"cutter", LineForm::List, u"Labels per cut"},
    {u"peeler", LineForm::List, u"Peeler Feed"},
    {u"prefposx", LineForm::Integer, u""},
    {u"prefposy", LineForm::Integer, u""},
    {u"logit", LineForm::List, u"Send to"},
    {u"Gap", LineForm::List, u"Gap/Black Width"},
    {u"FeedLength", LineForm::Field, u"Label Length"},
    {u"", LineForm::Zero, u""},
    {u"adjust", LineForm::Field, u"Adjust ( + / - )"},
    {u"sensing", LineForm::List, u"Stock Type"},
    {u"DMsens", LineForm::List, u"Paper sensing"},
    {u"Pauselength", LineForm::List, u"Pause after commands"},
    {u"", LineForm::Zero, u""},
    {u"medadj", LineForm::List, u"Media darkness"},
    {u"defaultfont", LineForm::List, u"Font selection"},
    {u"top", LineForm::Integer, u""},
    {u"left", LineForm::Integer, u""},
    {u"width1", LineForm::Field, u"Label Width"},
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

// Whether the line can be what the writer puts there: what tells a damaged file from a whole one.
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

bool isNumberText(const QString& text, bool signedToo) {
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+([.,]\\d+)?\\s*$"));
    static const QRegularExpression signedNumber(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d+)?\\s*$"));
    return (signedToo ? signedNumber : number).match(text).hasMatch();
}

// Whether the text is what the program itself puts on the line (slot from 1): a row of its list
// (any queue's name for the print queue), a number in a field. In a damaged file, only such lines
// tell where the lines stand; a text typed into a list or a field reads as before in a whole one.
bool ownValue(int slot, const QString& text) {
    if (slot < 1 || slot > kPrefsLines) return false;
    const PrefsLine& line = kLines[slot - 1];
    if (!plausible(line, text)) return false;
    if (text.isEmpty()) return line.form != LineForm::Zero && line.form != LineForm::Integer;
    switch (line.form) {
        case LineForm::List: {
            const ListRows* rows = listRowsOf(line.name);
            if (rows == nullptr) return true;
            return std::any_of(rows->rows.begin(), rows->rows.end(),
                               [&text](const QString& row) { return platform::sameText(row, text); });
        }
        case LineForm::Field:
            return isNumberText(text, line.name == u"adjust");
        case LineForm::Integer:
        case LineForm::Blank:
        case LineForm::Zero:
            break;
    }
    return true;
}

// Whether lines 1 to `line` stand where the writer put them, as line `line + 1` tells: it holds
// what the program puts there, and not what it puts on the line before or after, where a line end
// gained or lost above it would have brought that. (The line itself may be the first part of a
// line broken in two, so it vouches for none but those above it.)
bool vouches(const QStringList& texts, int line) {
    if (line == 0) return true;
    if (line >= texts.size()) return false;
    const QString& next = texts.at(line);
    if (line + 1 <= kPrefsLines && !ownValue(line + 1, next)) return false;
    return !ownValue(line, next) && !ownValue(line + 2, next);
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
        if (!meaning.caption.isEmpty()) names << meaning.caption.toString();
    }
    return names;
}

PrefsFile inspectPrefs(const QByteArray& bytes) {
    bool lastEnded = true;
    const QList<QByteArray> raw = rawLines(bytes, lastEnded);
    // Each line on its own: random bytes in one line must not change how the others read.
    QStringList texts;
    for (const QByteArray& line : raw) texts << platform::textFromFileBytes(line);
    const int lines = int(texts.size());
    QString cause;
    for (int line = 1; line <= kPrefsLines && line <= lines && cause.isEmpty(); ++line) {
        if (line == lines && !lastEnded) {
            cause = QStringLiteral("it ends in the middle of line %1").arg(line);
        } else if (!plausible(kLines[line - 1], texts.at(line - 1))) {
            cause = QStringLiteral("line %1 holds what the program never writes there").arg(line);
        }
    }
    if (cause.isEmpty() && lines == kPrefsLines) return {.values = readPrefs(bytes), .damage = {}};
    // A line end gained or lost shows in the count of lines first.
    const bool ended = lastEnded || lines > kPrefsLines;
    if (ended && lines != kPrefsLines) {
        const QString count = lines < kPrefsLines
                                  ? QStringLiteral("it ends after line %1 of 30").arg(lines)
                                  : QStringLiteral("it has %1 lines where the program writes 30").arg(lines);
        cause = cause.isEmpty() ? count : count + QStringLiteral(", and ") + cause;
    }
    // The first line that cannot be what the writer wrote there (or the end of what the file has):
    // the lines from it on are not taken, nor those that nothing vouches for before it.
    int first = 1;
    while (first <= kPrefsLines && first <= lines && plausible(kLines[first - 1], texts.at(first - 1)) &&
           !(first == lines && !lastEnded)) {
        ++first;
    }
    // A file cut at the end of a line whose every line is the program's own: each stands.
    const auto own = [&texts](int upTo) {
        for (int line = 1; line <= upTo; ++line) {
            if (!ownValue(line, texts.at(line - 1))) return false;
        }
        return true;
    };
    if (first > lines && lines < kPrefsLines && own(lines)) return {.values = texts, .damage = cause};
    // The line that shows the damage vouches for nothing.
    int trusted = 0;
    const bool shown = first <= lines && first <= kPrefsLines;
    for (int line = shown ? first - 2 : first - 1; line >= 1 && trusted == 0; --line) {
        if (vouches(texts, line)) trusted = line;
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
    const QStringList notTaken = read.notTaken();
    const QString note = init::damagedFileMessage(
        {.what = QStringLiteral("The thermal printer settings file"),
         .path = path,
         .cause = read.damage,
         .consequence =
             init::defaultedSettings(notTaken.isEmpty() ? QStringList() : QStringList{notTaken.join(u", ")})},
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
