#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ambrel::capture::test {

// What ffprobe (an independent reader of movies) says of a movie's first stream of a kind ("v:0",
// "a:0"): lines "codec_name=mjpeg", "width=640", "nb_read_frames=12", "r_frame_rate=30/1", ...; its
// error text when it cannot read the file.
inline QStringList probe(const QString& file, const char* stream) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-select_streams"), QString::fromLatin1(stream), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,width,height,nb_read_frames,r_frame_rate,sample_rate,channels"),
                   QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), file});
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return {QString::fromUtf8(ffprobe.readAllStandardError())};
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace ambrel::capture::test
