#pragma once

#include "capture/CaptureCodes.h"
#include "capture/VideoCodec.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace ambrel::capture {

// A movie file written through FFmpeg's libavformat: a video track and a sound track whose samples
// are added as they come, each in its own time scale, then finished. The container follows the
// file's name (".mov" and unknown names: a QuickTime movie; ".mp4", ".mkv", ".avi" as named); a
// picture name (".jpg", ".png", ...) makes an image sequence: one file a frame, numbered from 1
// before the extension ("clip.jpg": clip0001.jpg, clip0002.jpg, ...), without sound.
class MovieWriter {
public:
    MovieWriter();
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // A movie whose container `path` names, written at `writeTo` (empty: at `path`); a file that is
    // there is replaced. An image sequence's frames go beside `path` whatever `writeTo` says.
    // kNoFfmpeg where FFmpeg's libraries cannot be loaded.
    [[nodiscard]] Code create(const QString& path, const QString& writeTo = {});
    bool imageSequence() const;
    // The new track's number (from 1), or a negative code. Tracks are added before the first sample.
    [[nodiscard]] int addTrack(const SampleDescription& description, std::int32_t timeScale);
    // `count` samples of `duration` each (sound: one sample a sample frame, duration 1).
    [[nodiscard]] Code addSample(int track, std::span<const std::uint8_t> data, std::int64_t duration, int count,
                                 bool key = true);
    // The time the track's samples cover, in its time scale.
    std::int64_t duration(int track) const;
    // Writes what the file format keeps at its end and closes the file.
    [[nodiscard]] Code finish();
    bool open() const;

    struct File;

private:
    std::unique_ptr<File> file_;
};

}  // namespace ambrel::capture
