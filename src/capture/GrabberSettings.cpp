#include "capture/GrabberSettings.h"

#include <QDataStream>
#include <QIODevice>

namespace ambrel::capture {

namespace {

constexpr quint32 kMark = 0x416d4367;  // "AmCg"
constexpr quint16 kVersion = 1;
// More channels than a grabber makes: the bytes are not settings.
constexpr quint16 kMostChannels = 64;

}  // namespace

QByteArray writeSettings(const std::vector<SavedChannel>& channels) {
    QByteArray saved;
    QDataStream out(&saved, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMark << kVersion << static_cast<quint16>(channels.size());
    for (const SavedChannel& channel : channels) {
        out << static_cast<quint8>(channel.kind == MediaKind::Video ? 0 : 1) << channel.deviceId << channel.deviceName
            << static_cast<qint32>(channel.input) << static_cast<qint32>(channel.usage)
            << static_cast<qint32>(channel.playFlags) << channel.bounds;
    }
    return saved;
}

std::optional<std::vector<SavedChannel>> readSettings(const QByteArray& saved) {
    QDataStream in(saved);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    quint16 version = 0, count = 0;
    in >> mark >> version >> count;
    if (in.status() != QDataStream::Ok || mark != kMark || version != kVersion || count > kMostChannels) {
        return std::nullopt;
    }
    std::vector<SavedChannel> channels;
    for (quint16 i = 0; i < count; ++i) {
        quint8 kind = 0;
        qint32 input = 0, usage = 0, playFlags = 0;
        SavedChannel channel;
        in >> kind >> channel.deviceId >> channel.deviceName >> input >> usage >> playFlags >> channel.bounds;
        if (in.status() != QDataStream::Ok || kind > 1 || input < 0) return std::nullopt;
        channel.kind = kind == 0 ? MediaKind::Video : MediaKind::Sound;
        channel.input = input;
        channel.usage = usage;
        channel.playFlags = playFlags;
        channels.push_back(std::move(channel));
    }
    if (!in.atEnd()) return std::nullopt;
    return channels;
}

}  // namespace ambrel::capture
