#include "thermal/ThermalPrefs.h"

#include "platform/AtomicWriter.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"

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

platform::Result<std::optional<QStringList>> loadPrefs(const QString& path) {
    const init::PrefFileBytes file = init::readpreffile(path);
    using State = init::PrefFileBytes::State;
    if (file.state == State::Missing) return std::optional<QStringList>();
    if (file.state != State::Read) {
        return platform::Result<std::optional<QStringList>>::failure(platform::withCause(
            QStringLiteral("The thermal printer settings could not be read from %1.").arg(path), file.reason));
    }
    return std::optional<QStringList>(readPrefs(file.bytes));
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
