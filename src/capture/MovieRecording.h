#pragma once

#include "capture/CaptureCodes.h"
#include "capture/VideoCodec.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace ambrel::capture {

class MovieWriter;

// A video channel counts time in hundredths of a frame at the rate it recorded at when its
// recording began, so that every frame lasts 100 units whatever the rate.
inline constexpr int kUnitsPerFrame = 100;

// How long a video block lasts, in its channel's units: until it from the block before it (at
// `lastTime`), or one frame for the first (`lastTime` below 0).
inline std::int64_t blockDuration(std::int64_t lastTime, std::int64_t time) {
    return lastTime < 0 ? kUnitsPerFrame : time - lastTime;
}

// The video recorded before the first sound chunk, which that chunk is trimmed to (in the video
// channel's units, `timeScale` a second).
struct VideoLead {
    std::int64_t time = 0;
    std::int32_t timeScale = 0;
};

// One movie of a recording, as the grabber's recording and the capture canvas's data procedure
// build it: a track for each channel from its sample description, video blocks as samples of the
// durations they are given, sound chunks one sample a sample frame (the first one trimmed to the
// video recorded before it, for a caller that asks), then finished with the code of the last step.
// The movie is written under a name of its own beside its file and takes the file's place only when
// the recording begins, so that a recording that does not start leaves a file that was there.
class MovieRecording {
public:
    MovieRecording();
    // A movie that never began is removed; one that began and was not finished is finished.
    ~MovieRecording();
    MovieRecording(const MovieRecording&) = delete;
    MovieRecording& operator=(const MovieRecording&) = delete;

    // A new movie for the file at `path` (its name chooses the container, as MovieWriter says).
    [[nodiscard]] Code create(const QString& path);
    bool imageSequence() const;
    // A track for the channel `channel` (the caller's number) of this description, counted in
    // `timeScale` units a second; kNotSupported for sound in an image sequence. Before begin().
    [[nodiscard]] Code addTrack(int channel, const SampleDescription& description, std::int32_t timeScale);
    bool hasTrack(int channel) const { return tracks_.contains(channel); }
    // The tracks are made and the recording starts: the movie takes the place of its file (an
    // image sequence's frames go beside it, and a file of its name is removed).
    [[nodiscard]] Code begin();
    bool begun() const { return begun_; }
    // A video block that lasts `duration` units (at least 1); key: a block that needs none before it.
    [[nodiscard]] Code addVideo(int channel, std::span<const std::uint8_t> block, std::int64_t duration, bool key);
    // A sound chunk, whole sample frames; with a lead, only its last frames that the lead lasts
    // (nothing of it for a lead of nothing).
    [[nodiscard]] Code addSound(int channel, std::span<const std::uint8_t> chunk,
                                std::optional<VideoLead> lead = std::nullopt);
    // The time a track's samples cover, in its units.
    std::int64_t duration(int channel) const;
    // Writes what the file keeps at its end and closes it; kWrongState for a movie that never began.
    [[nodiscard]] Code finish();

private:
    struct Track {
        int number = 0;
        MediaKind kind = MediaKind::Video;
        int sampleSize = 0;
        int channels = 0;
        std::uint32_t rate = 0;
    };
    const Track* track(int channel, MediaKind kind) const;
    void abandon();

    std::unique_ptr<MovieWriter> writer_;
    QString path_;
    QString writing_;  // where the movie is written until it begins (empty for a sequence)
    std::map<int, Track> tracks_;
    bool begun_ = false;
};

// The first sound chunk of a recording keeps only its last sample frames, as many as the video
// recorded before it lasts (`videoTime` in `videoTimeScale` units at `rate` frames a second).
struct SoundTrim {
    int skip = 0;     // sample frames that the video lasts
    int start = 0;    // the first byte kept
    int bytes = 0;    // bytes kept
    int samples = 0;  // sample frames kept; 0: nothing of the chunk is added
};
SoundTrim trimFirstSoundChunk(int videoTime, int videoTimeScale, int rate, int sampleSize, int channels, int length);

}  // namespace ambrel::capture
