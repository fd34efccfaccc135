/*
 * Packs a list of channels into bytes and unpacks it again through QDataStream. The fields carry
 * no tags, so writeSettings and readSettings must handle the same fields in the same order and
 * widths; a change to one needs the same change in the other and a new version number. The reader
 * checks the stream after each group of fields and hands back either the complete list or nothing.
 */
#include "capture/GrabberSettings.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace ambrel::capture {

namespace {

constexpr quint32 kMark = 0x416d4367;  // "AmCg"
// 1: device, input, usage, play flags and bounds; 2 adds what the channel records.
constexpr quint16 kFirstVersion = 1, kVersion = 2;
// More channels than a grabber makes: the bytes are not settings.
constexpr quint16 kMostChannels = 64;

}  // namespace

QByteArray writeSettings(const std::vector<SavedChannel>& channels) {
    QByteArray saved;
    QDataStream out(&saved, QIODevice::WriteOnly);
    // Pins the encoding of strings, rectangles and doubles, so that a build with a newer Qt still
    // reads what this one wrote. The reader must set the same value.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMark << kVersion << static_cast<quint16>(channels.size());
    for (const SavedChannel& channel : channels) {
        out << static_cast<quint8>(channel.kind == MediaKind::Video ? 0 : 1) << channel.deviceId << channel.deviceName
            << static_cast<qint32>(channel.input) << static_cast<qint32>(channel.usage)
            << static_cast<qint32>(channel.playFlags) << channel.bounds;
        // Compression and sound are both written whatever the channel's kind, so the reader needs
        // no branch on it.
        const VideoCompression& c = channel.compression;
        out << static_cast<qint32>(c.type) << static_cast<qint32>(c.depth) << static_cast<qint32>(c.spatialQuality)
            << static_cast<qint32>(c.temporalQuality) << static_cast<qint32>(c.keyFrameRate) << channel.frameRate;
        const SoundFormat& s = channel.sound;
        out << static_cast<qint32>(s.sampleSize) << static_cast<qint32>(s.channels)
            << static_cast<qint32>(s.compression) << static_cast<quint32>(s.rate)
            << static_cast<qint32>(channel.volume);
    }
    return saved;
}

std::optional<std::vector<SavedChannel>> readSettings(const QByteArray& saved) {
    QDataStream in(saved);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    quint16 version = 0, count = 0;
    in >> mark >> version >> count;
    // A stream that runs out keeps its error status and yields zeros, so one check after a group
    // covers every read in it.
    if (in.status() != QDataStream::Ok || mark != kMark || (version != kFirstVersion && version != kVersion) ||
        count > kMostChannels) {
        return std::nullopt;
    }
    std::vector<SavedChannel> channels;
    for (quint16 i = 0; i < count; ++i) {
        quint8 kind = 0;
        qint32 input = 0, usage = 0, playFlags = 0;
        SavedChannel channel;
        in >> kind >> channel.deviceId >> channel.deviceName >> input >> usage >> playFlags >> channel.bounds;
        // Just 0 and 1 are written as kinds; another value means damage, as does a negative input.
        if (in.status() != QDataStream::Ok || kind > 1 || input < 0) return std::nullopt;
        channel.kind = kind == 0 ? MediaKind::Video : MediaKind::Sound;
        channel.input = input;
        channel.usage = usage;
        channel.playFlags = playFlags;
        // A first-version channel ends at its bounds. Its compression, frame rate, sound and
        // volume keep the member defaults, such as volume 0x100.
        if (version == kVersion) {
            qint32 type = 0, depth = 0, spatial = 0, temporal = 0, keyFrames = 0;
            qint32 sampleSize = 0, soundChannels = 0, soundCompression = 0, volume = 0;
            quint32 rate = 0;
            in >> type >> depth >> spatial >> temporal >> keyFrames >> channel.frameRate;
            in >> sampleSize >> soundChannels >> soundCompression >> rate >> volume;
            // A rate that is no number is no setting (and would never compare equal to itself).
            if (in.status() != QDataStream::Ok || !std::isfinite(channel.frameRate) || channel.frameRate < 0) {
                return std::nullopt;
            }
            channel.compression = {.type = type,
                                   .depth = depth,
                                   .spatialQuality = spatial,
                                   .temporalQuality = temporal,
                                   .keyFrameRate = keyFrames};
            channel.sound = {
                .sampleSize = sampleSize, .channels = soundChannels, .compression = soundCompression, .rate = rate};
            channel.volume = volume;
        }
        channels.push_back(std::move(channel));
    }
    // Bytes left over after the counted channels mean the layout was misread, so the result is
    // dropped. A count of 0 with nothing after it gives an empty list, not nullopt.
    if (!in.atEnd()) return std::nullopt;
    return channels;
}

}  // namespace ambrel::capture
