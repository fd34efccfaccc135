/*
 * Runs one movie from creation to its end on top of a MovieWriter. The calls go in order:
 * create(), addTrack() for each channel, begin(), then addVideo() and addSound(), and finish().
 * Before begin() the bytes sit in a temporary neighbour of the target and a failure or destruction
 * removes them; begin() renames that file into place, and from then on the movie is kept. The
 * members writer_, writing_ and begun_ tell these stages apart, and calls out of turn return
 * kWrongState.
 */
#include "capture/MovieRecording.h"

#include "capture/CaptureValues.h"
#include "capture/MovieWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace ambrel::capture {

namespace {

std::span<const std::uint8_t> tail(std::span<const std::uint8_t> bytes, int start) {
    return bytes.subspan(static_cast<std::size_t>(start));
}

}  // namespace

// Defined here because the header only declares MovieWriter, and unique_ptr needs the whole type
// to delete it.
MovieRecording::MovieRecording() = default;

MovieRecording::~MovieRecording() {
    if (begun_) {
        std::ignore = finish();
    } else {
        abandon();
    }
}

bool MovieRecording::imageSequence() const { return writer_ && writer_->imageSequence(); }

// The writer goes first, so that its file is closed before it is removed. An empty writing_ means
// there is no temporary file to remove.
void MovieRecording::abandon() {
    writer_.reset();
    if (!writing_.isEmpty()) QFile::remove(writing_);
    writing_.clear();
    tracks_.clear();
}

Code MovieRecording::create(const QString& path) {
    if (begun_) return kWrongState;
    abandon();
    if (path.isEmpty()) return kBadValue;
    path_ = path;
    // A name of its own beside the file: the same folder, so that begin() is a rename.
    QTemporaryFile reserved(
        QFileInfo(path).dir().filePath(QStringLiteral(".") + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX")));
    // The file must outlive this object: it holds the name until the writer opens it.
    reserved.setAutoRemove(false);
    if (!reserved.open()) return fromErrno(errno, kBadValue);
    writing_ = reserved.fileName();
    reserved.close();
    writer_ = std::make_unique<MovieWriter>();
    // The writer gets both names: path decides the container, writing_ is where the bytes go.
    if (const Code created = writer_->create(path, writing_); created != kOk) {
        abandon();
        return created;
    }
    // An image sequence writes its frames under their own names: nothing waits beside the file.
    if (writer_->imageSequence()) {
        QFile::remove(writing_);
        writing_.clear();
    }
    return kOk;
}

Code MovieRecording::addTrack(int channel, const SampleDescription& description, std::int32_t timeScale) {
    if (!writer_ || begun_) return kWrongState;
    if (tracks_.contains(channel)) return kBadValue;
    const int number = writer_->addTrack(description, timeScale);
    // A negative number is the writer's error code; track numbers start at 1.
    if (number < 0) return number;
    tracks_[channel] = {.number = number,
                        .kind = description.kind,
                        .sampleSize = description.sampleSize,
                        .channels = description.channels,
                        .rate = description.rate};
    return kOk;
}

Code MovieRecording::begin() {
    if (!writer_ || begun_) return kWrongState;
    // The writer keeps its file open across the rename, which changes the name but not the open
    // file, so later samples land in the movie at its final place.
    const QByteArray target = QFile::encodeName(path_);
    if (writing_.isEmpty()) {
        if (QFile::exists(path_) && !QFile::remove(path_)) return fromErrno(errno, kBadValue);
    } else if (std::rename(QFile::encodeName(writing_).constData(), target.constData()) != 0) {
        // The file stays as it was; the movie beside it goes.
        const Code refused = fromErrno(errno, kBadValue);
        abandon();
        return refused;
    }
    writing_.clear();
    begun_ = true;
    return kOk;
}

// The kind must match too, so video sent to a sound channel ends as kNoChannel.
const MovieRecording::Track* MovieRecording::track(int channel, MediaKind kind) const {
    const auto found = tracks_.find(channel);
    return found != tracks_.end() && found->second.kind == kind ? &found->second : nullptr;
}

Code MovieRecording::addVideo(int channel, std::span<const std::uint8_t> block, std::int64_t duration, bool key) {
    if (!begun_ || !writer_) return kWrongState;
    const Track* video = track(channel, MediaKind::Video);
    if (video == nullptr) return kNoChannel;
    return writer_->addSample(video->number, block, std::max<std::int64_t>(duration, 1), 1, key);
}

Code MovieRecording::addSound(int channel, std::span<const std::uint8_t> chunk, std::optional<VideoLead> lead) {
    if (!begun_ || !writer_) return kWrongState;
    const Track* sound = track(channel, MediaKind::Sound);
    if (sound == nullptr) return kNoChannel;
    // A sample frame is one sample of each channel: 16-bit stereo takes 4 bytes, so a chunk of
    // 4096 bytes counts as 1024 samples of duration 1.
    const int frameBytes = sound->sampleSize / 8 * sound->channels;
    if (frameBytes < 1) return kBadValue;
    const int length = static_cast<int>(chunk.size());
    if (!lead) {
        // Less than one frame is dropped without an error, since the writer refuses a count of 0.
        if (length < frameBytes) return kOk;
        return writer_->addSample(sound->number, chunk, 1, length / frameBytes);
    }
    const SoundTrim trim = trimFirstSoundChunk(static_cast<int>(lead->time), lead->timeScale, fixed2int(sound->rate),
                                               sound->sampleSize, sound->channels, length);
    // A lead of no length, or a chunk with no whole frame, adds nothing and is no error.
    if (trim.samples < 1) return kOk;
    return writer_->addSample(sound->number, tail(chunk, trim.start), 1, trim.samples);
}

// Counts while the writer and tracks exist; after finish() it gives 0, so a caller must ask
// before.
std::int64_t MovieRecording::duration(int channel) const {
    const auto found = tracks_.find(channel);
    return writer_ && found != tracks_.end() ? writer_->duration(found->second.number) : 0;
}

Code MovieRecording::finish() {
    if (!begun_) {
        abandon();
        return kWrongState;
    }
    // Cleared whatever the writer returns, so that the object can take a new create() and the
    // destructor does not finish twice.
    begun_ = false;
    const Code finished = writer_ ? writer_->finish() : kWrongState;
    writer_.reset();
    tracks_.clear();
    return finished;
}

// Works out which end of the chunk to keep. With video of 750 units at 3000 a second and 16-bit
// stereo at 8000 frames a second, skip is 2000; a chunk of 16384 bytes holds 4096 frames, so start
// is (4096 - 2000) * 4 = 8384, leaving 8000 bytes and 2000 samples.
SoundTrim trimFirstSoundChunk(int videoTime, int videoTimeScale, int rate, int sampleSize, int channels, int length) {
    SoundTrim trim;
    const int bytesPerSample = static_cast<std::int16_t>(toInt32(sampleSize / 8.0));
    // These checks keep the divisions below from a zero divisor; the empty trim returned has
    // samples 0, which addSound() takes as nothing to add.
    if (bytesPerSample < 1 || channels < 1 || videoTimeScale < 1 || length < 1) return trim;
    const int frames = toInt32(static_cast<double>(length) / bytesPerSample / channels);
    trim.skip = toInt32(static_cast<double>(videoTime) / videoTimeScale * rate);
    if (trim.skip <= 0) return trim;
    // A chunk shorter than the video so far is kept whole: its start would lie before its data.
    const int kept = std::min(trim.skip, frames);
    trim.start = (frames - kept) * bytesPerSample * channels;
    trim.bytes = length - trim.start;
    trim.samples = kept;
    return trim;
}

}  // namespace ambrel::capture
